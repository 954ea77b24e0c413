#pragma once

#include "inirecord.h"

#include <QMetaType>

#include <cmath>

// Data rate, range and unit of the acquisition ("dataConfig.ini").
struct MDataSettingsStruct : IniRecord::Base<MDataSettingsStruct>
{
    qint32 frequencyMs = 1;          // data period in ms, also the device's rate code
    qint32 MeasurementRange = 0;     // 0 "0,1 T", 1 "0,5 T", 2 "3 T", 3 "20 T"
    double measurementUnit = 1000.0; // divisor: 1000 mT, 1 µT, 100 G
    quint32 measurementSamplingRate = 0;

    static const char *iniGroup() { return "Data"; }
    template <class Self, class Visit>
    static void forEachField(Self &self, Visit &&visit)
    {
        visit("frequencyMs", self.frequencyMs, IniRecord::as<quint32>);
        visit("MeasurementRange", self.MeasurementRange, IniRecord::as<quint32>);
        visit("measurementUnit", self.measurementUnit, IniRecord::as<double>);
        visit("measurementSamplingRate", self.measurementSamplingRate, IniRecord::as<quint32>);
    }
    // A divisor of 0 or below would turn every value into infinity or flip
    // its sign: such a divisor gives the one of mT.
    static double usableUnit(double divisor)
    {
        return std::isfinite(divisor) && divisor > 0 ? divisor : MDataSettingsStruct().measurementUnit;
    }
    void afterRead() { measurementUnit = usableUnit(measurementUnit); }
};

Q_DECLARE_METATYPE(MDataSettingsStruct)
