/*
 * Runs the measurement of the selected device and passes its samples on. For a USB device
 * startProcess enters getData, which pulls frames until the running flag drops; for a networked
 * device the client's signal calls inputNewData, which drains the TCP intake block by block. Both
 * paths end in emitSample, or in the offset capture while one is pending. setupBlockGeometry sizes
 * the buffers the TCP path unpacks into, so it has to run before blocks can be used. runMutex
 * orders start against stop, loopMutex guards the mark of an active USB loop, deviceMutex the USB
 * library and intakeMutex the intake.
 */
#include "cscan.h"

#include "cdata.h"
#include "cdevicecommands.h"
#include "cdevices.h"
#include "cmoduleromtransfer.h"
#include "cnetwork.h"
#include "datablock.h"
#include "deviceprotocol.h"
#include "enginelog.h"
#include "sonalibguard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <vector>

namespace {
// Pause of the loop after a call that delivered no frame, so that a device
// without frames does not spin the scan thread.
constexpr unsigned long kNoFrameWaitMs = 20;
// Frames closer than this come from a fast device: their samples wait for
// the next few and go in one batch.
constexpr qint64 kFastFrameMs = 2;
} // namespace

// offsetCapture is built from converter, and usbSource from sonaLib and deviceMutex. Members are
// constructed in the order of their declaration, so these three must stay declared before their
// users in the header.
CScan::CScan(QObject *parent, CData *dataStore)
    : QObject(parent)
    , data(dataStore)
    , converter(dataStore)
    , offsetCapture(converter)
    , usbSource(sonaLib, deviceMutex)
{
    // The registry's root crosses threads as a plain pointer.
    qRegisterMetaType<CDevices *>("CDevices*");
    batchTimer.setSingleShot(true);
    batchTimer.setInterval(CSampleDelivery::kMaxBatchMs);
    // The timer serves the TCP path, where nothing runs between two blocks: inputNewData starts it
    // with what is left of kMaxBatchMs since the batch's first sample. While getData runs it
    // occupies the thread, and the loop flushes by itself.
    connect(&batchTimer, &QTimer::timeout, this, &CScan::flushBatch);
    daqApi.load(QCoreApplication::applicationDirPath());
    SonaLibGuard::attach(&sonaLib, &deviceMutex);
}

CScan::~CScan()
{
    // The guard was given pointers to sonaLib and deviceMutex, so it is detached while both still
    // exist.
    SonaLibGuard::detach(&sonaLib);
    setRunning(false);
    QMutexLocker lock(&intakeMutex);
    intake.release();
}

void CScan::setRunning(bool on)
{
    // The flag is atomic and is read without this lock. The lock is for startProcess, which tests
    // the flag, sets it and marks the loop active as one step.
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

template <class F>
bool CScan::withSelectedSource(F &&f)
{
    // f runs before this returns, and the TCP source lives only for that call, so f must not keep
    // the reference. When the result is false f was not called and the caller's defaults stand.
    CDevices *entry = CDevices::selected();
    if (!entry)
        return false;
    if (entry->type == CDevices::UsbDevice) {
        f(static_cast<CAcquisitionSource &>(usbSource));
        return true;
    }
    if (entry->type == CDevices::NetworkDevice) {
        CTcpSource source(*entry, intake);
        f(static_cast<CAcquisitionSource &>(source));
        return true;
    }
    return false;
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
        // For a networked device the flag is all that is needed: its blocks arrive by signal, and
        // inputNewData takes them while running is set.
        if (!entry || entry->type != CDevices::UsbDevice)
            return;
        // loopMutex is taken inside runMutex here. stopProcess has released runMutex before it
        // takes loopMutex, so the two cannot wait for each other.
        QMutexLocker loop(&loopMutex);
        loopActive = true;
    }
    // Called with both locks released, as a stop needs runMutex to clear the flag while the loop
    // runs.
    getData();
}

