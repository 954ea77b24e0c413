#include "crowaverager.h"

#include "msavedatastruct.h"

#include <algorithm>
#include <cmath>

bool TAveragedRow::total(int first, int count, double *magnitude) const
{
    double squares = 0;
    const int end = std::min(first + std::min(count, 3), int(values.size()));
    for (int i = std::max(first, 0); i < end; ++i) {
        if (!valid.at(i))
            return false;
        squares += values.at(i) * values.at(i);
    }
    *magnitude = std::sqrt(squares);
    return true;
}

void CRowAverager::configure(qint16 selection, qint16 method, qint32 amount, quint32 windowMs)
{
    m_selection = selection;
    m_method = method;
    m_amount = amount;
    m_windowMs = windowMs;
    reset();
}

void CRowAverager::reset()
{
    clearAccumulators();
    m_windowOpen = false;
    m_windowEnd = 0;
    m_lastTime = 0;
}

void CRowAverager::clearAccumulators()
{
    std::fill(m_acc.begin(), m_acc.end(), Accumulator());
}

bool CRowAverager::add(const RawDllData &sample, TAveragedRow &row)
{
    const int n = std::max(0, sample.count);
    if (m_acc.size() < n)
        m_acc.resize(n);

    for (int i = 0; i < n; ++i) {
        Accumulator &a = m_acc[i];
        if (sample.status[i] != RawDllData::Valid) {
            a.valid = false;
        } else if (m_method == MSaveDataStruct::ArithmeticMean) {
            a.sum += sample.values[i];
            ++a.count;
        } else if (m_method == MSaveDataStruct::RootMeanSquare) {
            a.sum += double(sample.values[i]) * sample.values[i];
            ++a.count;
        }
    }

    if (!rowDue(sample))
        return false;

    row.time = sample.time;
    row.values.resize(n);
    row.valid.resize(n);
    for (int i = 0; i < n; ++i) {
        const Accumulator &a = m_acc.at(i);
        double v = a.sum;
        if (a.count > 0) {
            v /= a.count;
            if (m_method == MSaveDataStruct::RootMeanSquare)
                v = std::sqrt(v);
        }
        row.values[i] = v;
        row.valid[i] = a.valid;
    }

    clearAccumulators();
    if (m_selection == MSaveDataStruct::AverageByTime)
        m_windowEnd += m_windowMs; // the next window follows this one, not the sample
    return true;
}

bool CRowAverager::rowDue(const RawDllData &sample)
{
    switch (m_selection) {
    case MSaveDataStruct::NoAverage:
        return true;
    case MSaveDataStruct::AverageByCount:
        return std::any_of(m_acc.cbegin(), m_acc.cbegin() + std::max(0, sample.count),
                           [this](const Accumulator &a) { return a.count >= m_amount; });
    case MSaveDataStruct::AverageByTime: {
        const quint32 now = quint32(sample.time);
        // A device clock that went back (a restart) starts a new window at
        // its new time: the old window's end would not come for a long time.
        if (!m_windowOpen || now < m_lastTime) {
            m_windowOpen = true;
            m_windowEnd = now + m_windowMs;
        }
        m_lastTime = now;
        return m_windowEnd <= now;
    }
    default:
        return false;
    }
}
