/*
 * Takes one listed device into use, runs its measurement and keeps the data settings in force.
 * use() selects an entry, open() claims the device, and prepare() reads its rate and range and
 * sets data->deviceInitialised, which start() requires. After startThread the scanner and its gate
 * live in a worker thread: a start reaches the gate as a queued signal, while pause() closes it by
 * a direct call. Problems are reported through fault(). shutdown() stops everything and ends the
 * thread before the destructor deletes the root entry and the network client.
 */
#include "cdevicesession.h"

#include "cdata.h"
#include "cdevicemonitor.h"
#include "cdevices.h"
#include "cnetwork.h"
#include "cscan.h"
#include "cscangate.h"
#include "inifilestatus.h"
#include "sessionlog.h"
#include "settingsfiles.h"

#include <QCoreApplication>

namespace {
// The library lists its first simulated device under this name when no real
// one is left, so an entry of that name beyond the devices present is gone.
const QString kSimulatedDeviceName = QStringLiteral("volra00");
// The library's answer for a device another program holds.
constexpr int kDeviceBusy = 2;
} // namespace

CDeviceSession::CDeviceSession(CData *dataStore, bool networkEnabled, QObject *parent)
    : QObject(parent)
    , data(dataStore)
    , scan(new CScan(nullptr, dataStore))
    , gate(new CScanGate(scan))
    , monitor(new CDeviceMonitor(scan, this))
    , root(new CDevices)
{
    // A fault may be queued to a receiver in another thread.
    qRegisterMetaType<CDeviceSession::Fault>("CDeviceSession::Fault");
    if (networkEnabled)
        network = new CNetwork;
    root->useNetwork = networkEnabled;
    root->network = network;
    // These point to members of the scanner, so root must not use them once the scanner is
    // deleted.
    root->daqApi = &scan->daqApi;
    root->sonaLib = &scan->sonaLib;

    connect(this, &CDeviceSession::startRequested, gate, &CScanGate::startProcess);
    connect(scan, &CScan::deviceDisconnected, this, &CDeviceSession::deviceLost);
    // With this session as context the lambda runs in the session's thread, even when the worker
    // emits the warning.
    connect(scan, &CScan::sendWarning, this, [this](const QString &text) { emit fault(text, Fault::Device); });
    connect(monitor, &CDeviceMonitor::notice, this, [this](const QString &text) { emit fault(text, Fault::Device); });
    connect(monitor, &CDeviceMonitor::deviceState, this, &CDeviceSession::deviceState);
    connect(monitor, &CDeviceMonitor::stale, this, &CDeviceSession::stale);
    // The deletion takes place in the worker thread as it ends. A thread that never started emits
    // no finished signal, so shutdown() deletes both objects itself in that case.
    connect(&scanThread, &QThread::finished, scan, &QObject::deleteLater);
    connect(&scanThread, &QThread::finished, gate, &QObject::deleteLater);
}

CDeviceSession::~CDeviceSession()
{
    shutdown();
    // The entries close their own connections; the client goes after them.
    delete root;
    delete network;
}

void CDeviceSession::startThread()
{
    // Both objects move before the thread starts, and the move has to be made from the thread they
    // currently belong to.
    scan->moveToThread(&scanThread);
    gate->moveToThread(&scanThread);
    scanThread.start(QThread::InheritPriority);
    threadStarted = true;
}

void CDeviceSession::shutdown()
{
    // The destructor calls this again after an explicit shutdown; the second call must not touch
    // the deleted scanner.
    if (shutDown)
        return;
    shutDown = true;
    if (inUse())
        release();
    else
        stop();
    // Switched off for the listed network clients before their connections close, so that a late
    // reply does not ask for another block.
    for (CDevices *entry : CDevices::listed())
        if (CNetwork *client = dataClient(entry))
            client->streaming = false;
    // Has to precede clearList, because the clients are found through the list.
    closeConnections();
    CDevices::clearList();
    if (threadStarted) {
        scanThread.quit();
        // The worker may be waiting for a reply that this thread delivers;
        // it is deleted as its thread ends.
        while (!scanThread.wait(10))
            QCoreApplication::sendPostedEvents();
    } else {
        delete gate;
        delete scan;
    }
    // isRunning() checks for this null and answers false after the shutdown.
    gate = nullptr;
    scan = nullptr;
}

