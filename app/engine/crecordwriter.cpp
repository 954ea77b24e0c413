#include "crecordwriter.h"

#include <algorithm>

TRecordLayout TRecordLayout::from(int channelCount, int channelsPerTemperature)
{
    TRecordLayout l;
    if (channelsPerTemperature > 0) {
        l.fields = channelsPerTemperature;
        l.temperatures = 1;
    }
    l.groups = std::max(0, channelCount) / l.width();
    return l;
}

int TRecordLayout::groupEnd(int g, int valueCount) const
{
    const int end = g + 1 >= rowGroups() ? valueCount : (g + 1) * width();
    return std::min(end, valueCount);
}

CRecordWriter::~CRecordWriter() = default;
