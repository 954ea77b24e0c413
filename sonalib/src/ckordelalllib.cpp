/*
 * Treats several opened devices as one: the sensor count is summed over the device slots, while
 * channels per temperature and the measurement count are taken from slot 0 and stand for all
 * devices. These numbers are kept in the object, where the sensor total bounds what readparameter
 * fills from the XML parameter file and all three set how many bytes GetDataDualRaw asks for. The
 * counts therefore have to be queried before either of those runs.
 */
#include "ckordelalllib.h"

#include "cblockparser.h"
#include "defaultposdir.h"
#include "usbtransport.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
const char *const kParameterFile = "dunevolib.xml";
constexpr int kDualRawReceiveBytes = 40000;
constexpr int kDualRawCopyBytes = 14401;
constexpr int kDualRawSecondHalf = 20000;
} // namespace

// The clamp to 0..kDeviceSlots keeps the slot loop in GetAnzSensInt within the slots; a negative
// count gives an empty loop and a sum of 0.
CKordelAllLib::CKordelAllLib(int deviceCount) : CDeviceLib(deviceCount), m_deviceCount(qBound(0, deviceCount, kDeviceSlots)) {}

CKordelAllLib::~CKordelAllLib() = default;

void CKordelAllLib::GetAnzSensInt(unsigned short *sensors)
{
    int total = 0;
    for (int slot = 0; slot < m_deviceCount; ++slot)
        total += queryParameter(slot, "a0");
    sensorTotal = total;
    if (sensors)
        *sensors = static_cast<unsigned short>(total);
}

void CKordelAllLib::GetChanPerTempInt(unsigned short *chanPerTempOut)
{
    chanPerTemp = queryParameter(0, "t");
    if (chanPerTempOut)
        *chanPerTempOut = static_cast<unsigned short>(chanPerTemp);
}

void CKordelAllLib::GetAnzMesswInt(unsigned short *measurementsOut)
{
    measurements = static_cast<unsigned short>(queryParameter(0, "e0"));
    if (measurementsOut)
        *measurementsOut = measurements;
}

int CKordelAllLib::readparameter()
{
    {
        QFile probe(QString::fromLatin1(kParameterFile));
        if (!probe.open(QIODevice::ReadOnly))
            return 0;
    }
    CBlockParser parser;
    parser.parseFile(QString::fromLatin1(kParameterFile));
    const QList<TSensorPara *> &records = CBlockParser::sensorList();

    // Only the sensors the tables were sized for.
    const int sensors = std::min(sensorTotal, tableSensors);
    // Three consecutive sensors form one module, one per axis: sensor 7 is axis 1 of module 2.
    for (int i = 0; i < sensors; ++i) {
        const int axis = i % 3;
        const int module = i / 3;
        float *posDir = sensPosDir + 6 * i;
        // The default goes in first, so a sensor without a record still has a position and
        // direction. A record replaces just the last three floats, the direction.
        std::memcpy(posDir, defaultPosDir[axis], 6 * sizeof(float));
        if (module >= records.size() || !records[module])
            continue;
        const TSensorPara &p = *records[module];
        sensitivity[i] = p.empf[axis];
        std::memcpy(posDir + 3, p.direction[axis], 3 * sizeof(float));
        sensTemp1[i] = float(p.dk[axis]);
        sensTemp2[i] = p.tk[axis];
        if (module < tableModules)
            sensTemp3[module] = p.tkal;
    }
    return 1;
}

void CKordelAllLib::GetDataDualRaw(QFile *file, bool write, int *copyFlag)
{
    unsigned char request[] = "b";
    sendText2(0, request);
    const qint64 s = sensorTotal;
    const qint64 perTemp = chanPerTemp > 0 ? s / chanPerTemp : 0;
    // With 24 sensors, 3 channels per temperature and 10 measurements this is (24 + 8 + 2) * 2 *
    // 10 + 1 = 681 bytes.
    const qint64 wanted = (s + perTemp + 2) * 2 * measurements + 1;
    std::vector<unsigned char> area(kDualRawReceiveBytes, 0);
    unsigned long n = static_cast<unsigned long>(std::clamp<qint64>(wanted, 0, kDualRawReceiveBytes));
    receiveText2(0, area.data(), n);
    if (copyFlag && *copyFlag == 1) {
        std::memcpy(rawBuffer, area.data(), kDualRawCopyBytes);
        *copyFlag = 0;
    }
    if (write && file) {
        // Both pieces have a fixed length whatever arrived; the area starts zeroed.
        file->write(reinterpret_cast<const char *>(area.data()), kDualRawCopyBytes);
        file->write(reinterpret_cast<const char *>(area.data()) + kDualRawSecondHalf, kDualRawCopyBytes);
    }
}
