/*
 * A timer compares the time since the last sample with a limit, and m_silent remembers what was
 * told, so that each change is signalled once.
 */
#include "csamplewatch.h"

#include <algorithm>

namespace {
// How often the watch looks: a fraction of the shortest silence it tells.
constexpr int kLookEveryMs = 250;
} // namespace

CSampleWatch::CSampleWatch(QObject *parent)
    : QObject(parent)
{
    m_check.setInterval(kLookEveryMs);
    connect(&m_check, &QTimer::timeout, this, &CSampleWatch::check);
}

void CSampleWatch::start(int periodMs)
{
    // A period of 1000 ms gives a limit of 3000; one of 100 ms keeps 2000.
    m_silentAfterMs = std::max<qint64>(kSilentAfterMs, 3 * qint64(periodMs));
    m_sinceSample.start();
    m_silent = false;
    m_check.start();
}

void CSampleWatch::stop()
{
    m_check.stop();
    m_silent = false;
}

void CSampleWatch::markSilent()
{
    m_silent = m_check.isActive();
}

void CSampleWatch::sampleArrived()
{
    // A sample still arriving after stop() must not report a return.
    if (!m_check.isActive())
        return;
    m_sinceSample.restart();
    if (!m_silent)
        return;
    m_silent = false;
    emit resumed(QDateTime::currentDateTime());
}

void CSampleWatch::check()
{
    if (m_silent || m_sinceSample.elapsed() < m_silentAfterMs)
        return;
    m_silent = true;
    // Dated back to the last sample, not to this check.
    emit silent(QDateTime::currentDateTime().addMSecs(-m_sinceSample.elapsed()));
}
