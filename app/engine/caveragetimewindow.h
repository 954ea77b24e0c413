#pragma once

#include <QtGlobal>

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
