#pragma once

#include "inirecord.h"

// Averaging amounts of the numeric view and the plot ("conf.ini").
struct MSaveConfigStruct : IniRecord::Base<MSaveConfigStruct>
{
    qint32 numeric = 10;
    qint32 plot = 1;

    static const char *iniGroup() { return "Average"; }
    template <class Self, class Visit>
    static void forEachField(Self &self, Visit &&visit)
    {
        visit("numeric", self.numeric, IniRecord::as<qint32>);
        visit("plot", self.plot, IniRecord::as<qint32>);
    }
};
