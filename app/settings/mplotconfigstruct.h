/*
 * Holds the time-plot settings as plain fields with their defaults and lists them once, in
 * forEachField, where each field goes to the visitor with its key and its converter.
 */
#pragma once

#include "inirecord.h"

#include <QMetaType>

// Time-plot settings ("plot.ini").
struct MPlotConfigStruct : IniRecord::Base<MPlotConfigStruct>
{
    qint32 replotIntervalMs = 100;
    double xAxisTickStep = 0;
    double xAxisSubTicks = 0;
    double yAxisTickStep = 0;
    double yAxisSubTicks = 0;
    qint32 xAxisRange = 3; // seconds
    double yAxisRangeMax = 0;
    double yAxisRangeMin = 0;

    static const char *iniGroup() { return "Plot"; }
    // Self is deduced, so one list serves both a const object being read from and a mutable one
    // being filled. A new field needs its own line here, or no visitor will reach it.
    template <class Self, class Visit>
    static void forEachField(Self &self, Visit &&visit)
    {
        visit("replotIntervalMs", self.replotIntervalMs, IniRecord::as<qint32>);
        visit("xAxisTickStep", self.xAxisTickStep, IniRecord::as<double>);
        visit("xAxisSubTicks", self.xAxisSubTicks, IniRecord::as<double>);
        visit("yAxisTickStep", self.yAxisTickStep, IniRecord::as<double>);
        visit("yAxisSubTicks", self.yAxisSubTicks, IniRecord::as<double>);
        visit("xAxisRange", self.xAxisRange, IniRecord::as<qint32>);
        visit("yAxisRangeMax", self.yAxisRangeMax, IniRecord::as<double>);
        visit("yAxisRangeMin", self.yAxisRangeMin, IniRecord::as<double>);
    }
};

Q_DECLARE_METATYPE(MPlotConfigStruct)
