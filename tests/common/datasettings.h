#pragma once

#include "mdatasettingsstruct.h"

// A data settings record of rate code, range index and unit divisor.
inline MDataSettingsStruct dataSettings(int rate, int range, double unit)
{
    MDataSettingsStruct s;
    s.frequencyMs = rate;
    s.MeasurementRange = range;
    s.measurementUnit = unit;
    return s;
}
