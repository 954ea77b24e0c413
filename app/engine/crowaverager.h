#pragma once

#include "caveragetimewindow.h"
#include "cchannelaverager.h"
#include "rawdlldata.h"

#include <QVector>

// One averaged row of a recording: the averages of the values of the sample
// that completed it, a value being invalid when one of its samples was
// overloaded.
struct TAveragedRow
{
    qint32 time = 0;          // device time of the completing sample, ms
    QVector<double> values;
    QVector<bool> valid;

    // Magnitude of the field values first .. first+count-1 (at most three)
    // that exist; false when one of them is overloaded.
    bool total(int first, int count, double *magnitude) const;
};

// Averages samples into rows as the recording settings ask: every sample a
// row, a row per number of samples, or a row per time window.
class CRowAverager
{
public:
    // selection and method take the codes of MSaveDataStruct.
    void configure(qint16 selection, qint16 method, qint32 amount, quint32 windowMs);

    // Adds one sample; true when it completes a row, which is then in row.
    bool add(const RawDllData &sample, TAveragedRow &row);

    // Empties the accumulators and closes the time window.
    void reset();

private:
    bool rowDue(const RawDllData &sample);

    qint16 m_selection = 0;
    qint32 m_amount = 0;
    CChannelAverager m_sums;
    CAverageTimeWindow m_window;
};
