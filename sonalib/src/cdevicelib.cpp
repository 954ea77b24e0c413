/*
 * Keeps the tables of one initialisation and hands out decoded frames one at a time. allocmem
 * sizes the tables from channels and bytesPerValue, which must be set before it; derived readers
 * supply the device's counts and the block reads. A frame request first takes what is left of the
 * last block and only then calls getSortbuffer for another. A received block enters through
 * takeBlock, which decodes it and makes its measurements candidates for the search.
 */
#include "cdevicelib.h"

#include "datablock.h"
#include "modulerom.h"
#include "usbtransport.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstring>
#include <vector>

// Owns the memory behind the class's raw table pointers. The tables may be resized only in
// allocmem, which also refreshes those pointers.
struct CDeviceLib::Storage
{
    std::vector<float> sensitivity, dk, tk, sensPosDir, modulPosDir, offsetSums, offsetModuleTemps;
    std::vector<quint16> tkal;
    std::vector<qint32> offsets, offsetTemps, blockValues, frameValues;
    std::vector<quint8> frameFlags;
    std::vector<quint32> blockTimes;
    std::vector<unsigned char> receive;
    DataBlock::NewerMeasurements newer;
};

CDeviceLib::CDeviceLib(int) : m_storage(std::make_unique<Storage>()) {}

CDeviceLib::~CDeviceLib() = default;

int CDeviceLib::readparameter()
{
    return 0;
}

void CDeviceLib::GetDatafromMem(char *, char) {}

float CDeviceLib::CalcField(int, unsigned char)
{
    return 0.0f;
}

void CDeviceLib::GetAnzSensInt(unsigned short *sensors)
{
    if (sensors)
        *sensors = 24;
}

void CDeviceLib::GetChanPerTempInt(unsigned short *chanPerTempOut)
{
    if (chanPerTempOut)
        *chanPerTempOut = 3;
}

void CDeviceLib::GetAnzMesswInt(unsigned short *measurementsOut)
{
    if (measurementsOut)
        *measurementsOut = 1;
}

void CDeviceLib::getallparameter(unsigned short *sensors, unsigned short *chanPerTempOut,
                                 unsigned short *measurementsOut)
{
    CDeviceLib::GetAnzSensInt(sensors);
    CDeviceLib::GetChanPerTempInt(chanPerTempOut);
    CDeviceLib::GetAnzMesswInt(measurementsOut);
}

int CDeviceLib::GetData()
{
    return 0;
}

// The frame search calls this for each further block and looks at the tables again on 0; a reader
// must override it to bring blocks.
int CDeviceLib::getSortbuffer()
{
    return 0;
}

void CDeviceLib::GetDataDualRaw(QFile *, bool, int *) {}

int CDeviceLib::queryParameter(int slot, const char *command)
{
    unsigned char text[4] = {};
    // Copies at most three characters, so the zero that ends the text for sendText stays.
    std::strncpy(reinterpret_cast<char *>(text), command, sizeof text - 1);
    sendText(slot, text);
    unsigned char reply[sizeof m_reply];
    unsigned long count = sizeof reply;
    if (receiveText(slot, reply, count) == 0)
        std::memcpy(m_reply, reply, size_t(count));
    // Converts a copy: m_reply must stay ASCII, because a failed read converts it again. A reply
    // of "?018" gives 0 * 256 + 1 * 16 + 8 = 24.
    unsigned char digits[sizeof m_reply];
    std::memcpy(digits, m_reply, sizeof digits);
    asctohex(digits, int(sizeof digits));
    return digits[1] * 256 + digits[2] * 16 + digits[3];
}

unsigned char *CDeviceLib::receiveArea()
{
    // Allocated on first use and left alone by allocmem, so the pointer stays valid across
    // initialisations.
    if (m_storage->receive.empty())
        m_storage->receive.assign(kReceiveBytes, 0);
    return m_storage->receive.data();
}

void CDeviceLib::allocmem(int sensors, int modules, int measurementsPerBlock)
{
    Storage &s = *m_storage;
    const size_t n = size_t(std::max(sensors, 0));
    const size_t t = size_t(std::max(modules, 0));
    const size_t c = size_t(std::max(channels, 0));
    // At least one measurement (the frame search needs one), and no more
    // than a block in the receive area can carry, whatever the device said.
    const size_t stride = 4 + c * size_t(std::max(bytesPerValue, 1));
    // With 32 channels of 4 bytes the stride is 132, so 399999 / 132 allows 3030 measurements.
    const size_t fit = std::max<size_t>(1, (kReceiveBytes - 1) / stride);
    const size_t m = std::min<size_t>(std::max(measurementsPerBlock, 1), fit);

    s.sensitivity.assign(n, 0.0f);
    s.dk.assign(n, 0.0f);
    s.tk.assign(n, 0.0f);
    s.offsets.assign(n, 0);
    s.offsetSums.assign(n, 0.0f);
    s.tkal.assign(t, 0);
    s.offsetTemps.assign(t, 0);
    s.offsetModuleTemps.assign(t, 0.0f);
    s.sensPosDir.assign(6 * n, 0.0f);
    s.modulPosDir.assign(6 * t, 0.0f);
    s.blockValues.assign(c * m, 0);
    s.frameValues.assign(c * m, 0);
    s.frameFlags.assign(c * m, 0);
    s.blockTimes.assign(m, 0);

    // assign may have moved the data, so each pointer is fetched again; pointers that GetSensAnst
    // and its siblings returned before this call must not be used any more.
    sensitivity = s.sensitivity.data();
    sensTemp1 = s.dk.data();
    sensTemp2 = s.tk.data();
    sensTemp3 = s.tkal.data();
    offsets = s.offsets.data();
    offsetSums = s.offsetSums.data();
    offsetTemps = s.offsetTemps.data();
    offsetModuleTemps = s.offsetModuleTemps.data();
    sensPosDir = s.sensPosDir.data();
    modulPosDir = s.modulPosDir.data();
    blockValues = s.blockValues.data();
    blockTimes = s.blockTimes.data();
    ownFrame.values = s.frameValues.data();
    ownFrame.flags = s.frameFlags.data();
    ownFrame.count = quint16(c);
    measurements = quint16(m);
    tableSensors = int(n);
    tableModules = int(t);
    tableMeasurements = int(m);
    // Kept as reported: when the count had to be changed above, say from 0 to 1, blockBytes sees
    // the difference and refuses the geometry.
    deviceMeasurements = measurementsPerBlock;
    lastTime = 0;
    s.newer.reset();
    allocated = 1;
}

