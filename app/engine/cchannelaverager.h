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
    double average(int channel) const
    {
        const Channel &c = at(channel);
        if (c.count <= 0)
            return 0;
        const double v = c.sum / c.count;
        return m_method == AverageMethod::RootMeanSquare ? std::sqrt(v) : v;
    }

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

    const Channel &at(int channel) const
    {
        static const Channel kEmpty;
        return size_t(channel) < m_channels.size() ? m_channels[size_t(channel)] : kEmpty;
    }

    AverageMethod m_method = AverageMethod::ArithmeticMean;
    std::vector<Channel> m_channels;
};

// By time: windows of device milliseconds, each opened by its first sample
// and closed by the first sample at or after its end; the next window
// follows the one closed, not the sample that closed it.
class CAverageTimeWindow
{
public:
    void setLength(quint32 ms) { m_length = ms; }
    // True when the sample at device time now closes the window (the sample
    // belongs to it). A clock that went back (a device restart) opens a new
    // window at its new time: the old window's end would not come for long.
    bool closes(quint32 now);
    // The next window starts where the closed one ended.
    void next() { m_end += m_length; }
    void reset();

private:
    quint32 m_length = 0;
    bool m_open = false;
    quint32 m_end = 0;
    quint32 m_last = 0; // device time of the last sample in the window
};
