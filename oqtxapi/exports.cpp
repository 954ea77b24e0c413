/*
 * Forms the C interface of the library: each function passes its arguments on to DeviceDiscovery,
 * Acquisition or ErrorInformation. All but ShowErrorInformation go through exported(), which lets
 * one call in at a time and marks a failure with the function it came from. Arguments are not
 * checked here.
 */
#include "oqtxapi.h"

#include "acquisition.h"
#include "devicediscovery.h"
#include "errorinformation.h"
#include "librarystate.h"

#include <mutex>

namespace {
// Runs one exported call under the library's call lock and stamps its
// output module into a nonzero code.
template<typename Call>
int exported(unsigned outputModule, Call call)
{
    // Held until the call has returned, so a call that waits for its time-out keeps callers on
    // other threads waiting too. The same thread may enter again, as the mutex is recursive.
    std::lock_guard<std::recursive_mutex> lock(oqtx::LibraryState::instance().callLock);
    return int(oqtx::withOutputModule(call(), outputModule));
}
} // namespace

extern "C" {

int GetNumberOfDevices(unsigned *count)
{
    // Capturing by reference works because exported() runs the lambda before it returns, while the
    // parameters still exist.
    return exported(oqtx::kNumberOfDevices, [&] { return oqtx::DeviceDiscovery::numberOfDevices(count); });
}

int IsDeviceConnected(int serialNumber, char *connected)
{
    return exported(oqtx::kDeviceConnected,
                    [&] { return oqtx::DeviceDiscovery::isDeviceConnected(serialNumber, connected); });
}

int GetAviableSerialNumbers(int *serialNumbers, unsigned capacity)
{
    return exported(oqtx::kSerialNumbers,
                    [&] { return oqtx::DeviceDiscovery::availableSerialNumbers(serialNumbers, capacity); });
}

int DoCalibration(int serialNumber, unsigned calibrationType)
{
    return exported(oqtx::kDeviceCommand,
                    [&] { return oqtx::Acquisition::doCalibration(serialNumber, calibrationType); });
}

int DoBootMode(int serialNumber)
{
    // Shares its output module with DoCalibration, so the top byte of a code does not tell these
    // two apart.
    return exported(oqtx::kDeviceCommand, [&] { return oqtx::Acquisition::doBootMode(serialNumber); });
}

int DAQInitialize(int serialNumber, double *rate, double *bandwidth, unsigned *range, char mode)
{
    return exported(oqtx::kInitialize,
                    [&] { return oqtx::Acquisition::initialize(serialNumber, rate, bandwidth, range, mode); });
}

int DAQStart(void)
{
    return exported(oqtx::kStart, [] { return oqtx::Acquisition::start(); });
}

int DAQStop(void)
{
    return exported(oqtx::kStop, [] { return oqtx::Acquisition::stop(); });
}

int DAQGetState(int serialNumber, int *samples, unsigned timeoutMs)
{
    return exported(oqtx::kGetState,
                    [&] { return oqtx::Acquisition::getState(serialNumber, samples, timeoutMs); });
}

int DAQReadData(int serialNumber, double *values, unsigned maxSamples, int *count, unsigned timeoutMs)
{
    return exported(oqtx::kReadData, [&] {
        return oqtx::Acquisition::readData(serialNumber, values, maxSamples, count, timeoutMs);
    });
}

int ShowErrorInformation(int errorCode, char systemText)
{
    // Takes no call lock, so an open message box does not hold up other calls. The result is not
    // an error code and gets no output module.
    return oqtx::ErrorInformation::show(errorCode, systemText);
}

} // extern "C"