int CDeviceLib::blockBytes() const
{
    const DataBlock::Geometry g{channels, bytesPerValue, deviceMeasurements};
    // The tables hold every measurement of a block that fits the receive area.
    if (!allocated || !g.isDecodable() || deviceMeasurements != tableMeasurements)
        return 0;
    return int(g.blockSize());
}

bool CDeviceLib::takeBlock(const unsigned char *block, qint64 size)
{
    const int bytes = blockBytes();
    if (bytes == 0 || size != bytes
        || !DataBlock::decode(block, size, {channels, bytesPerValue, tableMeasurements}, blockTimes, blockValues))
        return false;
    // Reached only after decoding succeeded, so a refused block adds no candidates to the frame
    // search.
    m_storage->newer.blockDecoded(tableMeasurements);
    return true;
}

qint32 CDeviceLib::blockValue(int m, int channel) const
{
    if (!allocated || m < 0 || m >= tableMeasurements || channel < 0 || channel >= channels)
        return 0;
    return blockValues[size_t(m) * size_t(channels) + size_t(channel)];
}

qint32 CDeviceLib::frameValue(int channel) const
{
    if (!allocated || channel < 0 || channel >= channels)
        return 0;
    return ownFrame.values[channel];
}

// m is not checked here, so the caller must pass an index inside the block; frame->values needs
// room for channels entries.
void CDeviceLib::copyMeasurement(int m, TADData *frame) const
{
    if (frame->values && channels > 0)
        std::memcpy(frame->values, blockValues + size_t(m) * size_t(channels), size_t(channels) * sizeof(qint32));
}

int CDeviceLib::GetData(TADData *frame)
{
    if (!frame)
        return 0;
    frame->valid = 0;
    frame->count = quint16(channels);
    if (blockBytes() == 0)
        return 0;
    DataBlock::NewerMeasurements &newer = m_storage->newer;
    QElapsedTimer waited;
    waited.start();
    // Measurements left from the last block go out first, so a call may need no read at all.
    int index = newer.take(blockTimes);
    // Both limits are tested before each read, so the last read may run past kSearchMaxMs.
    for (int blocksRead = 0; index < 0; ++blocksRead) {
        // A stopped clock or a failing device: nothing new is delivered,
        // never an older frame or one the read did not bring.
        if (blocksRead >= kSearchMaxBlocks || waited.elapsed() >= kSearchMaxMs || getSortbuffer() != 0)
            return 0;
        index = newer.take(blockTimes);
    }
    lastTime = newer.lastTime();
    copyMeasurement(index, frame);
    frame->time = lastTime;
    frame->valid = 1;
    if (frame->flags && channels > 0)
        std::memset(frame->flags, 1, size_t(channels));
    return 0;
}

int CDeviceLib::ReadRom(int bank, unsigned char *dst, int len)
{
    return readrom1(0, bank, dst, len, 0);
}

float *CDeviceLib::GetSensAnst()
{
    return sensitivity;
}

float *CDeviceLib::GetSensTemp1()
{
    return sensTemp1;
}

float *CDeviceLib::GetSensTemp2()
{
    return sensTemp2;
}

unsigned short *CDeviceLib::GetSensTemp3()
{
    return sensTemp3;
}

void CDeviceLib::swapshort(unsigned char *dst, unsigned char *src)
{
    dst[0] = src[0];
    dst[1] = src[-1];
}

// src is the last of four big-endian bytes: 12 34 56 78 becomes 78 56 34 12, which a little-endian
// host reads as 0x12345678.
void CDeviceLib::swapuint(unsigned char *dst, unsigned char *src)
{
    for (int k = 0; k < 4; ++k)
        dst[k] = src[-k];
}

// Byte 0 is left as it is. Letters must be lower case: 'a' is 0x61, and 0x61 - 0x57 gives 10.
void CDeviceLib::asctohex(unsigned char *data, int len)
{
    for (int i = 1; i < len; ++i)
        data[i] = static_cast<unsigned char>(data[i] >= '0' && data[i] <= '9' ? data[i] - '0' : data[i] - 0x57);
}

// The same for upper-case letters: 'A' is 0x41, and 0x41 - 0x37 gives 10.
void CDeviceLib::AscToHex(unsigned char *data, int len)
{
    for (int i = 1; i < len; ++i)
        data[i] = static_cast<unsigned char>(data[i] >= '0' && data[i] <= '9' ? data[i] - '0' : data[i] - 0x37);
}
