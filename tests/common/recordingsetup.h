#pragma once

#include "cdata.h"

#include <QString>

// A data store set up for a device with the given channels, recording into
// folder with counter names "run", from 1.
inline void setUpCounterRecording(CData &data, const QString &folder, int channels, int cpt)
{
    data.channelsPerTemperature = cpt;
    data.setChannelCount(channels);
    data.saveSettings.folder = folder;
    data.saveSettings.fileNamePart = QStringLiteral("run");
    data.saveSettings.prefixType = MSaveDataStruct::CounterPrefix;
    data.saveSettings.fileCounter = 1;
}
