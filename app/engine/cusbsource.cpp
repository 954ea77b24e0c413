/*
 * Forwards each request to one SonaLib object while holding a mutex that the creator owns. Each
 * method locks for itself and lets go on return, and none calls another under the lock, so two
 * calls in a row are not one atomic step. A caller sizes its frame with frameCapacity() before
 * nextSample() fills it.
 */
#include "cusbsource.h"

#include "cdevices.h"
#include "datablock.h"
#include "deviceprotocol.h"
#include "sonalib.h"

#include <QMutexLocker>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
constexpr int kRomRecordBytes = 252;
} // namespace

CUsbSource::CUsbSource(SonaLib &facade, QMutex &lock)
    : lib(facade)
    , deviceLock(lock)
{
}

bool CUsbSource::present()
{
    QMutexLocker lock(&deviceLock);
    return lib.getDevNumber() > 0;
}

int CUsbSource::frameCapacity()
{
    // Both counts start at 0, so a getter that writes nothing counts as no sensors.
    quint16 sens = 0, perTemp = 0;
    QMutexLocker lock(&deviceLock);
    lib.GetAnzSens(&sens);
    lib.GetChanPerTemp(&perTemp);
    return DataBlock::valuesPerSample(sens, perTemp);
}

SourceGeometry CUsbSource::geometry()
{
    SourceGeometry g;
    QMutexLocker lock(&deviceLock);
    lib.GetAnzSens(&g.anzSens);
    lib.GetAnzMessw(&g.anzMessw);
    lib.GetChanPerTemp(&g.chanPerTemp);
    return g;
}

bool CUsbSource::nextSample(TADData &sample)
{
    QMutexLocker lock(&deviceLock);
    lib.GetData(&sample);
    return sample.valid != 0;
}

int CUsbSource::readRom(int bank, TSlaveRom &record)
{
    // The record crosses as raw bytes, so padding or a new field must stop the build.
    static_assert(sizeof(TSlaveRom) == kRomRecordBytes, "a module ROM record is 252 bytes");
    QMutexLocker lock(&deviceLock);
    return lib.ReadRom(bank, reinterpret_cast<unsigned char *>(&record), kRomRecordBytes);
}

int CUsbSource::writeRom(int bank, const TSlaveRom &record)
{
    // The library takes a writable buffer; it gets a copy.
    TSlaveRom copy = record;
    QMutexLocker lock(&deviceLock);
    return lib.WriteRom(bank, reinterpret_cast<unsigned char *>(&copy), kRomRecordBytes);
}

CommandReply CUsbSource::command(const QString &text)
{
    // A plain copy: no character of the text has a meaning of its own.
    const QByteArray bytes = text.toLatin1();
    // The extra zero ends the text: "x12" takes four bytes.
    std::vector<char> commandBuffer(size_t(bytes.size()) + 1, '\0');
    std::memcpy(commandBuffer.data(), bytes.constData(), size_t(bytes.size()));
    std::vector<char> replyBuffer(size_t(DeviceProtocol::kMaxReplyBytes) + 1, '\0');
    unsigned long length = 0;
    {
        QMutexLocker lock(&deviceLock);
        lib.SendText(commandBuffer.data(), replyBuffer.data(), &length);
    }
    // Keeps the copy below inside replyBuffer: a reported 25000 becomes 20000.
    length = std::min<unsigned long>(length, DeviceProtocol::kMaxReplyBytes);
    CommandReply reply;
    reply.type = CDevices::UsbDevice;
    reply.bytes = QByteArray(replyBuffer.data(), int(length));
    reply.sent = true;
    return reply;
}
