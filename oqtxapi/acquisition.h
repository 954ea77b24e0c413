#pragma once

#include "errorcode.h"

namespace oqtx {

// The device commands and the acquisition run behind the exported
// functions. Codes come back without their output module.
class Acquisition
{
public:
    static constexpr double kMinRate = 4.8;
    static constexpr double kMaxRate = 100;
    static constexpr unsigned kMinDivider = 192;
    static constexpr unsigned kMaxDivider = 4000;
    static constexpr double kBandwidthFactor = 0.262;
    static constexpr unsigned kMaxRange = 7;
    static constexpr unsigned kMaxSamples = 1000;
    static constexpr unsigned kStopWaitMs = 10000;

    static Code doCalibration(int serialNumber, unsigned calibrationType);
    static Code doBootMode(int serialNumber);
    static Code initialize(int serialNumber, double *rate, double *bandwidth, unsigned *range, char mode);
    static Code start();
    static Code stop();
    static Code getState(int serialNumber, int *samples, unsigned timeoutMs);
    static Code readData(int serialNumber, double *values, unsigned maxSamples, int *count, unsigned timeoutMs);
    // The library leaves the process: stop, then release what is left.
    static void unload();

private:
    static Code commonChecks(unsigned module, int serialNumber);
    static Code setRateDivider(int serialNumber, double *rate, double *bandwidth);
};

} // namespace oqtx
