#pragma once

#include "cscan.h"
#include "rawdlldata.h"

#include <QList>
#include <QObject>
#include <QStringList>

// Records the worker's signals in the test's own thread. A QSignalSpy would
// be filled from the scan thread while the test reads it. A recorder must
// outlive a worker that still runs: destroying it while the scan thread emits
// races Qt's disconnection and leaks the connection.
class ScanRecorder : public QObject
{
public:
    ScanRecorder() = default;
    explicit ScanRecorder(CScan *scan) { attach(scan); }

    void attach(CScan *scan)
    {
        connect(scan, &CScan::sendAverageData, this, [this](const RawDllData &d) { samples << d; });
        connect(scan, &CScan::sendAverageBatch, this, [this](const RawDllDataBatch &b) { batched << b; });
        connect(scan, &CScan::sendOffsetReady, this, [this] { ++offsetReady; });
        connect(scan, &CScan::deviceDisconnected, this, [this] { ++disconnected; });
        connect(scan, &CScan::updateSensorData, this, [this] { ++sensorData; });
        connect(scan, &CScan::sendWarning, this, [this](const QString &w) { warnings << w; });
        connect(scan, &CScan::sendDeveloperResponse, this,
                [this](const QString &text, const QString &dump) { replies << text; dumps << dump; });
    }

    QList<RawDllData> samples;
    RawDllDataBatch batched; // the batches' samples, one after the other
    int offsetReady = 0;
    int disconnected = 0;
    int sensorData = 0;
    QStringList warnings;
    QStringList replies;
    QStringList dumps;
};
