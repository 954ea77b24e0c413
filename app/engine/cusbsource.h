#pragma once

#include "acquisitionsource.h"
#include "tslaverom.h"

class QMutex;
class SonaLib;

// A USB device through the library facade. Every call holds the worker's
// device lock, one call at a time.
class CUsbSource : public CAcquisitionSource
{
public:
    CUsbSource(SonaLib &lib, QMutex &deviceLock);

    // Whether the library still counts a device (the device in use stays open).
    bool present();
    // The values the library writes per frame; the frame needs that many slots.
    int frameCapacity();

    SourceGeometry geometry() override;
    // The library's next frame newer than the last; there always is one.
    bool nextSample(TADData &sample) override;
    CommandReply command(const QString &text) override;

    // One module ROM bank (from 1) of the device; the library's result, 0
    // on success.
    int readRom(int bank, TSlaveRom &record);
    int writeRom(int bank, const TSlaveRom &record);

private:
    SonaLib &lib;
    QMutex &deviceLock;
};
