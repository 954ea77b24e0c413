#include "cscan.h"

#include "cdata.h"
#include "cdevices.h"
#include "cnetwork.h"
#include "crossthreadcall.h"
#include "deviceprotocol.h"
#include "datablock.h"
#include "sonalibguard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>

Q_LOGGING_CATEGORY(lcTcpSamples, "orvex.scan.tcpsamples", QtInfoMsg)

namespace {
constexpr qint32 kPositiveOverload = 2147483647;
constexpr qint32 kNegativeOverload = -2147483647 - 1;
// An offset window that sees no newer frame for this long is given up.
constexpr int kOffsetWallLimitMs = 5000;
constexpr int kRomRecordBytes = 252;

bool isTemperature(int j)
{
    return (j + 1) % 4 == 0;
}

qint16 statusOf(qint32 raw)
{
    if (raw == kPositiveOverload)
        return RawDllData::PositiveOverload;
    if (raw == kNegativeOverload)
        return RawDllData::NegativeOverload;
    return RawDllData::Valid;
}
} // namespace

CScan::CScan(QObject *parent, CData *dataStore)
    : QObject(parent)
    , data(dataStore)
{
    // The registry's root crosses threads as a plain pointer.
    qRegisterMetaType<CDevices *>("CDevices*");
    daqApi.load(QCoreApplication::applicationDirPath());
    SonaLibGuard::attach(&sonaLib, &deviceMutex);
}

CScan::~CScan()
{
    SonaLibGuard::detach(&sonaLib);
    setRunning(false);
    QMutexLocker intake(&intakeMutex);
    releaseBuffers();
}

void CScan::setRunning(bool on)
{
    QMutexLocker lock(&runMutex);
    running = on;
}

void CScan::getOffset()
{
}

bool CScan::isRunning()
{
    return running;
}

void CScan::setAverage(int val)
{
    average = val;
}

int CScan::getDevNumber()
{
    QMutexLocker lock(&deviceMutex);
    return sonaLib.getDevNumber();
}

QString CScan::GetDevName(int index)
{
    QMutexLocker lock(&deviceMutex);
    return sonaLib.GetDevName(index);
}

int CScan::DriverUseDev(int index)
{
    QMutexLocker lock(&deviceMutex);
    return sonaLib.DriverUseDev(index);
}

int CScan::DriverInitDev(int readParams)
{
    QMutexLocker lock(&deviceMutex);
    return sonaLib.DriverInitDev(readParams);
}

int CScan::DriverUnuseDev()
{
    QMutexLocker lock(&deviceMutex);
    return sonaLib.DriverUnuseDev();
}

void CScan::startProcess()
{
    {
        // Decided under the run lock, so that a stop either comes first or
        // finds the loop marked active and waits for it.
        QMutexLocker run(&runMutex);
        if (running)
            return;
        running = true;
        CDevices *entry = CDevices::selected();
        if (!entry || entry->type != CDevices::UsbDevice)
            return;
        QMutexLocker loop(&loopMutex);
        loopActive = true;
    }
    getData();
}

void CScan::stopProcess()
{
    setRunning(false);
    if (QThread::currentThread() == thread())
        return;
    QMutexLocker lock(&loopMutex);
    QDeadlineTimer deadline(kStopTimeoutMs);
    while (loopActive) {
        if (!loopLeft.wait(&loopMutex, deadline)) {
            qWarning() << "USB loop did not leave within" << kStopTimeoutMs << "ms";
            break;
        }
    }
}

void CScan::getDevices(CDevices *de)
{
    devices = de;
    if (!de)
        return;
    const QList<CDevices *> entries = CDevices::listed();
    for (CDevices *entry : entries) {
        CNetwork *client = de->network ? de->network.data() : entry->network.data();
        if (entry->type != CDevices::NetworkDevice || !client)
            continue;
        // Unique: a re-listing must not deliver every block twice.
        connect(client, &CNetwork::tcpData, this, &CScan::inputNewData, Qt::UniqueConnection);
        connect(client, &CNetwork::tcpError, this, &CScan::netError, Qt::UniqueConnection);
    }
    qDebug().noquote() << "Devs: " << entries.size();
    for (CDevices *entry : entries)
        qDebug().noquote() << (entry->name.isEmpty() ? QStringLiteral("-") : entry->name);
    emit sendDevices(de);
}

// --- conversion ----------------------------------------------------------

