#pragma once

#include <QFile>

#include <sys/resource.h>

// A size line of /proc/self/status ("VmRSS", "VmSize") in KiB; 0 when unknown.
inline qint64 procStatusKiB(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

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
    const qint64 usedKiB = procStatusKiB("VmSize");
    const rlim_t cap = rlim_t(usedKiB * 1024 + headroomBytes);
    rlimit limit{cap, cap};
    return usedKiB > 0 && setrlimit(RLIMIT_AS, &limit) == 0;
#endif
}
