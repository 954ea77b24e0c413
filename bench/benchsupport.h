#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <ctime>

// Processor time of the clock in seconds: the process's, or with
// CLOCK_THREAD_CPUTIME_ID the calling thread's.
inline double cpuSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Leaves out the program's debug lines and the platform's notes on window
// size hints, which would come between a benchmark's figures.
inline void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && !message.contains(QLatin1String("propagateSizeHints")))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}
