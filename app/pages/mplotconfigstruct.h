/*
 * Holds the settings of the time plot and names each field once, with key and default, for code
 * that visits them.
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
    // The plot settings page has no control for these two limits; accepting that page passes on
    // the values the record already holds.
    double yAxisRangeMax = 0;
    double yAxisRangeMin = 0;

    static const char *iniGroup() { return "Plot"; }
    // The defaults repeat the member initialisers and are written in the type of their field, as
    // in qint32(100) and 0.0; a changed default has to be entered in both places.
    template <class Self, class Visit>
    static void forEachField(Self &self, Visit &&visit)
    {
        visit("replotIntervalMs", self.replotIntervalMs, qint32(100));
        visit("xAxisTickStep", self.xAxisTickStep, 0.0);
        visit("xAxisSubTicks", self.xAxisSubTicks, 0.0);
        visit("yAxisTickStep", self.yAxisTickStep, 0.0);
        visit("yAxisSubTicks", self.yAxisSubTicks, 0.0);
        visit("xAxisRange", self.xAxisRange, qint32(3));
        visit("yAxisRangeMax", self.yAxisRangeMax, 0.0);
        visit("yAxisRangeMin", self.yAxisRangeMin, 0.0);
    }
};

Q_DECLARE_METATYPE(MPlotConfigStruct)
