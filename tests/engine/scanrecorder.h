#pragma once

#include "cscan.h"
#include "rawdlldata.h"

#include <QList>
#include <QObject>
#include <QStringList>

// Records the worker's signals in the test's own thread. A QSignalSpy would
// be filled from the scan thread while the test reads it.
class ScanRecorder : public QObject
{
public:
    explicit ScanRecorder(CScan *scan)
    {
        connect(scan, &CScan::sendAverageData, this, [this](const RawDllData &d) { samples << d; });
        connect(scan, &CScan::sendOffsetReady, this, [this] { ++offsetReady; });
        connect(scan, &CScan::deviceDisconnected, this, [this] { ++disconnected; });
        connect(scan, &CScan::updateSensorData, this, [this] { ++sensorData; });
        connect(scan, &CScan::sendWarning, this, [this](const QString &w) { warnings << w; });
        connect(scan, &CScan::sendDeveloperResponse, this,
                [this](const QString &text, const QString &dump) { replies << text; dumps << dump; });
    }

    QList<RawDllData> samples;
    int offsetReady = 0;
    int disconnected = 0;
    int sensorData = 0;
    QStringList warnings;
    QStringList replies;
    QStringList dumps;
};
