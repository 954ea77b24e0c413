/*
 * Sums samples until the configured selection says that a row is due, then hands out the averages
 * and starts over. The sample is added before that question is asked, so the completing one counts
 * in its own row.
 */
#include "crowaverager.h"

#include "fieldmagnitude.h"
#include "msavedatastruct.h"

#include <algorithm>

bool TAveragedRow::total(int first, int count, double *magnitude) const
{
    double components[3] = {0, 0, 0};
    const int begin = std::max(first, 0);
    // With first 4, count 3 and six values, only values 4 and 5 enter; the third component stays
    // 0.
    const int end = std::min(first + std::min(count, 3), int(values.size()));
    for (int i = begin; i < end; ++i) {
        if (!valid.at(i))
            return false;
        components[i - begin] = values.at(i);
    }
    *magnitude = fieldMagnitude(components[0], components[1], components[2]);
    return true;
}

void CRowAverager::configure(qint16 selection, qint16 method, qint32 amount, quint32 windowMs)
{
    m_selection = selection;
    m_sums.setMethod(AverageMethod(method));
    m_amount = amount;
    m_window.setLength(windowMs);
    // Samples summed under the former settings must not enter a row of the new ones.
    reset();
}

void CRowAverager::reset()
{
    m_sums.clear();
    m_window.reset();
}

bool CRowAverager::add(const RawDllData &sample, TAveragedRow &row)
{
    m_sums.add(sample);
    if (!rowDue(sample))
        return false;

    const int n = std::max(0, sample.count);
    row.time = sample.time;
    row.values.resize(n);
    row.valid.resize(n);
    m_sums.averages(n, row.values.data(), row.valid.data());
    m_sums.clear();
    if (m_selection == MSaveDataStruct::AverageByTime)
        m_window.next();
    return true;
}

bool CRowAverager::rowDue(const RawDllData &sample)
{
    switch (m_selection) {
    case MSaveDataStruct::NoAverage:
        return true;
    case MSaveDataStruct::AverageByCount:
        return m_sums.anyReached(sample.count, m_amount);
    case MSaveDataStruct::AverageByTime:
        return m_window.closes(quint32(sample.time));
    // An unknown selection code never completes a row.
    default:
        return false;
    }
}
