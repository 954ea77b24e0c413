// Throughput of DAQReadData from the simulated device in fast mode, and the
// CPU that one second of acquisition costs in realtime mode at 100 samples
// per second (the simulated device's own share included).
#include "acquisition.h"
#include "librarystate.h"
#include "oqtxapi.h"
#include "simulatedbus.h"
#include "usbbus.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

// Counts the CPU time of the whole process, so work done in the acquisition thread is included and
// not just that of the calling thread.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// The simulated bus must be installed before DAQInitialize looks for device 42. DAQStart is not
// called when initialization fails.
bool startDevice(const char *scenario)
{
    oqtx::platform::installBus(oqtx::sim::SimulatedBus::fromScenario(scenario));
    double rate = 100;
    double bandwidth = 0;
    unsigned range = 0;
    return DAQInitialize(42, &rate, &bandwidth, &range, 0) == 0 && DAQStart() == 0;
}

// The bus is removed last, so that stopping and unloading still find the device they work with.
void finish()
{
    DAQStop();
    oqtx::Acquisition::unload();
    oqtx::platform::installBus(nullptr);
}

// Reads back to back without pausing, so the rate shows how fast samples can be fetched. An error
// state ends the run early; the rate stays meaningful because it is divided by the measured time.
int fastMode(double seconds)
{
    if (!startDevice("device 42 timing=fast")) {
        std::fprintf(stderr, "fast mode: the simulated device did not start\n");
        return 1;
    }
    double values[1000];
    long long total = 0;
    int calls = 0;
    int state = 0;
    const auto start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        int count = 0;
        DAQReadData(42, values, 1000, &count, 10);
        total += count;
        ++calls;
        int samples = 0;
        state = DAQGetState(42, &samples, 0);
        if (state != 0)
            break;
    }
    // Taken before finish, which keeps the shutdown out of the measured rate.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    finish();
    std::printf("fast mode: %lld samples in %.2f s through %d reads: %.0f samples/s%s\n", total, elapsed, calls,
                total / elapsed, state ? " (stopped by an error state)" : "");
    return 0;
}

// Pauses 100 ms between reads, so at 100 samples per second about ten are due each time, well
// within the 1000 values of the buffer.
int realtimeMode(double seconds)
{
    if (!startDevice("device 42 timing=realtime")) {
        std::fprintf(stderr, "realtime mode: the simulated device did not start\n");
        return 1;
    }
    double values[1000];
    long long total = 0;
    const double cpuStart = cpuSeconds();
    const auto start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        int count = 0;
        DAQReadData(42, values, 1000, &count, 10);
        total += count;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = cpuSeconds() - cpuStart;
    finish();
    // Example: 0.05 s of CPU over 5.0 s elapsed prints as 0.010 s per second and 1.0 %.
    std::printf("realtime mode at 100 samples/s: %lld samples in %.2f s, CPU %.3f s per second (%.1f %%)\n", total,
                elapsed, cpu / elapsed, 100 * cpu / elapsed);
    return 0;
}
} // namespace

int main()
{
    // The bitwise operator does not short-circuit: both modes run even if one fails, and the exit
    // code is 1 if either did.
    return fastMode(3.0) | realtimeMode(5.0);
}