void CScan::convert(const qint32 *raw, int n, RawDllData &out)
{
    const long double div = divisor.load();
    QMutexLocker lock(&data->offsetLock);
    const int known = std::min(n, int(data->offsets.count));
    for (int j = 0; j < n; ++j) {
        out.status[j] = statusOf(raw[j]);
        if (isTemperature(j)) {
            out.values[j] = float(raw[j]);
        } else {
            const long double offset = j < known ? data->offsets.values[j] : 0.0f;
            out.values[j] = float(raw[j] / div - offset);
        }
    }
}

double CScan::offsetValue(qint32 raw, int j) const
{
    return isTemperature(j) ? double(raw) : raw / divisor.load();
}

void CScan::publishOffsets(const std::vector<double> &sums, int count, quint32 time)
{
    RawDllData offsets;
    offsets.resize(int(sums.size()));
    for (size_t j = 0; j < sums.size(); ++j)
        offsets.values[j] = float(sums[j] / count);
    offsets.time = qint32(time);
    data->setOffsets(offsets);
    emit sendOffsetReady();
    offsetDone = true;
}

// --- USB -----------------------------------------------------------------

void CScan::getData()
{
    {
        QMutexLocker lock(&loopMutex);
        loopActive = true;
    }
    const quint16 n = data->blockGeometry.channelsPerSample();
    // The library writes its own channel count of values; never fewer slots.
    quint16 sens = 0, perTemp = 0;
    {
        QMutexLocker lock(&deviceMutex);
        sonaLib.GetAnzSens(&sens);
        sonaLib.GetChanPerTemp(&perTemp);
    }
    const size_t capacity = std::max<size_t>({size_t(n), size_t(DataBlock::valuesPerSample(sens, perTemp)), 1});
    std::vector<qint32> values(capacity, 0);
    std::vector<quint8> flags(capacity, 0);
    TADData frame{};
    frame.count = n;
    frame.values = values.data();
    frame.flags = flags.data();

    while (running) {
        int present = 0;
        {
            QMutexLocker lock(&deviceMutex);
            present = sonaLib.getDevNumber();
        }
        if (present <= 0) {
            emit deviceDisconnected();
            break;
        }
        {
            QMutexLocker lock(&deviceMutex);
            sonaLib.GetData(&frame);
        }
        if (!offsetDone) {
            usbOffsetCapture(frame, n);
            continue;
        }
        RawDllData record;
        record.resize(n);
        convert(frame.values, n, record);
        record.time = qint32(frame.time);
        emit sendAverageData(record);
    }
    QMutexLocker lock(&loopMutex);
    loopActive = false;
    loopLeft.wakeAll();
}

void CScan::usbOffsetCapture(TADData &frame, int n)
{
    const quint32 t0 = frame.time;
    std::vector<double> sums(size_t(n), 0.0);
    for (int j = 0; j < n; ++j)
        sums[size_t(j)] = offsetValue(frame.values[j], j);
    int count = 1;
    QElapsedTimer sinceNewer;
    sinceNewer.start();
    quint32 last = frame.time;
    while (quint32(frame.time - t0) < usbOffsetWindow) {
        // The window ends only by device time: watch the stop flag, the device
        // and the wall clock so that a device that stops cannot hold it open.
        int present = 0;
        {
            QMutexLocker lock(&deviceMutex);
            present = sonaLib.getDevNumber();
        }
        if (!running || present <= 0)
            return;
        if (sinceNewer.elapsed() > kOffsetWallLimitMs) {
            qWarning() << "Offset measurement abandoned: no newer frame";
            offsetDone = true;
            emit sendWarning(tr("The offset measurement was abandoned: the device delivers no new data."));
            return;
        }
        ++count;
        {
            QMutexLocker lock(&deviceMutex);
            sonaLib.GetData(&frame);
        }
        if (frame.time != last) {
            last = frame.time;
            sinceNewer.restart();
        }
        for (int j = 0; j < n; ++j)
            sums[size_t(j)] += offsetValue(frame.values[j], j);
    }
    publishOffsets(sums, count, frame.time);
}

// --- TCP -----------------------------------------------------------------

void CScan::inputNewData(QByteArray block)
{
    QMutexLocker intake(&intakeMutex);
    lastBlock = block;
    if (block.size() != expectedBlockSize) {
        qDebug() << "Data failure - got" << block.size() << "Bytes";
        if (running)
            std::fill(blockTimes.begin(), blockTimes.end(), 0u);
        return;
    }
    if (!running)
        return;
    if (bytesPerValue != 2 && bytesPerValue != 4) {
        if (!widthWarned)
            qDebug() << "Data failure - values of" << bytesPerValue << "Bytes cannot be decoded";
        widthWarned = true;
        return;
    }
    unpackBlock();
    while (takeNextSample()) {
    }
}

