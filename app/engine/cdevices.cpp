/*
 * Finds measuring devices, reads their layout counts and keeps the list that the GUI and scan
 * threads share. scanDevices on the root creates the USB entries first and then at most one
 * network entry. Creating an entry lists it at once; getParameters fills its counts afterwards,
 * and a refused network entry is withdrawn again. Listing and ownership are separate: one mutex
 * guards the static list, while the root's owned list decides when entries are destroyed. Library
 * and network calls are made outside that mutex.
 */
#include "cdevices.h"

#include "cnetwork.h"
#include "datablock.h"
#include "enginelog.h"
#include "settingsfiles.h"
#include "sonalib.h"
#include "sonalibguard.h"
#include "tdaqapi.h"

QList<CDevices *> CDevices::deviceList;
qint32 CDevices::deviceCount = 0;
qint32 CDevices::currentDevice = 0;

namespace {
constexpr int kMaxValueLength = 50;
// How often the parameter probe asks for one whole data block.
constexpr int kBlockProbes = 3;
} // namespace

CDevices::CDevices()
    : QObject(nullptr)
{
}

CDevices::CDevices(const QString &entryName, int entryType)
    : QObject(nullptr)
    , type(entryType)
    , name(entryName)
{
    QMutexLocker lock(&registryMutex());
    deviceList.append(this);
    ++deviceCount;
}

CDevices::~CDevices()
{
    qCDebug(lcEngine) << "CDevices detroyed";
    // Each owned entry withdraws itself in its own destructor and takes the registry mutex there.
    // QMutex is not recursive by default, so the mutex must not be held here.
    qDeleteAll(owned);
    withdraw();
    // A network entry closes the connection of the shared client as it goes; a root that keeps the
    // default type UsbDevice skips this.
    if (type == NetworkDevice && network && network->isConnected())
        network->closeConnection();
    if (type == DaqApiDevice && daqApi) {
        // A library without DAQStop counts as a failed call; the null test comes first, so the
        // pointer is not called then.
        daqApi->lastCallFailed = !daqApi->DAQStop || daqApi->DAQStop() != 0;
    }
}

QMutex &CDevices::registryMutex()
{
    static QMutex mutex;
    return mutex;
}

qint32 CDevices::count()
{
    QMutexLocker lock(&registryMutex());
    return deviceCount;
}

qint32 CDevices::selectedIndex()
{
    QMutexLocker lock(&registryMutex());
    return currentDevice;
}

void CDevices::select(qint32 index)
{
    QMutexLocker lock(&registryMutex());
    currentDevice = index;
}

CDevices *CDevices::selected()
{
    QMutexLocker lock(&registryMutex());
    // The selected index is not adjusted when entries are withdrawn. With two entries left and
    // index 2 the result is null instead of an access past the end.
    if (deviceCount <= 0 || currentDevice < 0 || currentDevice >= deviceList.size())
        return nullptr;
    return deviceList.at(currentDevice);
}

void CDevices::clearList()
{
    QMutexLocker lock(&registryMutex());
    deviceList.clear();
    deviceCount = 0;
    currentDevice = 0;
}

QList<CDevices *> CDevices::listed()
{
    QMutexLocker lock(&registryMutex());
    // The copy holds the same pointers: later changes to the list do not disturb a caller's loop,
    // but the entries must still be alive when used.
    return deviceList;
}

CDevices *CDevices::createEntry(const QString &entryName, int entryType)
{
    auto *entry = new CDevices(entryName, entryType);
    owned.append(entry);
    return entry;
}

// Only a listed entry is counted, so an entry taken off the list earlier is
// never subtracted twice.
void CDevices::withdraw()
{
    QMutexLocker lock(&registryMutex());
    if (deviceList.removeAll(this) > 0)
        --deviceCount;
}

void CDevices::scanDevices()
{
    m_refusal.clear();
    if (sonaLib) {
        // The guard is taken for one library call at a time, so the worker's own calls can come in
        // between.
        for (int i = 0; i < SonaLibGuard::call(sonaLib, [](SonaLib &lib) { return lib.getDevNumber(); }); ++i) {
            CDevices *entry = createEntry(SonaLibGuard::call(sonaLib, [i](SonaLib &lib) { return lib.GetDevName(i); }),
                                          UsbDevice);
            entry->sonaLib = sonaLib;
            entry->getParameters();
            select(0);
        }
    }
    if (!useNetwork || !network)
        return;
    // Loaded even when the client is already connected, because probeNetworkDevice copies
    // netConfig into the entry for later reconnects.
    netConfig.loadFromFile(SettingsFiles::network(), QSettings::IniFormat);
    if (network->isConnected()) {
        qCDebug(lcEngine) << "TCP Already Connected";
        probeNetworkDevice();
        return;
    }
    qCDebug(lcEngine) << "TCP Not connected";
    const QString host = netConfig.host();
    const qint32 port = netConfig.port();
    // A port outside the valid range would wrap to some other port.
    if (port > 0 && port <= 0xFFFF && network->connectTo(host, quint16(port)))
        probeNetworkDevice();
    else
        qCDebug(lcEngine) << "TCP Can't connect";
}

