/*
 * Follows one device entry and turns sample batches, silences told by the watch and lost TCP
 * connections into the deviceState, stale and notice signals. A lost connection starts a cycle:
 * the single-shot timer fires tryAgain, the probe asks the address, and probed either starts the
 * timer again or reconnects and resumes streaming. Timer and probe take turns, so isReconnecting
 * has to look at both. watch begins by calling forget, so the previous entry is released before
 * the next one is followed.
 */
#include "cdevicemonitor.h"

#include "cdevices.h"
#include "cnetwork.h"
#include "cscan.h"
#include "enginelog.h"

#include <algorithm>

CDeviceMonitor::CDeviceMonitor(CScan *worker, QObject *parent)
    : QObject(parent)
    , m_worker(worker)
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &CDeviceMonitor::tryAgain);
    connect(&m_probe, &CNetworkProbe::finished, this, &CDeviceMonitor::probed);
    connect(&m_watch, &CSampleWatch::silent, this, &CDeviceMonitor::silent);
    connect(&m_watch, &CSampleWatch::resumed, this, &CDeviceMonitor::resumed);
    // Queued from the scan thread: each batch of samples tells the watch
    // they came (one event per batch, not one per sample). Samples read
    // before a lost connection closed can still be on their way; while the
    // device is asked for again they do not tell that it answers.
    connect(worker, &CScan::sendAverageBatch, this, [this] {
        if (!isReconnecting())
            m_watch.sampleArrived();
    });
}

QString CDeviceMonitor::clock(const QDateTime &at)
{
    return at.toString(QStringLiteral("hh:mm:ss"));
}

CNetwork *CDeviceMonitor::client() const
{
    return m_entry && m_entry->type == CDevices::NetworkDevice ? m_entry->network.data() : nullptr;
}

void CDeviceMonitor::watch(CDevices *entry)
{
    forget();
    m_entry = entry;
    if (CNetwork *network = client())
        connect(network, &CNetwork::tcpDisconnected, this, &CDeviceMonitor::connectionLost, Qt::UniqueConnection);
}

void CDeviceMonitor::forget()
{
    // client reads m_entry, so the signal must be disconnected before m_entry is cleared at the
    // end.
    if (CNetwork *network = client())
        disconnect(network, &CNetwork::tcpDisconnected, this, &CDeviceMonitor::connectionLost);
    // Reconnecting stops first because measuring(false) takes back the stale display only when no
    // reconnect is under way.
    stopReconnecting();
    measuring(false);
    m_entry = nullptr;
}

void CDeviceMonitor::measuring(bool on, int periodMs)
{
    m_measuring = on;
    if (on) {
        m_watch.start(periodMs);
        return;
    }
    const bool wasSilent = m_watch.isSilent();
    m_watch.stop();
    if (wasSilent && !isReconnecting()) {
        emit stale(false);
        emit deviceState(QString());
    }
}

void CDeviceMonitor::silent(const QDateTime &lastSample)
{
    // m_entry is a QPointer: an entry destroyed in the meantime reads as null, and nothing is
    // reported.
    if (!m_entry)
        return;
    // A networked device whose clock went back (it started anew, or junk
    // read as a far time) would else never be measured again.
    if (client())
        m_worker->restartTcpIntake();
    emit stale(true);
    if (m_worker->isUsbStalled()) {
        emit deviceState(tr("no new measurements since %1").arg(clock(lastSample)));
        emit notice(tr("%1 delivers no new measurements since %2: its clock stands still.")
                        .arg(m_entry->name, clock(lastSample)));
        return;
    }
    emit deviceState(tr("not answering since %1").arg(clock(lastSample)));
    emit notice(tr("%1 is not answering since %2.").arg(m_entry->name, clock(lastSample)));
}

void CDeviceMonitor::resumed(const QDateTime &at)
{
    if (!m_entry)
        return;
    emit stale(false);
    emit deviceState(QString());
    emit notice(tr("%1 answers again since %2.").arg(m_entry->name, clock(at)));
}

void CDeviceMonitor::connectionLost()
{
    if (!m_entry || isReconnecting())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    qCWarning(lcEngine).noquote() << m_entry->name << "closed the connection; it is asked for again";
    emit stale(true);
    emit deviceState(tr("not answering since %1").arg(clock(now)));
    emit notice(tr("%1 closed the connection at %2; trying again in the background.")
                    .arg(m_entry->name, clock(now)));
    // With the watch marked silent, probed leaves the values grey after reconnecting during a
    // measurement, and the first new sample then brings the watch to report resumed.
    m_watch.markSilent();
    m_retryMs = kFirstRetryMs;
    m_retry.start(m_retryMs);
}

void CDeviceMonitor::tryAgain()
{
    if (!m_entry)
        return;
    const qint32 port = m_entry->netConfig.port();
    // Returning here ends the attempts, since the timer is not started again. Without the check
    // the cast below would turn 65616 into port 80.
    if (port <= 0 || port > 0xFFFF)
        return;
    m_probe.probe(m_entry->netConfig.host(), quint16(port));
}

void CDeviceMonitor::probed(bool answered, const CNetworkProbe::Identity &identity)
{
    CNetwork *network = client();
    if (!network)
        return;
    if (!answered) {
        // Starting from 500 ms, the pauses run 1000, 2000, 4000 and then stay at 4000 ms.
        m_retryMs = std::min(2 * m_retryMs, int(kMaxRetryMs));
        m_retry.start(m_retryMs);
        return;
    }
    // Another device, or the same one with other counts, would not fit the layout stored in the
    // entry. It is not connected, and no further attempt is scheduled.
    if (identity.name != m_entry->name || identity.sensors != m_entry->anzSens
        || identity.measurements != m_entry->anzMessw || identity.perTemperature != m_entry->chanPerTemp) {
        emit notice(tr("%1 answers at its address; to use it, Deinitialize, then Refresh and Initialize.")
                        .arg(identity.name));
        return;
    }
    // It answered a moment ago: connecting is quick.
    const qint32 port = m_entry->netConfig.port();
    // A failed connect waits the same pause again; only an unanswered probe doubles it.
    if (!network->connectTo(m_entry->netConfig.host(), quint16(port))) {
        m_retry.start(m_retryMs);
        return;
    }
    // The device may have started anew with its clock set back, so the intake is restarted before
    // new data is asked for.
    m_worker->restartTcpIntake();
    const QDateTime now = QDateTime::currentDateTime();
    if (m_measuring && m_watch.isSilent()) {
        // The values stay grey until the first new sample, which the watch tells.
        network->streaming = true;
        network->getNewData();
        emit deviceState(tr("connected again at %1").arg(clock(now)));
    } else {
        if (m_measuring) {
            network->streaming = true;
            network->getNewData();
        }
        emit stale(false);
        emit deviceState(QString());
    }
    emit notice(tr("%1 is connected again since %2.").arg(m_entry->name, clock(now)));
}

void CDeviceMonitor::stopReconnecting()
{
    m_retry.stop();
    m_probe.cancel();
}
