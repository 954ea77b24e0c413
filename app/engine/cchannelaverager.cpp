/*
 * Folds samples into one running sum and count per channel and turns them into averages on
 * request. add() clips the wanted range to the sample, grows the channel array and picks the term
 * to sum; the reading functions use those sums until clear() empties them. The method is read when
 * adding and again when averaging, so it must stay the same within a window.
 */
#include "cchannelaverager.h"

template <class Term>
void CChannelAverager::accumulate(const RawDllData &sample, int begin, int end, Term term)
{
    Channel *c = m_channels.data();
    for (int i = begin; i < end; ++i, ++c) {
        if (sample.status[i] != RawDllData::Valid) {
            c->valid = false;
            continue;
        }
        c->sum += term(sample.values[i]);
        ++c->count;
    }
}

void CChannelAverager::add(const RawDllData &sample, int first, int n)
{
    const int count = std::max(0, sample.count);
    const int begin = std::clamp(first, 0, count);
    // With first 3 and n 4 on a sample of 5 values, begin is 3 and end is 5: two channels, 0 and
    // 1.
    const int end = n < 0 ? count : std::min(count, begin + n);
    if (m_channels.size() < size_t(end - begin))
        m_channels.resize(size_t(end - begin));
    // The method is chosen once per sample, not once per value.
    switch (m_method) {
    case AverageMethod::ArithmeticMean:
        accumulate(sample, begin, end, [](float v) { return double(v); });
        break;
    case AverageMethod::RootMeanSquare:
        accumulate(sample, begin, end, [](float v) { return double(v) * v; });
        break;
    default:
        for (int i = begin; i < end; ++i)
            if (sample.status[i] != RawDllData::Valid)
                m_channels[size_t(i - begin)].valid = false;
        break;
    }
}

bool CChannelAverager::anyReached(int n, qint32 amount) const
{
    for (int c = 0; c < n; ++c)
        if (count(c) >= amount)
            return true;
    return false;
}

void CChannelAverager::averages(int n, double *values, bool *valid) const
{
    const int known = std::clamp(n, 0, int(m_channels.size()));
    const bool root = m_method == AverageMethod::RootMeanSquare;
    for (int i = 0; i < known; ++i) {
        values[i] = averageOf(m_channels[size_t(i)], root);
        valid[i] = m_channels[size_t(i)].valid;
    }
    // Channels that no sample has reached read as 0 and valid; the max leaves nothing to fill for
    // a negative n.
    std::fill(values + known, values + std::max(known, n), 0.0);
    std::fill(valid + known, valid + std::max(known, n), true);
}

void CChannelAverager::clear(int n)
{
    std::fill(m_channels.begin(), m_channels.begin() + std::clamp<ptrdiff_t>(n, 0, ptrdiff_t(m_channels.size())),
              Channel());
}
