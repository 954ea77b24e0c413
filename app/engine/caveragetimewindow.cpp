/*
 * Keeps one window's end in device milliseconds: length 100, opened at 5, closes at 105.
 */
#include "caveragetimewindow.h"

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
