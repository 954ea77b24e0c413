#pragma once

#include "cdevicelib.h"
#include "sonalib_global.h"

// The reader of one device in slot 0: the one the facade makes for the
// program.
class SONALIB_EXPORT CKordelLib : public CDeviceLib
{
public:
    explicit CKordelLib(int unused);
    ~CKordelLib() override;

    using CDeviceLib::GetData;

    float CalcField(int sensor, unsigned char tempComp) override;
    void GetAnzSensInt(unsigned short *sensors) override;
    void GetChanPerTempInt(unsigned short *chanPerTemp) override;
    void GetAnzMesswInt(unsigned short *measurements) override;
    // Queries the counts, then derives the bytes per value from the size of
    // one block.
    void getallparameter(unsigned short *sensors, unsigned short *chanPerTemp, unsigned short *measurements) override;
    int GetData() override;
    int getSortbuffer() override;
};
