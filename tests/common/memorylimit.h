#pragma once

#include <QFile>

#include <sys/resource.h>

// Caps the address space of the test process at what it uses now plus
// headroom, so that input that makes the code allocate without bound fails
// at once instead of taking the machine. Not under AddressSanitizer, which
// reserves terabytes of address space for itself; there the sanitizer's own
// allocation limit reports the fault.
inline bool limitAddressSpace(qint64 headroomBytes)
{
#if defined(__SANITIZE_ADDRESS__)
    Q_UNUSED(headroomBytes);
    return false;
#else
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    qint64 usedKiB = 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            usedKiB = line.mid(7).trimmed().split(' ').value(0).toLongLong();
    }
    const rlim_t cap = rlim_t(usedKiB * 1024 + headroomBytes);
    rlimit limit{cap, cap};
    return usedKiB > 0 && setrlimit(RLIMIT_AS, &limit) == 0;
#endif
}