void CScan::getSortBuffer()
{
    QMutexLocker intake(&intakeMutex);
    unpackBlock();
}

void CScan::unpackBlock()
{
    const DataBlock::Geometry g{valuesPerSample, bytesPerValue, anzMessw};
    if (blockTimes.size() < size_t(anzMessw) || blockValues.size() < size_t(anzMessw) * valuesPerSample)
        return;
    DataBlock::decode(lastBlock, g, blockTimes.data(), blockValues.data());
}

bool CScan::takeNextSample()
{
    sample.count = valuesPerSample;
    sample.valid = 1;
    const int measurements = std::min<int>(anzMessw, int(blockTimes.size()));
    const int i = DataBlock::nextNewer(blockTimes.data(), measurements, lastTime, sampleTaken);
    if (i < 0)
        return false;
    sampleTaken = true;
    lastTime = blockTimes[size_t(i)];
    std::copy_n(blockValues.begin() + ptrdiff_t(i) * valuesPerSample, valuesPerSample,
                sampleValues.begin());
    std::fill(sampleFlags.begin(), sampleFlags.end(), quint8(1));
    sample.time = lastTime;
    processSample();
    return true;
}

void CScan::processSample()
{
    CDevices *entry = CDevices::selected();
    if (!entry)
        return;
    // n from the selected entry, never beyond the values the sample holds.
    const int n = std::min(DataBlock::valuesPerSample(entry->anzSens, entry->chanPerTemp),
                           int(valuesPerSample));
    if (!running)
        return;
    if (!offsetDone) {
        tcpOffsetCapture(n);
        return;
    }
    RawDllData record;
    record.resize(n + 1);
    record.status[n] = RawDllData::Valid;
    convert(sample.values, n, record);
    qCDebug(lcTcpSamples) << (n > 1 ? record.values[1] : 0.0f);
    for (int i = 0; i < n; ++i) {
        if (record.status[i] != RawDllData::Valid)
            record.status[n] = RawDllData::PositiveOverload;
    }
    long double squares = 0;
    for (int i = 0; i < std::min(n, 3); ++i)
        squares += (long double)record.values[i] * record.values[i];
    record.values[n] = float(std::sqrt(squares));
    record.time = qint32(sample.time);
    emit sendAverageData(record);
}

void CScan::tcpOffsetCapture(int n)
{
    if (tcpOffsetFirst) {
        tcpOffsetStart = sample.time;
        tcpOffsetCount = 1;
        tcpOffsetSums.assign(size_t(n), 0.0);
        for (int j = 0; j < n; ++j)
            tcpOffsetSums[size_t(j)] = offsetValue(sample.values[j], j);
        tcpOffsetFirst = false;
        return;
    }
    if (quint32(sample.time - tcpOffsetStart) < tcpOffsetWindow) {
        ++tcpOffsetCount;
        const int m = std::min(n, int(tcpOffsetSums.size()));
        for (int j = 0; j < m; ++j)
            tcpOffsetSums[size_t(j)] += offsetValue(sample.values[j], j);
        return;
    }
    tcpOffsetFirst = true;
    publishOffsets(tcpOffsetSums, tcpOffsetCount, sample.time);
}

void CScan::netError(QString err)
{
    qDebug() << "TCP ERROR:" << err;
}

// --- geometry and buffers --------------------------------------------------

void CScan::setupBlockGeometry(TBlockGeometry *out)
{
    CDevices *entry = CDevices::selected();
    if (!entry || !out)
        return;
    QMutexLocker intake(&intakeMutex);
    if (entry->type == CDevices::UsbDevice) {
        QMutexLocker lock(&deviceMutex);
        sonaLib.GetAnzSens(&anzSens);
        sonaLib.GetAnzMessw(&anzMessw);
        sonaLib.GetChanPerTemp(&chanPerTemp);
    } else {
        anzSens = entry->anzSens;
        anzMessw = entry->anzMessw;
        chanPerTemp = entry->chanPerTemp;
        bytesPerValue = qint16(entry->valueLength);
    }
    valuesPerSample = quint16(DataBlock::valuesPerSample(anzSens, chanPerTemp));
    const DataBlock::Geometry g{valuesPerSample, bytesPerValue, anzMessw};
    if (g.blockSize() > DataBlock::kMaxBlockBytes) {
        qDebug() << "Data block of" << g.blockSize() << "Bytes is too large";
        expectedBlockSize = 0;
    } else {
        expectedBlockSize = qint32(g.blockSize());
    }
    allocBuffers();
    if (entry->type == CDevices::NetworkDevice && entry->network)
        entry->network->setBlockSize(expectedBlockSize);

    out->measurementsPerBlock = anzMessw;
    out->fixedWord2 = 5;
    out->fixedWord3 = 1;
    out->fieldChannels = anzSens;
    out->temperatureChannels = quint16(valuesPerSample - anzSens);
    data->setChannelCount(valuesPerSample);
    data->channelCount = valuesPerSample;
    data->channelsPerTemperature = chanPerTemp;
}

