/*
 * Gives the program one interface to a reader object that stands for one USB device or for all of
 * them. DriverUseDev or DriverAllUseDev creates the reader and opens the hardware; DriverInitDev
 * then queries the counts, sizes the tables and loads parameters and offsets, and after that the
 * data and table calls go through to the reader. The counts are held here as well as in the
 * reader, so loops over sensors or modules are also limited by the reader's table sizes. Without a
 * reader these calls return zero or null, or do nothing.
 */
#include "sonalib.h"

#include "datablock.h"

#include "offsetfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSharedMemory>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kMaxSimulated = 100; // keys "volra00" .. "volra99"
constexpr unsigned long kReplyCapacity = 20000;
constexpr unsigned long kSerialReplyBytes = 41;
constexpr int kOffsetBlocks = 15;

QString simulatedName(int k)
{
    // Pads to two digits: 7 gives "volra07" and 42 gives "volra42".
    return QStringLiteral("volra") + (QStringLiteral("00") + QString::number(k)).right(2);
}

} // namespace

SonaLib::SonaLib() = default;

// The program releases the reader with DriverUnuseDev; a reader still held
// at destruction is freed here, so that it is never lost.
SonaLib::~SonaLib()
{
    delete reader;
}

void SonaLib::releaseReader()
{
    delete reader;
    reader = nullptr;
}

int SonaLib::getDevNumber()
{
    // Both counts are kept: usbCount decides in GetDevName where the simulated names begin and in
    // DriverAllUseDev how many devices are opened, so this has to be called before them.
    simCount = countsims();
    // Without a device list there are no USB devices, not -1 of them.
    usbCount = std::max(cntDevs(), 0);
    return usbCount + simCount;
}

