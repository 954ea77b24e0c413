/*
 * Talks to the single device in slot 0 and turns its blocks into field values. getallparameter
 * queries the counts, requests one block and derives from its length how many bytes each value
 * takes. GetData then fetches a block and hands it to takeBlock, and CalcField combines the frame
 * values with the sensitivity, temperature and offset tables.
 */
#include "ckordellib.h"

#include "datablock.h"
#include "usbtransport.h"


CKordelLib::CKordelLib(int unused) : CDeviceLib(unused) {}

CKordelLib::~CKordelLib() = default;

void CKordelLib::GetAnzSensInt(unsigned short *sensors)
{
    const int value = queryParameter(0, "a0");
    if (sensors)
        *sensors = static_cast<unsigned short>(value);
}

void CKordelLib::GetChanPerTempInt(unsigned short *chanPerTempOut)
{
    chanPerTemp = static_cast<unsigned short>(queryParameter(0, "t"));
    if (chanPerTempOut)
        *chanPerTempOut = static_cast<unsigned short>(chanPerTemp);
}

void CKordelLib::GetAnzMesswInt(unsigned short *measurementsOut)
{
    measurements = static_cast<unsigned short>(queryParameter(0, "e0"));
    if (measurementsOut)
        *measurementsOut = measurements;
}

void CKordelLib::getallparameter(unsigned short *sensorsOut, unsigned short *chanPerTempOut,
                                 unsigned short *measurementsOut)
{
    // A local takes the count because the width calculation below needs it even when sensorsOut is
    // null.
    unsigned short s = 0;
    GetAnzSensInt(&s);
    GetChanPerTempInt(chanPerTempOut);
    GetAnzMesswInt(measurementsOut);
    if (sensorsOut)
        *sensorsOut = s;

    unsigned char request[] = "b";
    sendText(0, request);
    // n goes in as the capacity; its value after the call is what the width is worked out from.
    unsigned long n = kReceiveBytes;
    receiveText(0, receiveArea(), n);

    // A device reporting no sensors or no measurements gives no width; a
    // reply that is not a block gives one that blocks are never decoded with.
    const int m = measurements;
    bytesPerValue = m == 0 || s == 0 ? 0 : DataBlock::valueLength(qint64(n), s, m, chanPerTemp);
}

int CKordelLib::GetData()
{
    const int n = blockBytes();
    // Without a block size the device is not asked at all.
    if (n == 0)
        return kNoWholeBlock;
    unsigned char *area = receiveArea();
    int received = 0;
    const int status = getvalues(0, area, n, &received);
    if (status != 0)
        return status;
    return takeBlock(area, received) ? 0 : kNoWholeBlock;
}

int CKordelLib::getSortbuffer()
{
    return GetData();
}

float CKordelLib::CalcField(int sensor, unsigned char tempComp)
{
    if (!allocated || sensor < 0 || sensor >= tableSensors)
        return 0.0f;
    // Three field sensors per temperature, whatever the device reported.
    const int module = sensor / 3;
    // A temperature follows every three field values: sensor 4 is frame value 5, and the
    // temperature of its module 1 is value 7.
    const double raw = frameValue(sensor + sensor / 3);
    const qint64 temperature = frameValue(4 * module + 3);
    const double s = sensitivity[sensor];
    const double tk = sensTemp2[sensor];
    const double dk = sensTemp1[sensor];
    const double off = offsets[sensor];
    const qint64 tkal = module < tableModules ? sensTemp3[module] : 0;
    const qint64 toff = module < tableModules ? offsetTemps[module] : 0;
    // tk cancels out here: s = 0.5, raw = 1200 and off = 1000 give 100 whatever tk is.
    if (tempComp == 0)
        return float(s * (raw - tk) - s * (off - tk));
    // Reading and offset are each corrected for their own temperature before the subtraction. A
    // temperature 100 above tkal with dk = 1000 divides the reading by 0.9.
    return float(s * (raw - tk) / (1.0 - double(temperature - tkal) / dk)
                 - s * (off - tk) / (1.0 - double(toff - tkal) / dk));
}
