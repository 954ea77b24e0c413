#include "cchannelaverager.h"

void CChannelAverager::add(const RawDllData &sample, int first, int n)
{
    const int count = std::max(0, sample.count);
    const int begin = std::clamp(first, 0, count);
    const int end = n < 0 ? count : std::min(count, begin + n);
    if (m_channels.size() < size_t(end - begin))
        m_channels.resize(size_t(end - begin));
    for (int i = begin; i < end; ++i)
        add(i - begin, sample.values[i], sample.status[i]);
}

bool CChannelAverager::anyReached(int n, qint32 amount) const
{
    for (int c = 0; c < n; ++c)
        if (count(c) >= amount)
            return true;
    return false;
}

void CChannelAverager::clear(int n)
{
    std::fill(m_channels.begin(), m_channels.begin() + std::clamp<ptrdiff_t>(n, 0, ptrdiff_t(m_channels.size())),
              Channel());
}

bool CAverageTimeWindow::closes(quint32 now)
{
    if (!m_open || now < m_last) {
        m_open = true;
        m_end = now + m_length;
    }
    m_last = now;
    return m_end <= now;
}

void CAverageTimeWindow::reset()
{
    m_open = false;
    m_end = 0;
    m_last = 0;
}
