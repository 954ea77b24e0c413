/*
 * Runs the fake bridge script as a child process and hands tests the terminal path it prints as
 * its first line. The path is usable only after start() returns true. received() rereads the log
 * file named to the script, and gives an empty array if that cannot be opened.
 */
#include "bridgefixture.h"

#include <QFile>

FakeBridge::~FakeBridge()
{
    // Closing the script's stdin lets it end by itself; it is killed only if it still runs after 3
    // seconds.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

bool FakeBridge::start(const QString &logPath, const QStringList &options)
{
    m_log = logPath;
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    QStringList {fixturePath(QStringLiteral("fakebridge.py")), QStringLiteral("--log"), logPath}
                        + options);
    if (!m_process.waitForStarted(5000))
        return false;
    // Output may arrive in pieces, so this waits for a whole line; the 5 seconds limit each wait,
    // not the total.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(5000))
            return false;
    }
    m_path = QString::fromUtf8(m_process.readLine()).trimmed();
    return m_path.startsWith(QLatin1String("/dev/"));
}

QByteArray FakeBridge::received() const
{
    QFile file(m_log);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TFirmwareTimings testTimings()
{
    TFirmwareTimings timings;
    timings.portMs = 50;
    timings.recoveryMs = 1500;
    timings.serviceMs = 1500;
    timings.bootTouchMs = 50;
    timings.bootSettleMs = 50;
    timings.probeRepeatMs = 2500;
    timings.espMs = 150;
    timings.toolFinishMs = 3000;
    return timings;
}

QString fixturePath(const QString &name)
{
    return QStringLiteral(ORVEX_FIXTURES_DIR "/") + name;
}