void CScan::stopProcess()
{
    setRunning(false);
    // In the worker's own thread a wait would block the very loop that has to leave, so only the
    // flag is cleared.
    if (QThread::currentThread() == thread())
        return;
    QMutexLocker lock(&loopMutex);
    QDeadlineTimer deadline(kStopTimeoutMs);
    // The wait releases loopMutex, which getData needs to clear the mark. The condition is tested
    // again after each wake-up, and one deadline covers all rounds, so they add up to no more than
    // kStopTimeoutMs.
    while (loopActive) {
        if (!loopLeft.wait(&loopMutex, deadline)) {
            qCWarning(lcEngine) << "USB loop did not leave within" << kStopTimeoutMs << "ms";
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
        // The client of de goes before the entry's own. With one set there, several network
        // entries lead to the same client, and the unique connection keeps it connected once.
        CNetwork *client = de->network ? de->network.data() : entry->network.data();
        if (entry->type != CDevices::NetworkDevice || !client)
            continue;
        // Unique: a re-listing must not deliver every block twice.
        connect(client, &CNetwork::tcpData, this, &CScan::inputNewData, Qt::UniqueConnection);
        connect(client, &CNetwork::tcpError, this, &CScan::netError, Qt::UniqueConnection);
    }
    qCDebug(lcEngine).noquote() << "Devs: " << entries.size();
    for (CDevices *entry : entries)
        qCDebug(lcEngine).noquote() << (entry->name.isEmpty() ? QStringLiteral("-") : entry->name);
    emit sendDevices(de);
}

// --- offsets ---------------------------------------------------------------

void CScan::startOffset()
{
    // Both sample paths ask offsetCapture.pending() before they convert, so a pending capture gets
    // the samples that would otherwise be emitted.
    offsetCapture.request();
}

void CScan::publishOffsets()
{
    // the samples before the offsets reach the views before the notice
    flushBatch();
    data->setOffsets(offsetCapture.takeResult());
    emit sendOffsetReady();
}

void CScan::emitSample(RawDllData &record, bool moreFollow)
{
    // Comes before the append, which moves the contents out of the record. Callers must not read
    // the record after emitSample.
    emit sendAverageData(record);
    if (batch.isEmpty()) {
        batch.reserve(CSampleDelivery::kMaxBatch);
        batchAge.start();
    }
    batch.append(std::move(record));
    // Without more to follow even a single sample goes at once. Otherwise the count or the age of
    // the batch decides, but the age is looked at only when a sample arrives; a pause is covered
    // by flushBatch in the USB loop and by batchTimer on the TCP path.
    if (!moreFollow || batch.size() >= CSampleDelivery::kMaxBatch
        || batchAge.elapsed() >= CSampleDelivery::kMaxBatchMs)
        flushBatch();
}

void CScan::flushBatch()
{
    // Stopped first, so that no timeout is left over from a batch already handed over to cut the
    // next one short.
    batchTimer.stop();
    if (batch.isEmpty())
        return;
    emit sendAverageBatch(batch);
    batch.clear();
}

void CScan::captureUsbOffsets(TADData &frame, int n)
{
    // Only a captured result is published. An abandoned capture is told to the operator, since no
    // sendOffsetReady will follow; a stop was asked for and stays silent.
    switch (offsetCapture.captureUsb(usbSource, frame, n, running)) {
    case COffsetCapture::Outcome::Captured:
        publishOffsets();
        break;
    case COffsetCapture::Outcome::Abandoned:
        qCWarning(lcEngine) << "Offset measurement abandoned: no newer frame";
        emit sendWarning(tr("The offset measurement was abandoned: the device delivers no new data."));
        break;
    case COffsetCapture::Outcome::Stopped:
        break;
    }
}

// --- USB -----------------------------------------------------------------

void CScan::getData()
{
    {
        // startProcess has set the mark already, but getData is a slot and can also be entered
        // without it.
        QMutexLocker lock(&loopMutex);
        loopActive = true;
    }
    const quint16 n = data->blockGeometry.channelsPerSample();
    // The library writes its own channel count of values; never fewer slots.
    const size_t capacity = std::max<size_t>({size_t(n), size_t(usbSource.frameCapacity()), 1});
    // With 12 channels in the layout and room for 16 in a library frame there are 16 slots; if
    // both are 0, one slot remains and data() still points to storage.
    std::vector<qint32> values(capacity, 0);
    std::vector<quint8> flags(capacity, 0);
    // The frame borrows the two vectors. Resizing them inside the loop would leave its pointers
    // dangling.
    TADData frame{};
    frame.count = n;
    frame.values = values.data();
    frame.flags = flags.data();

    bool staleReported = false;
    QElapsedTimer sinceFrame;
    while (running) {
        if (!usbSource.present()) {
            emit deviceDisconnected();
            break;
        }
        if (!usbSource.nextSample(frame)) {
            // No sample comes now to trigger the age limit, so whatever is waiting goes out before
            // the pause.
            flushBatch();
            // A device that was not opened, reports no measurements or whose
            // clock stopped: nothing is delivered, and that is said once.
            if (!staleReported)
                qCWarning(lcEngine) << "USB device delivers no new measurements";
            staleReported = true;
            usbStalled = true;
            QThread::msleep(kNoFrameWaitMs);
            continue;
        }
        // Arms the warning again, so that a later stall is logged once more.
        staleReported = false;
        usbStalled = false;
        if (offsetCapture.pending()) {
            captureUsbOffsets(frame, n);
            continue;
        }
        RawDllData record;
        record.resize(n);
        converter.convert(frame.values, n, record);
        record.time = qint32(frame.time);
        // The gap is measured on the host's clock since the last converted frame, not from the
        // frame's own time. After 1 ms the sample waits for more, after 2 ms it goes at once; the
        // first frame has no predecessor and goes at once too.
        const bool fast = sinceFrame.isValid() && sinceFrame.elapsed() < kFastFrameMs;
        sinceFrame.start();
        emitSample(record, fast);
    }
    // The rest of the batch goes out before the mark is cleared, so a stopProcess that saw the
    // loop leave knows that its samples have been emitted.
    flushBatch();
    usbStalled = false;
    QMutexLocker lock(&loopMutex);
    loopActive = false;
    loopLeft.wakeAll();
}

// --- TCP -----------------------------------------------------------------

void CScan::inputNewData(QByteArray block)
{
    // Held until the method returns, also while samples and offsets are emitted. A directly
    // connected receiver must therefore not call setupBlockGeometry or freeBuffers, which lock the
    // same non-recursive mutex.
    QMutexLocker lock(&intakeMutex);
    switch (intake.take(block, running)) {
    case CTcpIntake::Block::WrongSize:
        qCDebug(lcEngine) << "Data failure - got" << block.size() << "Bytes";
        return;
    case CTcpIntake::Block::Undecodable:
        // Logged once per geometry, not per block; setupBlockGeometry resets the flag.
        if (!widthWarned)
            qCDebug(lcEngine) << "Data failure - values of" << intake.valueWidth() << "Bytes cannot be decoded";
        widthWarned = true;
        return;
    case CTcpIntake::Block::Kept:
        return;
    case CTcpIntake::Block::Taken:
        break;
    }
    CDevices *entry = CDevices::selected();
    if (!entry) {
        // Without a device the samples are dropped, but taken all the same.
        while (intake.nextSample()) {
        }
        return;
    }
    CTcpSource source(*entry, intake);
    TADData sample;
    while (source.nextSample(sample))
        processSample(sample, *entry);
    // The samples of a few blocks go together: a fast device's blocks come
    // every few milliseconds, and each batch wakes the GUI thread.
    if (!batch.isEmpty() && !batchTimer.isActive())
        batchTimer.start(qMax<qint64>(0, CSampleDelivery::kMaxBatchMs - batchAge.elapsed()));
}

void CScan::getSortBuffer()
{
    QMutexLocker lock(&intakeMutex);
    // Only decodes the block at hand; samples are taken from it when inputNewData next drains the
    // intake.
    intake.unpackLast();
}

void CScan::processSample(const TADData &sample, const CDevices &entry)
{
    // n from the selected entry, never beyond the values the sample holds.
    const int n = std::min(DataBlock::valuesPerSample(entry.anzSens, entry.chanPerTemp), int(valuesPerSample));
    // A stop in the middle of a block takes effect here: the remaining samples are taken from the
    // intake but not emitted.
    if (!running)
        return;
    if (offsetCapture.pending()) {
        // The sample that completes the measurement belongs to the offsets and is not emitted
        // itself.
        if (offsetCapture.addTcpSample(sample, n))
            publishOffsets();
        return;
    }
    RawDllData record;
    converter.convertWithMagnitude(sample.values, n, record);
    qCDebug(lcSamples) << (n > 1 ? record.values[1] : 0.0f);
    record.time = qint32(sample.time);
    // The end of the block is not known here, so more is always announced, and the batch limits or
    // the timer decide.
    emitSample(record, true);
}

void CScan::netError(QString err)
{
    qCDebug(lcEngine) << "TCP ERROR:" << err;
}

// --- geometry and buffers --------------------------------------------------

void CScan::setupBlockGeometry(TBlockGeometry *out)
{
    CDevices *entry = CDevices::selected();
    // Without a device or a target nothing changes, and the intake keeps its former geometry.
    if (!entry || !out)
        return;
    QMutexLocker lock(&intakeMutex);
    const SourceGeometry g = entry->type == CDevices::UsbDevice ? usbSource.geometry()
                                                                : CTcpSource(*entry, intake).geometry();
    anzSens = g.anzSens;
    anzMessw = g.anzMessw;
    chanPerTemp = g.chanPerTemp;
    valuesPerSample = quint16(DataBlock::valuesPerSample(anzSens, chanPerTemp));
    // Sets the expected block size that the client is given below, so it has to come first.
    intake.setGeometry(valuesPerSample, g.bytesPerValue, anzMessw);
    widthWarned = false;
    if (entry->type == CDevices::NetworkDevice && entry->network)
        entry->network->setBlockSize(intake.expectedBlockSize());

    out->measurementsPerBlock = anzMessw;
    out->fixedWord2 = 5;
    out->fixedWord3 = 1;
    out->fieldChannels = anzSens;
    // What remains of a sample after the field channels: 15 values with 12 field channels leave 3.
    out->temperatureChannels = quint16(valuesPerSample - anzSens);
    data->setChannelLayout(valuesPerSample, chanPerTemp);
}

void CScan::freeBuffers()
{
    QMutexLocker lock(&intakeMutex);
    intake.release();
}

void CScan::restartTcpIntake()
{
    QMutexLocker lock(&intakeMutex);
    intake.forgetLastSample();
}

// --- device commands -----------------------------------------------------

CommandReply CScan::exchange(const QString &text)
{
    CommandReply reply;
    // Without a source the reply stays as constructed and no warning is raised.
    withSelectedSource([&](CAcquisitionSource &source) {
        QString refusal;
        reply = CDeviceCommands(source).exchange(text, &refusal);
        if (!refusal.isEmpty())
            emit sendWarning(refusal);
    });
    return reply;
}

void CScan::sendText(QString text, bool withEmit)
{
    const CommandReply reply = exchange(text);
    // withEmit false silences only the response; a refusal has already gone out as a warning from
    // exchange.
    if (!reply.sent || !withEmit)
        return;
    emit sendDeveloperResponse(CDeviceCommands::replyText(reply), CDeviceCommands::replyDump(reply));
}

void CScan::sendText(QString text)
{
    sendText(text, true);
}

void CScan::sendV1Commands(unsigned int v)
{
    // The same value text goes out under three prefixes, each in an exchange of its own with its
    // own response.
    const QString value = QString::fromLatin1(DeviceProtocol::rateText(v));
    sendText(QStringLiteral("v10") + value, true);
    sendText(QStringLiteral("v11") + value, true);
    sendText(QStringLiteral("v12") + value, true);
}

QString CScan::getFirmwareVersion()
{
    QString version;
    withSelectedSource([&](CAcquisitionSource &source) { version = CDeviceCommands(source).firmwareVersion(); });
    return version;
}

int CScan::getMeasurementFrequency()
{
    // The result when no source is selected.
    int rate = 2;
    withSelectedSource([&](CAcquisitionSource &source) { rate = CDeviceCommands(source).measurementFrequency(); });
    return rate;
}

int CScan::getMeasurementRange()
{
    int range = 1;
    withSelectedSource([&](CAcquisitionSource &source) { range = CDeviceCommands(source).measurementRange(); });
    return range;
}

void CScan::setDataConfig(MDataSettingsStruct cfg)
{
    dataConfig = cfg;
    sendText(QString::fromLatin1(DeviceProtocol::setRateCommand(cfg.frequencyMs)), false);
    sendText(QString::fromLatin1(DeviceProtocol::setRangeCommand(cfg.MeasurementRange)), true);
    // Replaces the unit just stored from cfg by the usable one.
    setUnitDivisor(cfg.measurementUnit);
}

void CScan::setUnitDivisor(double divisor)
{
    divisor = MDataSettingsStruct::usableUnit(divisor);
    dataConfig.measurementUnit = divisor;
    // dataConfig takes the divisor in either case; the data store and the receivers hear of it
    // only when the converter returns true.
    if (converter.setDivisor(divisor)) {
        data->setUnitValue(divisor);
        emit sendUnitChanged();
    }
}

// --- module ROM ----------------------------------------------------------

void CScan::readAllSlavesRom()
{
    // Goes to the USB source directly, without asking which device is selected.
    const QString failure = CModuleRomTransfer(usbSource, data).readAll();
    if (!failure.isEmpty()) {
        emit sendWarning(failure);
        return;
    }
    emit updateSensorData();
}

void CScan::writeAllSlavesRom()
{
    // Each failure becomes a warning of its own; success is not signalled.
    const QStringList failures = CModuleRomTransfer(usbSource, data).writeAll();
    for (const QString &failure : failures)
        emit sendWarning(failure);
}
