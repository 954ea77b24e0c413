#pragma once

#include "mdatasettingsstruct.h"
#include "rawdlldata.h"
#include "sonalib.h"
#include "tdaqapi.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <vector>

class CData;
class CDevices;
struct TBlockGeometry;

// The acquisition worker. Lives in the scan thread: runs the USB loop,
// takes the blocks of a networked device, converts raw values into field
// values with offsets and emits one RawDllData per sample. Also sends the
// device's text commands and copies the module ROM banks.
//
// Threads: the GUI thread calls setDataConfig, startOffset, stopProcess,
// setupBlockGeometry, freeBuffers and the device queries directly; every
// other slot runs in the scan thread.
class CScan : public QObject
{
    Q_OBJECT
public:
    CScan(QObject *parent, CData *data);
    ~CScan() override;

    // How long a call from the scan thread waits for the TCP client in the
    // GUI thread; longer than the client's own longest exchange.
    static constexpr int kNetworkCallTimeoutMs = 8000;
    // How long stopProcess waits for the USB loop to leave.
    static constexpr int kStopTimeoutMs = 10000;

    // Clears the running flag and returns once a running USB loop has left.
    void stopProcess();
    void setupBlockGeometry(TBlockGeometry *out);
    void freeBuffers();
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
    void sendAverageData(RawDllData _data);
    int sendDeveloperResponse(QString string, QString raw);
    int sendUnitChanged();
    int deviceDisconnected();
    int setRefreshButton(bool set);
    int dataReady();
    int getNextData();
    // A failure the operator must see (the engine opens no message box).
    void sendWarning(QString text);

public slots:
    void getOffset();
    void getData();
    void getSortBuffer();
    QString getFirmwareVersion();
    void sendText(QString text, bool withEmit);
    void sendText(QString text);
    void getDevices(CDevices *de);
    void setDataConfig(MDataSettingsStruct cfg);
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
    struct Reply
    {
        bool sent = false;
        int type = -1;
        QByteArray bytes;
    };
    // Sends a text to the selected device and returns its reply (at most the
    // 20,000 bytes a device may give).
    Reply exchange(const QString &text);

    void allocBuffers();
    void releaseBuffers();
    void unpackBlock();
    bool takeNextSample();
    void processSample();
    void tcpOffsetCapture(int n);
    void usbOffsetCapture(TADData &frame, int n);
    // value j: raw / divisor minus offset j; every fourth value is a
    // temperature and stays raw. Status 2/0 marks the overload codes.
    void convert(const qint32 *raw, int n, RawDllData &out);
    double offsetValue(qint32 raw, int j) const;
    void publishOffsets(const std::vector<double> &sums, int count, quint32 time);
    void rescaleOffsets(double oldDivisor, double newDivisor);
    void setRunning(bool on);

    CDevices *devices = nullptr;
    quint16 valuesPerSample = 0;
    std::atomic_bool running{true};
    std::atomic_bool offsetDone{true};
    qint16 bytesPerValue = 0;
    qint32 expectedBlockSize = 0;
    std::vector<qint32> blockValues;
    std::vector<quint32> blockTimes;
    quint32 lastTime = 0;
    bool sampleTaken = false; // lastTime holds a taken sample (a time of 0 is valid)
    TADData sample{};
    std::vector<qint32> sampleValues;
    std::vector<quint8> sampleFlags;
    QByteArray lastBlock;
    bool tcpOffsetFirst = true;
    quint32 tcpOffsetStart = 0;
    qint32 tcpOffsetCount = 1;
    std::vector<double> tcpOffsetSums;
    QMutex runMutex;
    QMutex deviceMutex;
    // Guards the TCP intake's buffers between the GUI thread (set-up, release)
    // and the scan thread (unpacking).
    QMutex intakeMutex;
    QMutex loopMutex;
    QWaitCondition loopLeft;
    bool loopActive = false;
    CData *data = nullptr;
    MDataSettingsStruct dataConfig;
    quint32 usbOffsetWindow = 200;
    quint32 tcpOffsetWindow = 300;
    quint16 anzSens = 0;
    quint16 anzMessw = 0;
    quint16 chanPerTemp = 0;
    std::atomic<double> divisor{1000.0};
    bool widthWarned = false;
};
