#pragma once

#include <sys/resource.h>

// Caps the CPU time of the test process at what it has used plus headroom,
// so that input that makes a reader work far beyond its size (quadratic in
// it) ends the test at once instead of holding it until its time-out. CPU
// seconds, not wall time: a loaded machine does not bring a test nearer the
// cap, and the headroom is many times what the linear work takes, sanitizers
// included.
inline bool limitCpuSeconds(int headroomSeconds)
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return false;
    const rlim_t soft = rlim_t(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + 1 + headroomSeconds);
    // The hard limit a little above: the soft one ends the process with
    // SIGXCPU, the hard one with SIGKILL should that be caught.
    rlimit limit{soft, soft + 5};
    return setrlimit(RLIMIT_CPU, &limit) == 0;
}