// --- devices -----------------------------------------------------------------

CNetwork *CDeviceSession::dataClient(const CDevices *entry)
{
    // Null stands for "no network client" throughout, so callers can pass any entry, even null.
    if (!entry || entry->type != CDevices::NetworkDevice)
        return nullptr;
    return entry->network.data();
}

void CDeviceSession::closeConnections()
{
    for (CDevices *entry : CDevices::listed()) {
        CNetwork *client = dataClient(entry);
        if (client && client->isConnected())
            client->closeConnection();
    }
}

void CDeviceSession::listDevices()
{
    closeConnections();
    CDevices::clearList();
    root->scanDevices();
    scan->getDevices(root);
    if (!root->refusal().isEmpty())
        emit fault(root->refusal(), Fault::Device);
}

CDeviceSession::UseResult CDeviceSession::use(int index)
{
    usedDeviceIndex = index;
    // An index without an entry leaves nothing selected, which the null check below turns into
    // NoDevice.
    CDevices::select(index);
    CDevices *entry = CDevices::selected();
    if (!entry)
        return UseResult::NoDevice;
    const UseResult result = open(entry, index);
    // Only a claimed device is prepared; after a refusal the settings in force stay as they were.
    if (result == UseResult::Taken)
        prepare(entry);
    return result;
}

CDeviceSession::UseResult CDeviceSession::open(CDevices *entry, int index)
{
    switch (entry->type) {
    case CDevices::UsbDevice: {
        // The list can be longer than the devices now present. With two present, index 2 is Gone
        // if its name is empty, blank or the simulated one, and NotSelected if the library still
        // reports another name.
        if (index >= scan->getDevNumber()) {
            const QString name = scan->GetDevName(index);
            if (name.isEmpty() || name == QLatin1String(" ") || name == kSimulatedDeviceName)
                return UseResult::Gone;
            return UseResult::NotSelected;
        }
        // A busy answer is tried once more, and only a second one counts as InUse. Other non-zero
        // results release the device again before it is reported as Gone.
        int result = scan->DriverUseDev(index);
        if (result == kDeviceBusy)
            result = scan->DriverUseDev(index);
        if (result == kDeviceBusy)
            return UseResult::InUse;
        if (result != 0) {
            qCWarning(lcSession) << "Taking USB device" << index << "into use failed with" << result;
            scan->DriverUnuseDev();
            return UseResult::Gone;
        }
        return UseResult::Taken;
    }
    case CDevices::DaqApiDevice:
    case CDevices::NetworkDevice:
        return root->isDeviceAvailable() ? UseResult::Taken : UseResult::Gone;
    default:
        return UseResult::NoDevice;
    }
}

void CDeviceSession::prepare(CDevices *entry)
{
    if (entry->type == CDevices::UsbDevice)
        scan->DriverInitDev(CDevices::selectedIndex());
    // Stays closed until start() opens it; start() takes an open gate as a measurement already
    // running.
    gate->close();
    scan->setupBlockGeometry(&data->blockGeometry);
    usedEntry = entry;
    data->deviceInitialised = true;
    version = scan->getFirmwareVersion();

    // The device keeps the rate and range it has; the values come in mT.
    MDataSettingsStruct cfg;
    cfg.frequencyMs = scan->getMeasurementFrequency();
    cfg.MeasurementRange = scan->getMeasurementRange();
    cfg.measurementUnit = MDataSettingsStruct().measurementUnit;
    cfg.measurementSamplingRate = 0;
    qCDebug(lcSession) << "MS:" << cfg.frequencyMs;
    // The values were just read from the device, so they are not sent back to it. They are still
    // stored and announced like settings made by the operator.
    put(cfg, false);
    monitor->watch(entry);
}

