#pragma once

#include "cnetworkprobe.h"
#include "csamplewatch.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class CDevices;
class CNetwork;
class CScan;

// Watches the device in use and tells the window what the operator must
// know of it: samples that stop coming during a measurement (the values are
// then stale), and a networked device that closed its connection. Such a
// device is asked for again in the background, at a bounded pace and
// without blocking this thread; when the same device answers, it is
// connected again and a running measurement goes on by itself.
//
// Whoever takes devices into use and starts measurements tells it so
// (watch, forget, measuring). GUI thread only.
class CDeviceMonitor : public QObject
{
    Q_OBJECT
public:
    // The first attempt after a connection was lost, and the longest pause
    // between two attempts (each one doubles the pause).
    static constexpr int kFirstRetryMs = 500;
    static constexpr int kMaxRetryMs = 4000;

    explicit CDeviceMonitor(CScan *worker, QObject *parent = nullptr);

    // entry was taken into use / the device in use was released.
    void watch(CDevices *entry);
    void forget();
    // A measurement with this data period (ms) runs, or it paused or ended.
    void measuring(bool on, int periodMs = 0);
    // A networked device is being asked for again.
    bool isReconnecting() const { return m_retry.isActive() || m_probe.isRunning(); }

signals:
    // What the device does, to follow its name in the top bar; empty when
    // all is well.
    void deviceState(QString state);
    // A line for the status bar.
    void notice(QString text);
    // Whether the values shown wait for a new sample.
    void stale(bool on);

private:
    void silent(const QDateTime &lastSample);
    void resumed(const QDateTime &at);
    void connectionLost();
    void tryAgain();
    void probed(bool answered, const CNetworkProbe::Identity &identity);
    void stopReconnecting();
    CNetwork *client() const;
    static QString clock(const QDateTime &at);

    CScan *m_worker;
    CSampleWatch m_watch;
    CNetworkProbe m_probe;
    QTimer m_retry;
    int m_retryMs = kFirstRetryMs;
    QPointer<CDevices> m_entry;
    bool m_measuring = false;
};