void CScan::allocBuffers()
{
    releaseBuffers();
    // Zero-filled: a value that was never decoded is 0, not whatever memory held.
    blockValues.assign(size_t(valuesPerSample) * anzMessw, 0);
    blockTimes.assign(anzMessw, 0u);
    sampleValues.assign(valuesPerSample, 0);
    sampleFlags.assign(valuesPerSample, 0);
    sample.values = sampleValues.data();
    sample.flags = sampleFlags.data();
    sample.count = valuesPerSample;
    lastTime = 0;
    sampleTaken = false;
    widthWarned = false;
}

void CScan::releaseBuffers()
{
    std::vector<qint32>().swap(blockValues);
    std::vector<quint32>().swap(blockTimes);
    std::vector<qint32>().swap(sampleValues);
    std::vector<quint8>().swap(sampleFlags);
    sample.values = nullptr;
    sample.flags = nullptr;
}

void CScan::freeBuffers()
{
    QMutexLocker intake(&intakeMutex);
    releaseBuffers();
    lastTime = 0;
    sampleTaken = false;
    bytesPerValue = 0;
}

// --- device commands -----------------------------------------------------

CScan::Reply CScan::exchange(const QString &text)
{
    Reply reply;
    CDevices *entry = CDevices::selected();
    if (!entry)
        return reply;
    reply.type = entry->type;
    const QByteArray command = text.toLatin1();
    if (command.size() > DeviceProtocol::kMaxCommandBytes) {
        emit sendWarning(tr("The command is too long (%1 characters).").arg(command.size()));
        return reply;
    }
    if (entry->type == CDevices::UsbDevice) {
        // A plain copy: no character of the text has a meaning of its own.
        std::vector<char> commandBuffer(size_t(command.size()) + 1, '\0');
        std::memcpy(commandBuffer.data(), command.constData(), size_t(command.size()));
        std::vector<char> replyBuffer(size_t(DeviceProtocol::kMaxReplyBytes) + 1, '\0');
        unsigned long length = 0;
        {
            QMutexLocker lock(&deviceMutex);
            sonaLib.SendText(commandBuffer.data(), replyBuffer.data(), &length);
        }
        length = std::min<unsigned long>(length, DeviceProtocol::kMaxReplyBytes);
        reply.bytes = QByteArray(replyBuffer.data(), int(length));
        reply.sent = true;
    } else if (entry->type == CDevices::NetworkDevice && entry->network) {
        QPointer<CNetwork> client = entry->network;
        QString answer;
        const bool done = callInThreadOf(
            client.data(), [client, text] { return client ? client->query(text) : QString(); },
            answer, kNetworkCallTimeoutMs);
        if (!done)
            qDebug() << "TCP command" << text << "got no answer in time";
        reply.bytes = answer.toLatin1().left(DeviceProtocol::kMaxReplyBytes);
        reply.sent = true;
    }
    return reply;
}

void CScan::sendText(QString text, bool withEmit)
{
    const Reply reply = exchange(text);
    if (!reply.sent || !withEmit)
        return;
    emit sendDeveloperResponse(QString::fromLatin1(DeviceProtocol::untilZero(reply.bytes)),
                               DeviceProtocol::replyDump(reply.bytes));
}

void CScan::sendText(QString text)
{
    sendText(text, true);
}

void CScan::sendV1Commands(unsigned int v)
{
    const QString value = QString::fromLatin1(DeviceProtocol::rateText(v));
    sendText(QStringLiteral("v10") + value, true);
    sendText(QStringLiteral("v11") + value, true);
    sendText(QStringLiteral("v12") + value, true);
}

