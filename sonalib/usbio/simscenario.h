#pragma once

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>

// What a scenario file sets for the simulated sensor device (format in
// sonalib/README.md). Every number is bounded when it is read.
struct SimScenario
{
    int devices = 1;
    bool listFails = false;
    QString product = QStringLiteral("Orvex Sim Array");
    QString serial = QStringLiteral("SIM0001");
    int sensors = 24;
    int chanPerTemp = 3;
    int measurements = 1;
    int width = 4;
    int period = 10;
    int rate = 2;
    int range = 1;
    int replyZeros = 0;
    QByteArray firmware = "SIM 1.0";
    QByteArray handshake = "cOrvex sensor simulator";
    QByteArray stale;
    int modules = 8;
    QMap<int, QByteArray> rom;
    // Scripted replies to "b", from the first on; when any is given, the
    // device answers no "b" beyond the last.
    QMap<int, QByteArray> blocks;
    int busy = 0;
    QSet<int> failRead;
    QSet<int> failWrite;
    QSet<int> dropReply;
    int romNotReady = 0;
    int commitNak = 0;
    QByteArray unplugCommand;
    int unplugCount = 1;
    int clockStopAfter = -1;
    int clockResetAfter = -1;
    bool realtime = false;
    QString plugFile; // the device is in while this file exists (empty: always)

    static constexpr qint64 kMaxBlockBytes = 4000000;

    // Reads path; false with a reason in error when it cannot be used.
    static bool load(const QString &path, SimScenario &scenario, QString &error);
};