bool CDeviceSession::release()
{
    monitor->forget();
    stop();
    // Read before the flag is cleared, so the result tells whether there was a device to release.
    const bool wasInUse = inUse();
    data->deviceInitialised = false;
    if (usedEntry && usedEntry->type == CDevices::UsbDevice) {
        if (const int result = scan->DriverUnuseDev(); result != 0)
            qCWarning(lcSession) << "Releasing USB device" << usedDeviceIndex << "gave" << result;
    } else if (dataClient(usedEntry)) {
        scan->freeBuffers();
    }
    usedEntry = nullptr;
    return wasInUse;
}

bool CDeviceSession::inUse() const
{
    return data->deviceInitialised;
}

// --- measurement -------------------------------------------------------------

void CDeviceSession::setStreaming(bool on)
{
    CNetwork *client = dataClient(usedEntry);
    if (!client)
        return;
    client->streaming = on;
    // Each reply asks for the next block from here on.
    if (on)
        client->getNewData();
}

CDeviceSession::StartResult CDeviceSession::start()
{
    if (!inUse())
        return StartResult::NoDevice;
    // The worker sets its flag only once the queued start reaches it.
    if (gate->isOpen() || scan->isRunning())
        return StartResult::AlreadyRunning;
    // pause() leaves this flag set and stop() clears it, so a start after a pause is Resumed and
    // one after a stop is Started.
    const bool resumed = data->measurementRunning;
    data->measurementRunning = true;
    // Opened before the signal is queued, so a second start() is refused even while the worker has
    // not yet begun.
    gate->open();
    emit startRequested();
    setStreaming(true);
    monitor->measuring(true, settings.frequencyMs);
    return resumed ? StartResult::Resumed : StartResult::Started;
}

void CDeviceSession::pause()
{
    // No new data request while the gate delivers what is pending.
    setStreaming(false);
    gate->close();
    monitor->measuring(false);
}

bool CDeviceSession::stop()
{
    // Taken before both are reset; a recording alone also counts as running.
    const bool wasRunning = data->measurementRunning || data->saving;
    data->measurementRunning = false;
    data->StopScan();
    pause();
    // One zero per channel clears the offsets, so the next measurement begins without them.
    RawDllData zeros;
    zeros.resize(data->blockGeometry.channelsPerSample());
    data->setOffsets(zeros);
    return wasRunning;
}

bool CDeviceSession::isRunning() const
{
    return scan && scan->isRunning();
}

// --- data settings -----------------------------------------------------------

QString CDeviceSession::unitText() const
{
    return data->unitMap.value(settings.measurementUnit);
}

void CDeviceSession::setDataSettings(MDataSettingsStruct cfg)
{
    put(cfg, true);
}

void CDeviceSession::put(MDataSettingsStruct cfg, bool toDevice)
{
    // Replaced before the comparison, so that unitMoved refers to the divisor that is applied.
    // Going from 1000 to 100 while saving ends the recording first, and only then does the scanner
    // get the new divisor.
    cfg.measurementUnit = MDataSettingsStruct::usableUnit(cfg.measurementUnit);
    const bool unitMoved = cfg.measurementUnit != settings.measurementUnit;
    // A recording holds one unit, the one its header names.
    if (unitMoved && data->saving) {
        data->StopScan();
        emit fault(tr("The recording was ended because the unit changed to %1.")
                       .arg(data->unitMap.value(cfg.measurementUnit)),
                   Fault::Recording);
    }
    if (toDevice)
        scan->setDataConfig(cfg);
    else
        scan->setUnitDivisor(cfg.measurementUnit);
    // In force even if the file cannot be written; that failure is only reported.
    settings = cfg;
    if (!settings.saveToFile(SettingsFiles::data(), QSettings::IniFormat))
        emit fault(tr("\"dataConfig.ini\" could not be written: %1.").arg(IniFileStatus::writeProblem(SettingsFiles::data())),
                   Fault::Settings);
    // Comes after the assignment, so a receiver that calls unitText() gets the new unit.
    // dataSettingsChanged follows in any case, even when nothing differs.
    if (unitMoved)
        emit unitChanged();
    emit dataSettingsChanged(settings);
}
