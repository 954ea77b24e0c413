#pragma once

#include "mnetworkconfigstruct.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

class CNetwork;
class SonaLib;
struct TDaqApi;

// One entry of the device list, and through its static members the device
// registry itself. The root object (not listed) finds the devices: every USB
// device of the library facade, then, with networking enabled, one device on
// the network behind the shared TCP client. The root owns the entries it
// creates; emptying the list or withdrawing an entry does not destroy it.
//
// Threads: the list is built in the GUI thread and read by the scan thread;
// the list, its count and the selected index are reached only through the
// static accessors, each under the registry's lock. Calls into the USB facade
// go through its guard, so that they never overlap the worker's.
class CDevices : public QObject
{
    Q_OBJECT
public:
    enum Type { UsbDevice = 0, DaqApiDevice = 1, NetworkDevice = 2 };

    CDevices();
    CDevices(const QString &name, int type);
    ~CDevices() override;

    TDaqApi *daqApi = nullptr;
    qint32 serial = -1;
    QPointer<CNetwork> network;
    SonaLib *sonaLib = nullptr;
    bool useNetwork = false;
    qint32 type = UsbDevice;
    MNetworkConfigStruct netConfig;
    QString name;
    quint16 anzSens = 0;
    quint16 anzMessw = 0;
    quint16 chanPerTemp = 0;
    quint16 valueLength = 0;

    // The number of listed entries.
    static qint32 count();
    // The index of the selected entry, and choosing another one.
    static qint32 selectedIndex();
    static void select(qint32 index);
    // The selected entry, or null when the list is empty or the index is off.
    static CDevices *selected();
    // Empties the list (count and selection 0); the entries live on.
    static void clearList();
    // A copy of the list, for going through it while another thread may list.
    static QList<CDevices *> listed();

    void scanDevices();
    bool getParameters();
    bool isDeviceAvailable();
    // Why the last scanDevices did not list the networked device it reached
    // (on the root), or why getParameters refused (on an entry); empty when
    // nothing was refused.
    QString refusal() const { return m_refusal; }

public slots:
    void setHaltDataNetwork(bool stat);

signals:
    int networkError(QString err);

private:
    static QMutex &registryMutex();

    static QList<CDevices *> deviceList;
    static qint32 deviceCount;
    static qint32 currentDevice;

    void probeNetworkDevice();
    void withdraw();
    CDevices *createEntry(const QString &name, int type);

    QList<CDevices *> owned;
    QString m_refusal;
};
