#pragma once

#include "cdevicelib.h"
#include "sonalib_global.h"

class QFile;

// The reader that addresses every open device at once.
class SONALIB_EXPORT CKordelAllLib : public CDeviceLib
{
public:
    // deviceCount is limited to the transport's ten slots.
    explicit CKordelAllLib(int deviceCount);
    ~CKordelAllLib() override;

    using CDeviceLib::GetData;

    // Reads "dunevolib.xml" into the per-sensor tables; 0 when it is absent.
    int readparameter() override;
    void GetAnzSensInt(unsigned short *sensors) override;
    void GetChanPerTempInt(unsigned short *chanPerTemp) override;
    void GetAnzMesswInt(unsigned short *measurements) override;
    void GetDataDualRaw(QFile *file, bool write, int *copyFlag) override;

private:
    int m_deviceCount;
};
