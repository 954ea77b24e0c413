#pragma once

#include <QtGlobal>

// Layout of the device data, written by the acquisition worker when a device
// is initialised and read by the views.
struct TBlockGeometry
{
    quint16 sampleMultiplier = 1;      // sensor groups per sample
    quint16 measurementsPerBlock = 8;  // measurements per device data block
    quint16 fixedWord2 = 0;            // set by the worker, read by nobody
    quint16 fixedWord3 = 0;
    quint16 fieldChannels = 0;         // field channels of one group
    quint16 temperatureChannels = 0;   // temperature channels of one group

    // Channels of one sample, in 16-bit arithmetic as the device counts them.
    quint16 channelsPerSample() const
    {
        return quint16(quint16(temperatureChannels + fieldChannels) * sampleMultiplier);
    }
};
