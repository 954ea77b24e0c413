/*
 * Appends a line for each transfer to a trace file, or does nothing when none is open. The file is
 * opened on the first transfer and shared by all threads.
 */
#include "packettrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace oqtx::platform {

namespace {
struct TraceFile
{
    std::mutex mutex;
    std::FILE *file = nullptr;
    // Time zero is the first call to transfer(), not the loading of the library.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    TraceFile()
    {
        const char *name = std::getenv("OQTX_TRACE");
        if (name && *name)
            file = std::fopen(name, "ae");
    }
    ~TraceFile()
    {
        if (file)
            std::fclose(file);
    }
};

TraceFile &traceFile()
{
    static TraceFile trace;
    return trace;
}
} // namespace

void PacketTrace::transfer(uint8_t address, unsigned timeoutMs, std::size_t asked, const uint8_t *data,
                           std::size_t moved, const char *outcome)
{
    TraceFile &trace = traceFile();
    if (!trace.file)
        return;
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - trace.start)
                             .count();
    // Covers the whole line, so that lines from several threads do not mix.
    std::lock_guard<std::mutex> lock(trace.mutex);
    // The top bit of the address is the direction: 0x81 prints as "IN ep1", 0x01 as "OUT ep1".
    std::fprintf(trace.file, "%lld %s ep%u timeout=%u len=%zu got=%zu %s", ms, (address & 0x80) ? "IN" : "OUT",
                 unsigned(address & 0x0F), timeoutMs, asked, moved, outcome);
    for (std::size_t i = 0; i < moved; ++i)
        std::fprintf(trace.file, " %02X", unsigned(data[i]));
    std::fputc('\n', trace.file);
    // Flushed per line so that the trace survives a crash.
    std::fflush(trace.file);
}

} // namespace oqtx::platform
