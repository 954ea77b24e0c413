#pragma once

#include "averagemethod.h"
#include "rawdlldata.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <vector>

// The running window of a sample stream, one sum per channel: the plot, the
// values page and the recorder average with it. An overloaded value is left
// out of its channel's average and marks the channel invalid until the
// window is cleared.
class CChannelAverager
{
public:
    void setMethod(AverageMethod method) { m_method = method; }
    AverageMethod method() const { return m_method; }

    // Values first .. first + n - 1 of the sample as channels 0 .. n - 1;
    // n < 0 takes the rest of the sample.
    void add(const RawDllData &sample, int first = 0, int n = -1);

    // By count: one of channels 0 .. n - 1 holds amount values or more (an
    // amount of 0 or less completes with any sample); never for n 0.
    bool anyReached(int n, qint32 amount) const;

    qint32 count(int channel) const { return at(channel).count; }
    bool valid(int channel) const { return at(channel).valid; }
    // The mean, or the root mean square, of the channel's values; 0 without any.
    double average(int channel) const { return averageOf(at(channel), m_method == AverageMethod::RootMeanSquare); }

    // average() and valid() of channels 0 .. n - 1 into the two arrays.
    void averages(int n, double *values, bool *valid) const;

    // Empties channels 0 .. n - 1 for the next window.
    void clear(int n);
    void clear() { clear(int(m_channels.size())); }

private:
    struct Channel
    {
        // double: a float sum of a long window loses the values it adds
        double sum = 0;
        qint32 count = 0;
        bool valid = true;
    };

    template <class Term>
    void accumulate(const RawDllData &sample, int begin, int end, Term term);

    static double averageOf(const Channel &c, bool root)
    {
        if (c.count <= 0)
            return 0;
        const double v = c.sum / c.count;
        return root ? std::sqrt(v) : v;
    }

    const Channel &at(int channel) const
    {
        static const Channel kEmpty;
        return size_t(channel) < m_channels.size() ? m_channels[size_t(channel)] : kEmpty;
    }

    AverageMethod m_method = AverageMethod::ArithmeticMean;
    std::vector<Channel> m_channels;
};
