#pragma once

#include "acquisitionsource.h"
#include "coffsetcapture.h"
#include "csampleconverter.h"
#include "csampledelivery.h"
#include "ctcpintake.h"
#include "ctcpsource.h"
#include "cusbsource.h"
#include "mdatasettingsstruct.h"
#include "rawdlldata.h"
#include "sonalib.h"
#include "tdaqapi.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWaitCondition>

#include <atomic>

class CData;
class CDevices;
struct TBlockGeometry;

// The acquisition worker. Lives in the scan thread and coordinates: the USB
// loop pulls frames from the USB source, the blocks of a networked device
// arrive through the TCP intake; either way the converter turns each sample
// into one RawDllData, or the offset capture takes it. Each sample is
// emitted by sendAverageData and handed over, with the ones around it, in
// one batch by sendAverageBatch (the views take them so, through a
// CSampleDelivery). Device commands and the module ROM copy go through the
// selected device's source.
//
// Threads: the GUI thread calls setDataConfig, startOffset, stopProcess,
// setupBlockGeometry, freeBuffers, the device queries and the USB facade
// methods directly; every other slot runs in the scan thread.
class CScan : public QObject
{
    Q_OBJECT
public:
    CScan(QObject *parent, CData *data);
    ~CScan() override;

    // How long a call from the scan thread waits for the TCP client in the
    // GUI thread; longer than the client's own longest exchange.
    static constexpr int kNetworkCallTimeoutMs = CTcpSource::kCallTimeoutMs;
    // How long stopProcess waits for the USB loop to leave.
    static constexpr int kStopTimeoutMs = 10000;

    // Clears the running flag and returns once a running USB loop has left.
    void stopProcess();
    void setupBlockGeometry(TBlockGeometry *out);
    void freeBuffers();
    // The networked device was reached again: its next measurement is new
    // whatever its time.
    void restartTcpIntake();
    // The USB loop gets frames but none newer than the last: the device's
    // clock stands still (or it sends no measurements).
    bool isUsbStalled() const { return usbStalled; }
    int getMeasurementFrequency();
    int getMeasurementRange();
    void sendV1Commands(unsigned int v);

    // The USB facade for the GUI thread: each call holds the device lock, so
    // that it never overlaps the scan thread's. Use these, not sonaLib itself,
    // from any thread but the scan thread.
    int getDevNumber();
    QString GetDevName(int index);
    int DriverUseDev(int index);
    int DriverInitDev(int readParams);
    int DriverUnuseDev();

    int average = 0;
    SonaLib sonaLib;
    TDaqApi daqApi;

signals:
    void sendOffsetBlock(TRawData measureData);
    void sendDataBlock(TRawData measureData);
    void OffsetCount(int cnt);
    void sendDataReady();
    void sendOffsetReady();
    void sendInputText(QString input);
    void sendOutputText(QString output);
    void sendDevices(CDevices *devices);
    void updateSensorData();
    void sendFunctionFinished();
    // By reference: with no receiver connected, as in the program, a sample
    // costs no copy.
    void sendAverageData(const RawDllData &_data);
    int sendDeveloperResponse(QString string, QString raw);
    int sendUnitChanged();
    int deviceDisconnected();
    int setRefreshButton(bool set);
    int dataReady();
    int getNextData();
    // A failure the operator must see (the engine opens no message box).
    void sendWarning(QString text);
    // The samples of sendAverageData, in order, a few at a time.
    void sendAverageBatch(RawDllDataBatch batch);

public slots:
    void getOffset();
    void getData();
    void getSortBuffer();
    QString getFirmwareVersion();
    void sendText(QString text, bool withEmit);
    void sendText(QString text);
    void getDevices(CDevices *de);
    void setDataConfig(MDataSettingsStruct cfg);
    // The unit divisor alone, without configuring the device (called from
    // the GUI thread like setDataConfig).
    void setUnitDivisor(double divisor);
    void startOffset();
    bool isRunning();
    void readAllSlavesRom();
    void writeAllSlavesRom();
    void setAverage(int val);
    void startProcess();
    void inputNewData(QByteArray data);

private slots:
    void netError(QString err);

private:
    // Runs f on the source of the selected device; false when there is none
    // (no device, or one of a kind without a source).
    template <class F>
    bool withSelectedSource(F &&f);
    CommandReply exchange(const QString &text);

    void processSample(const TADData &sample, const CDevices &entry);
    // Emits the sample and adds it to the batch, which goes at once unless
    // more samples follow soon.
    void emitSample(RawDllData &record, bool moreFollow);
    void flushBatch();
    void captureUsbOffsets(TADData &frame, int n);
    void publishOffsets();
    void setRunning(bool on);

    CDevices *devices = nullptr;
    quint16 valuesPerSample = 0;
    std::atomic_bool running{true};
    QMutex runMutex;
    QMutex deviceMutex;
    // Guards the TCP intake between the GUI thread (set-up, release) and the
    // scan thread (unpacking, sampling).
    QMutex intakeMutex;
    QMutex loopMutex;
    QWaitCondition loopLeft;
    bool loopActive = false;
    CData *data = nullptr;
    MDataSettingsStruct dataConfig;
    std::atomic_bool usbStalled{false};
    quint16 anzSens = 0;
    quint16 anzMessw = 0;
    quint16 chanPerTemp = 0;
    bool widthWarned = false;
    CSampleConverter converter;
    COffsetCapture offsetCapture;
    CTcpIntake intake;
    CUsbSource usbSource;
    // Scan thread only.
    RawDllDataBatch batch;
    QElapsedTimer batchAge; // since its first sample
    // Hands over the samples of the last blocks when no next block comes
    // in time; a child, so that it lives in the worker's thread.
    QTimer batchTimer{this};
};
