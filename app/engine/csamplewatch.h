#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Watches a running measurement for samples that stop coming: tells once
// when none has come for a while (a device gone silent, a clock that stands
// still, a lost connection) and once when they come again. Lives in the GUI
// thread; the samples reach it there.
class CSampleWatch : public QObject
{
    Q_OBJECT
public:
    // Silence shorter than this, or than three data periods, is no fault.
    static constexpr int kSilentAfterMs = 2000;

    explicit CSampleWatch(QObject *parent = nullptr);

    // A measurement runs with this data period (ms): the watch begins, and a
    // device that never sends anything is told as well.
    void start(int periodMs);
    // The measurement paused or ended: nothing more is told.
    void stop();
    bool isWatching() const { return m_check.isActive(); }
    // Counts the samples as stopped without telling (the caller has told
    // why): the next sample is told as their return.
    void markSilent();
    bool isSilent() const { return m_silent; }

public slots:
    void sampleArrived();

signals:
    // lastSample: when the last sample came (or the measurement started).
    void silent(QDateTime lastSample);
    void resumed(QDateTime at);

private:
    void check();

    QTimer m_check;
    QElapsedTimer m_sinceSample;
    qint64 m_silentAfterMs = kSilentAfterMs;
    bool m_silent = false;
};