namespace {
// The native key Qt derives from a segment's key on Unix. Attaching by native
// key takes no system semaphore: a creator that died holding that semaphore
// would otherwise block every device count in every process for good.
QString nativeSegmentKey(const QString &key)
{
    QString result = QStringLiteral("qipc_sharedmemory_");
    // Digits are left out, so "volra07" and "volra42" share the readable part; the hash of the
    // whole key tells them apart.
    for (QChar ch : key) {
        if ((ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) || (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')))
            result += ch;
    }
    result += QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
    return QDir::tempPath() + QLatin1Char('/') + result;
}
} // namespace

int SonaLib::countsims()
{
    QSharedMemory segment;
    int count = 0;
    // Counting ends at the first name that cannot be attached, so simulated devices have to be
    // numbered without gaps: with 00, 01 and 03 present the result is 2. Setting the next key
    // detaches the segment before it.
    while (count < kMaxSimulated) {
        segment.setNativeKey(nativeSegmentKey(simulatedName(count)));
        if (!segment.attach(QSharedMemory::ReadOnly))
            break;
        ++count;
    }
    return count;
}

QString SonaLib::GetDevName(int i)
{
    // USB devices come first: with two of them, index 2 is "volra00".
    if (i < usbCount)
        return getdevname(i);
    return simulatedName(i - usbCount);
}

int SonaLib::DriverUseDev(int i)
{
    deviceIndex = i;
    releaseReader();
    reader = new CKordelLib(0);
    const int result = usedev(i);
    // The reader stays in place when opening fails; this flag is what keeps DriverInitDev from
    // using it.
    opened = result == 0;
    return result;
}

int SonaLib::DriverAllUseDev()
{
    releaseReader();
    reader = new CKordelAllLib(usbCount);
    const int result = usealldev(usbCount);
    opened = result == 0;
    return result;
}

int SonaLib::DriverInitDev(int readParamsArgument)
{
    readParams = readParamsArgument;
    // A device that did not open is never initialised, so never measured.
    if (!reader || !opened)
        return 1;
    reader->getallparameter(&AnzSens, &ChanPerTemp, &AnzMessw);
    // 24 sensors with 3 channels per temperature give 8 modules. Without temperature channels each
    // sensor counts as a module of its own.
    AnzTemp = ChanPerTemp != 0 ? static_cast<unsigned short>(AnzSens / ChanPerTemp) : AnzSens;
    const int channels = DataBlock::valuesPerSample(AnzSens, ChanPerTemp);
    // A frame's value count is 16 bits wide.
    reader->channels = std::min(channels, 0xFFFF);
    // The tables have to be sized before readparameter and the offset file fill them, as both go
    // by the table sizes. The offsets are loaded whatever readParams says.
    reader->allocmem(AnzSens, AnzTemp, AnzMessw);
    if (readParams != 0)
        reader->readparameter();
    OffsetFile::load(reader->offsets, reader->tableSensors, reader->offsetTemps, reader->tableModules);
    return 1;
}

int SonaLib::DriverUnuseDev()
{
    if (!reader)
        return 0;
    releaseReader();
    closedev();
    opened = false;
    return 0;
}

void SonaLib::DriverRelease()
{
    closedev();
}

int SonaLib::ViInitDriver()
{
    return 0;
}

void SonaLib::ViDriverRelease()
{
    DriverRelease();
}

void SonaLib::GetAnzSens(unsigned short *value)
{
    if (value)
        *value = AnzSens;
}

void SonaLib::GetChanPerTemp(unsigned short *value)
{
    if (value)
        *value = ChanPerTemp;
}

void SonaLib::GetAnzMessw(unsigned short *value)
{
    if (value)
        *value = AnzMessw;
}

void SonaLib::GetAnzTemp(unsigned short *value)
{
    if (value)
        *value = ChanPerTemp == 0 ? AnzSens : static_cast<unsigned short>(AnzSens / ChanPerTemp);
}

int SonaLib::GetData(TADData *frame)
{
    // Marked invalid first, so that a caller without a reader does not take old contents for a new
    // frame. The return value is 0 in every case and tells nothing.
    if (frame)
        frame->valid = 0;
    if (reader)
        reader->GetData(frame);
    return 0;
}

int SonaLib::GetRawData()
{
    if (reader)
        reader->GetData(&reader->ownFrame);
    return 0;
}

int SonaLib::ViGetRaw()
{
    return GetRawData();
}

int SonaLib::ViGetRawValue(unsigned int i)
{
    // The bound is checked before the conversion to int, where a large unsigned value could turn
    // negative.
    return reader && i <= 0xFFFF ? reader->frameValue(int(i)) : 0;
}

int SonaLib::ViGetTempValue(unsigned int i)
{
    // The temperature is the last of a module's four values: module 2 has value 11. The bound on i
    // also keeps 4 * i + 3 from wrapping.
    return reader && i <= 0xFFFF ? reader->frameValue(int(4 * i + 3)) : 0;
}

unsigned char *SonaLib::GetDataBuffer()
{
    return reader ? reader->rawBuffer : nullptr;
}

void SonaLib::GetDataDualRaw(QFile *file, bool write, int *copyFlag)
{
    if (reader)
        reader->GetDataDualRaw(file, write, copyFlag);
}

int SonaLib::GetMagnField(TflData *data)
{
    if (!reader || !reader->allocated || !data)
        return 0;
    // A new frame is fetched first, as the field, raw and temperature values below are taken from
    // the reader's frame.
    reader->GetData(&reader->ownFrame);
    const int sensors = std::min<int>(AnzSens, reader->tableSensors);
    const int p = ChanPerTemp;
    data->count = static_cast<quint16>(sensors);
    data->valid = 1;
    for (int i = 0; i < sensors; ++i) {
        if (data->field)
            data->field[i] = reader->CalcField(i, data->tempComp);
        // One temperature follows each p field values, so with p = 3 sensor 5 is value 6. The
        // casts keep the low 16 bits and read them as signed: 40000 becomes -25536.
        if (data->raw)
            data->raw[i] = qint16(quint16(quint32(reader->frameValue(p > 0 ? i + i / p : i)) & 0xFFFF));
    }
    if (data->time)
        *data->time = reader->ownFrame.time;
    // Without temperature channels there are no module temperatures.
    const int modules = p > 0 ? sensors / p : 0;
    // With p = 3 the temperatures are values 3, 7 and 11. The module count is returned even when
    // moduleTemps is null.
    for (int j = 0; j < modules && data->moduleTemps; ++j)
        data->moduleTemps[j] = qint16(quint16(quint32(reader->frameValue(p + j * (p + 1))) & 0xFFFF));
    return modules;
}

float SonaLib::CalcField(int sensor, unsigned char tempComp)
{
    return reader ? reader->CalcField(sensor, tempComp) : 0.0f;
}

float SonaLib::ViCalcField(unsigned int sensor, unsigned char tempComp)
{
    return sensor <= 0xFFFF ? CalcField(int(sensor), tempComp) : 0.0f;
}

void SonaLib::SendText(char *cmd, char *reply, unsigned long *len)
{
    // The value *len has on entry is not used: it is replaced by the capacity of 20000, so reply
    // needs room for that many bytes.
    if (!cmd || !reply || !len)
        return;
    *len = kReplyCapacity;
    sendText(0, reinterpret_cast<unsigned char *>(cmd));
    receiveText(0, reinterpret_cast<unsigned char *>(reply), *len);
}

QString SonaLib::GetSnr()
{
    unsigned char request[] = "l";
    sendText(0, request);
    unsigned char reply[kSerialReplyBytes] = {};
    unsigned long count = kSerialReplyBytes;
    receiveText(0, reply, count);
    // The first byte of the reply is not part of the result, so a single byte means no serial
    // number. The buffer leaves room for 40 characters.
    if (count <= 1)
        return QString();
    return QString::fromLatin1(reinterpret_cast<const char *>(reply) + 1, int(count - 1));
}

int SonaLib::SetSnr(int, QString)
{
    return 1;
}

int SonaLib::ReadRom(int bank, unsigned char *dst, int len)
{
    return readrom1(0, bank, dst, len, 0);
}

int SonaLib::WriteRom(int bank, unsigned char *src, int len)
{
    return writerom1(0, bank, src, len, 0);
}

int SonaLib::ReadUserRom(unsigned char *dst, int len)
{
    // The user area is page set 1 of bank 1, whose page characters start at "5"; ReadRom uses page
    // set 0, with "1" to "4".
    return readrom1(0, 1, dst, len, 1);
}

int SonaLib::WriteUserRom(unsigned char *src, int len)
{
    return writerom1(0, 1, src, len, 1);
}

float *SonaLib::GetSensAnst()
{
    return reader ? reader->GetSensAnst() : nullptr;
}

float *SonaLib::GetSensTemp1()
{
    return reader ? reader->GetSensTemp1() : nullptr;
}

float *SonaLib::GetSensTemp2()
{
    return reader ? reader->GetSensTemp2() : nullptr;
}

unsigned short *SonaLib::GetSensTemp3()
{
    return reader ? reader->GetSensTemp3() : nullptr;
}

qint32 **SonaLib::GetOffset()
{
    // This is the address of the reader's own pointer, so it must not be used once the reader is
    // released or replaced.
    return reader ? &reader->offsets : nullptr;
}

void SonaLib::GetSensPosDir(TSensPosDir *out)
{
    if (!reader || !out || !out->posDir || !reader->allocated)
        return;
    // The caller sets count to the entries posDir has room for, six floats each. The copy stops at
    // the table size, and count is not adjusted.
    const int count = std::min<int>(out->count, reader->tableSensors);
    std::memcpy(out->posDir, reader->sensPosDir, size_t(count) * 6 * sizeof(float));
}

void SonaLib::GetModulPosDir(TSensPosDir *out)
{
    if (!reader || !out || !out->posDir || !reader->allocated)
        return;
    const int count = std::min<int>(out->count, reader->tableModules);
    std::memcpy(out->posDir, reader->modulPosDir, size_t(count) * 6 * sizeof(float));
}

void SonaLib::SetOffset()
{
    if (!reader || !reader->allocated)
        return;
    CDeviceLib &r = *reader;
    const int sensors = std::min<int>(AnzSens, r.tableSensors);
    const int modules = std::min<int>(AnzTemp, r.tableModules);
    const int p = ChanPerTemp;
    // This first block does not enter the mean, which runs over the 15 blocks read in the loop.
    r.GetData();
    std::fill(r.offsetSums, r.offsetSums + sensors, 0.0f);
    for (int block = 0; block < kOffsetBlocks; ++block) {
        QThread::msleep(50);
        r.GetData();
        for (int j = 0; j < sensors; ++j)
            r.offsetSums[j] += float(r.blockValue(0, j + j / 3));
    }
    for (int j = 0; j < modules; ++j)
        r.offsetModuleTemps[j] = float(r.blockValue(0, p + j * (p + 1)));
    // The temperatures above come from the last block alone, while the offsets are means over all
    // 15.
    for (int j = 0; j < sensors; ++j) {
        // The fraction is cut towards zero: a sum of -100 gives -6. The clamp keeps the conversion
        // to 32 bits in range.
        const double mean = std::trunc(double(r.offsetSums[j]) / kOffsetBlocks);
        r.offsets[j] = qint32(std::clamp(mean, -2147483648.0, 2147483647.0));
    }
    for (int j = 0; j < modules; ++j)
        r.offsetTemps[j] = qint32(r.offsetModuleTemps[j]);
    // Saved at once so that a later DriverInitDev can load them. A failed save is not reported,
    // and the new offsets stay in use in memory.
    OffsetFile::save(r.offsets, sensors, r.offsetTemps, modules);
}

void SonaLib::ViSetOff()
{
    SetOffset();
}
