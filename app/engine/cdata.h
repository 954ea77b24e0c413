#pragma once

#include "bookmodel.h"
#include "crecorder.h"
#include "msavedatastruct.h"
#include "rawdlldata.h"
#include "tblockgeometry.h"
#include "tslaverom.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

#include <memory>

class QDateTime;
struct TBlockConfig;
struct TSensorPara;

// The program's one data store, owned by the main window and read by every
// view and page: device data layout, module ROM records, offsets, sensor and
// layout lists, unit and state flags. Its recorder writes the measurement
// files. It lives in the GUI thread; what the scan thread touches is guarded
// (offsets by offsetLock, the module records by moduleRomLock).
class CData : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxModules = 100;

    explicit CData(QObject *parent = nullptr);
    ~CData() override;

    QList<double> channelValues;
    // Guarded by moduleRomLock: the scan thread's ROM read writes them.
    qint32 moduleCount = 0;
    TSlaveRom moduleRom[kMaxModules] = {};
    qint32 channelCount = 0;
    qint32 channelsPerTemperature = 0;
    bool saving = false;
    QString defaultFolder;
    QString defaultFileNamePart;
    RawDllData sampleRecord;
    // Guarded by offsetLock; hold it for one access only.
    RawDllData offsets;
    mutable QMutex offsetLock;
    TBlockGeometry blockGeometry;
    QList<TBlockConfig *> blockList;      // owns its records
    MSaveDataStruct saveSettings;
    QMap<double, QString> unitMap;
    QTime startTime;
    QList<TSensorPara *> sensorList;      // owns its records
    QStringList channelNames;
    qint32 plotAverage = 0;
    bool measurementRunning = false;
    bool deviceInitialised = false;
    qint32 guiSize = 0;
    qint32 plotStartTime = -1;
    QString unitText;
    QString rateText;
    QString rangeText;
    // The workbook of the current (or last) XLS recording. A save that hangs
    // keeps the one it writes after the data store is gone.
    std::shared_ptr<BiffXl::BookModel> workbook = std::make_shared<BiffXl::BookModel>();
    // The value scale limits the axis-range dialog sets.
    double userScaleMax = 0;
    double userScaleMin = 0;

    mutable QMutex moduleRomLock;

    // Up to 50 module placements of nine floats each (posx, posy, posz, w1,
    // w2, w3, box x, y, z), with a saved copy.
    struct TBlockTable
    {
        static constexpr int kMaxBlocks = 50;
        quint16 count = 0;
        float blocks[kMaxBlocks][9] = {};
    };
    TBlockTable blockTable;
    TBlockTable savedBlockTable;
    // The table from the first 50 records of blockList.
    void blockTableFromList();
    void saveBlockTable();
    // blockList := one record per entry of the saved copy, its rotation
    // computed from its angles.
    void blockListFromTable();

    // Module records under their lock; indexes outside the count are refused.
    qint32 getModuleCount() const;
    // Clamped to 0 .. kMaxModules.
    void setModuleCount(qint32 count);
    bool getModuleRom(int index, TSlaveRom &rom) const;
    bool setModuleRom(int index, const TSlaveRom &rom);

    // A copy of the offsets and their replacement, each under offsetLock.
    RawDllData getOffsets() const;
    void setOffsets(const RawDllData &values);
    // f reads, or changes, the offsets in place under offsetLock: for the
    // scan thread's per-sample use, where a copy would cost an allocation.
    template <class F>
    void readOffsets(F &&f) const
    {
        QMutexLocker lock(&offsetLock);
        f(static_cast<const RawDllData &>(offsets));
    }
    template <class F>
    void changeOffsets(F &&f)
    {
        QMutexLocker lock(&offsetLock);
        f(offsets);
    }
    // The channel count and the field channels per temperature of the
    // device taken into use (also the channel names, as setChannelCount).
    void setChannelLayout(int count, int perTemperature);

    void setChannelCount(int count);
    void setSensorParameters();
    void setModuleLayout();
    void getSensorParameters();
    void getModuleLayout();

    QString getChannelName(int index) const;
    QStringList getChannelNames() const;
    bool setChannelNames(const QStringList &names);
    bool setChannelName(int index, const QString &name);
    void setChannelValues(const QVector<qint64> &values);
    void retranslate();

    // Replaces the list's records; the old ones are freed.
    void replaceSensorList(QList<TSensorPara *> records);
    void replaceBlockList(QList<TBlockConfig *> records);

    // Converts a raw capture file into CSV text lines; false when a file
    // cannot be opened or the input is not such a file.
    bool convertRawFile(const QString &inputPath, const QString &outputPath);

    // The folder the next recording goes to: the chosen one, else the default.
    QString recordFolder() const;

    // The file of the current recording (empty when none runs).
    QString recordingPath() const { return m_recorder.path(); }
    // Waits at most timeoutMs for the saves of the current recording handed
    // over so far (an XLS file is saved in a thread of its own); true when
    // they have ended.
    bool waitForRecordingSaves(int timeoutMs) { return m_recorder.waitForSaves(timeoutMs); }

signals:
    void saveStarted();
    void saveStoped();
    void loadedData(RawDllData &data);
    // A recording file could not be created or written; shown to the operator.
    void sendSaveError(const QString &message);

public slots:
    void StartScan();
    void StopScan();
    void getSettingsData(QString settings);
    void setUnitValue(double value);
    void setStartTime();
    void resetOffset();
    void appendData(const RawDllData &_data);

private:
    TRecordHeader recordHeader() const;

    CRecorder m_recorder{saveSettings, workbook};
};