QString CScan::getFirmwareVersion()
{
    const Reply reply = exchange(QStringLiteral("s"));
    if (!reply.sent)
        return QString();
    if (reply.type == CDevices::UsbDevice)
        return QString::fromUtf8(DeviceProtocol::untilZero(reply.bytes));
    return QString::fromLatin1(reply.bytes);
}

int CScan::getMeasurementFrequency()
{
    const Reply reply = exchange(QStringLiteral("d0"));
    if (!reply.sent)
        return 2;
    QString rest;
    bool ok = false;
    const int value = DeviceProtocol::parseQueryReply(QString::fromLatin1(reply.bytes),
                                                      QStringLiteral("d0"), 2, &rest, &ok);
    qDebug() << reply.bytes.size() << "orig:" << rest << "convert:" << ok
             << "MeasurementFrequency: " << value;
    return value;
}

int CScan::getMeasurementRange()
{
    const Reply reply = exchange(QStringLiteral("x0"));
    if (!reply.sent)
        return 1;
    const QString text = reply.type == CDevices::UsbDevice
        ? QString::fromUtf8(DeviceProtocol::untilZero(reply.bytes))
        : QString::fromLatin1(reply.bytes);
    QString rest;
    bool ok = false;
    const int value = DeviceProtocol::parseQueryReply(text, QStringLiteral("x0"), 1, &rest, &ok);
    qDebug() << reply.bytes.size() << "orig:" << rest << "MeasurementRange: " << value;
    return value;
}

void CScan::setDataConfig(MDataSettingsStruct cfg)
{
    dataConfig = cfg;
    sendText(QString::fromLatin1(DeviceProtocol::setRateCommand(cfg.frequencyMs)), false);
    sendText(QString::fromLatin1(DeviceProtocol::setRangeCommand(cfg.MeasurementRange)), true);
    const double old = divisor.load();
    if (!(cfg.measurementUnit == old)) {
        divisor = cfg.measurementUnit;
        rescaleOffsets(old, cfg.measurementUnit);
        data->setUnitValue(cfg.measurementUnit);
        emit sendUnitChanged();
    }
}

// Offsets are kept in the unit of the values they are subtracted from: field
// offsets follow a unit change, temperature offsets stay raw.
void CScan::rescaleOffsets(double oldDivisor, double newDivisor)
{
    if (!std::isfinite(oldDivisor) || !std::isfinite(newDivisor) || oldDivisor == 0.0 || newDivisor == 0.0)
        return;
    const double factor = oldDivisor / newDivisor;
    QMutexLocker lock(&data->offsetLock);
    for (int j = 0; j < data->offsets.count; ++j) {
        if (!isTemperature(j))
            data->offsets.values[j] = float(data->offsets.values[j] * factor);
    }
}

void CScan::startOffset()
{
    offsetDone = false;
}

// --- module ROM ----------------------------------------------------------

void CScan::readAllSlavesRom()
{
    static_assert(sizeof(TSlaveRom) == kRomRecordBytes, "a module ROM record is 252 bytes");
    TSlaveRom record;
    int result = 0;
    {
        QMutexLocker lock(&deviceMutex);
        result = sonaLib.ReadRom(1, reinterpret_cast<unsigned char *>(&record), kRomRecordBytes);
    }
    if (result != 0) {
        emit sendWarning(tr("Reading the module ROM failed (module 1, error %1).").arg(result));
        return;
    }
    // The count comes from the device: never beyond the records kept.
    data->setModuleCount(record.moduleCountField);
    data->setModuleRom(0, record);
    const int count = data->getModuleCount();
    for (int bank = 2; bank <= count; ++bank) {
        {
            QMutexLocker lock(&deviceMutex);
            result = sonaLib.ReadRom(bank, reinterpret_cast<unsigned char *>(&record), kRomRecordBytes);
        }
        if (result != 0) {
            emit sendWarning(tr("Reading the module ROM failed (module %1, error %2).").arg(bank).arg(result));
            return;
        }
        data->setModuleRom(bank - 1, record);
    }
    emit updateSensorData();
}

void CScan::writeAllSlavesRom()
{
    const int count = data->getModuleCount();
    for (int bank = 1; bank <= count; ++bank) {
        TSlaveRom copy;
        if (!data->getModuleRom(bank - 1, copy))
            break;
        int result = 0;
        {
            QMutexLocker lock(&deviceMutex);
            result = sonaLib.WriteRom(bank, reinterpret_cast<unsigned char *>(&copy), kRomRecordBytes);
        }
        if (result != 0)
            emit sendWarning(tr("Writing the module ROM failed (module %1, error %2).").arg(bank).arg(result));
    }
}