void CDevices::probeNetworkDevice()
{
    qCDebug(lcEngine) << "TCP Connected";
    if (!network->isDeviceConnected()) {
        if (network->isConnected())
            network->closeConnection();
        qCDebug(lcEngine) << "TCP Connected but no device found";
        m_refusal = tr("The network bridge answers, but no device is connected to it.");
        return;
    }
    qCDebug(lcEngine) << "TCP Device found";
    CDevices *entry = createEntry(QStringLiteral("Network ") + network->getDeviceName(),
                                  NetworkDevice);
    entry->network = network;
    // The entry keeps where it was reached, to be reached there again.
    entry->netConfig = netConfig;
    // The entry was listed on creation, so a refusal has to take it off again. It is not deleted:
    // it stays in owned until the root goes. Its reason is copied into the root's refusal, where
    // callers of scanDevices look.
    if (!entry->getParameters()) {
        qCDebug(lcEngine) << "-Coudn't get parameters-";
        m_refusal = tr("%1 was refused: %2.").arg(entry->name, entry->refusal());
        entry->withdraw();
        if (network->isConnected())
            network->closeConnection();
        return;
    }
    qCDebug(lcEngine) << "-Got parameters-";
}

bool CDevices::getParameters()
{
    m_refusal.clear();
    switch (type) {
    case UsbDevice:
        if (!sonaLib)
            return false;
        SonaLibGuard::call(sonaLib, [this](SonaLib &lib) { lib.GetAnzSens(&anzSens); });
        SonaLibGuard::call(sonaLib, [this](SonaLib &lib) { lib.GetAnzMessw(&anzMessw); });
        SonaLibGuard::call(sonaLib, [this](SonaLib &lib) { lib.GetChanPerTemp(&chanPerTemp); });
        return true;
    case DaqApiDevice:
        // These counts are fixed, not asked of the device: one sensor, one measurement per block,
        // no temperatures.
        anzSens = 1;
        anzMessw = 1;
        chanPerTemp = 0;
        return true;
    case NetworkDevice: {
        if (!network)
            return false;
        network->getSens(&anzSens);
        network->getMessw(&anzMessw);
        network->getTemp(&chanPerTemp);
        // No sensors per temperature is a device without temperatures, as over USB.
        if (anzSens == 0 || anzMessw == 0) {
            qCDebug(lcEngine) << "Could not get all parameters!!!";
            m_refusal = tr("it reports %1 sensors, %2 measurements per block and %3 sensors per temperature")
                            .arg(anzSens)
                            .arg(anzMessw)
                            .arg(chanPerTemp);
            return false;
        }
        const int perSample = DataBlock::valuesPerSample(anzSens, chanPerTemp);
        // A slow answer can make the exchange ask again, and two blocks then
        // arrive as one reply: the width found from it would be wrong for
        // every later block. A reply that is not exactly one block of the
        // width it gives is asked for again.
        for (int probe = 0; probe < kBlockProbes; ++probe) {
            QByteArray block;
            network->queryBytes(QStringLiteral("b"), block);
            valueLength = quint16(DataBlock::valueLength(block.size(), anzSens, anzMessw, chanPerTemp));
            // A width outside 1 to 50 refuses the device at once; only a reply whose total size
            // does not match is asked for again.
            if (valueLength < 1 || valueLength > kMaxValueLength) {
                m_refusal = tr("its data block of %1 bytes does not fit %2 sensors in %3 measurements")
                                .arg(block.size())
                                .arg(anzSens)
                                .arg(anzMessw);
                return false;
            }
            // The block size is computed back from the width just found and compared with the
            // bytes received. If none of the three replies matches, the last width goes on to the
            // size check below.
            if (DataBlock::Geometry{perSample, valueLength, anzMessw}.blockSize() == block.size())
                break;
        }
        // Counts from the device are bounded before they size the intake's buffers.
        const DataBlock::Geometry g{perSample, valueLength, anzMessw};
        if (!g.isUsable()) {
            qCDebug(lcEngine) << "Data block of" << g.blockSize() << "Bytes is too large";
            m_refusal = tr("its data block of %1 bytes is larger than the %2 bytes a block may have")
                            .arg(g.blockSize())
                            .arg(DataBlock::kMaxBlockBytes);
            return false;
        }
        qCDebug(lcEngine) << "valueLength:" << valueLength;
        // Connected only once the checks have passed, so a refused entry relays no errors.
        // getParameters can run again on the same entry; without UniqueConnection each error would
        // then be relayed twice.
        connect(network.data(), &CNetwork::tcpError, this, &CDevices::networkError,
                Qt::UniqueConnection);
        return true;
    }
    default:
        return false;
    }
}

bool CDevices::isDeviceAvailable()
{
    CDevices *entry = selected();
    if (!entry)
        return false;
    switch (entry->type) {
    case UsbDevice: {
        if (!sonaLib)
            return false;
        // The list index doubles as the library's device index. That holds because a scan of an
        // emptied list adds the USB devices first, in the library's order.
        const int index = selectedIndex();
        return !SonaLibGuard::call(sonaLib, [index](SonaLib &lib) { return lib.GetDevName(index); }).isEmpty();
    }
    case DaqApiDevice:
        if (daqApi && daqApi->IsDeviceConnected) {
            char present = 0;
            daqApi->lastCallFailed = daqApi->IsDeviceConnected(serial, &present) != 0;
        } else if (daqApi) {
            daqApi->lastCallFailed = true;
        }
        return false;
    case NetworkDevice: {
        // The entry's own client is preferred; the one of the object asked serves when the entry
        // has none.
        CNetwork *client = entry->network ? entry->network.data() : network.data();
        return client && client->isAvailable();
    }
    default:
        return false;
    }
}

void CDevices::setHaltDataNetwork(bool stat)
{
    if (count() <= 0)
        return;
    // Going through a copy keeps the registry mutex free while haltData runs.
    const QList<CDevices *> entries = listed();
    for (CDevices *entry : entries) {
        if (entry->type == NetworkDevice && entry->network)
            entry->network->haltData(stat);
    }
}
