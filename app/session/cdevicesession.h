#pragma once

#include "mdatasettingsstruct.h"

#include <QObject>
#include <QString>
#include <QThread>

class CData;
class CDeviceMonitor;
class CDevices;
class CNetwork;
class CScan;
class CScanGate;

// The device session between the window and the engine. It owns the device
// registry, the TCP client, the acquisition worker with its scan thread and
// the start gate; the window asks it to list, use, start, pause, stop and
// release, and never needs to know how a device is reached.
//
// It is also the one owner of the data settings in force (the data period,
// the range and the unit): every change goes through setDataSettings or a
// device taken into use, is written to "dataConfig.ini" by the session alone
// and announced by dataSettingsChanged (and unitChanged when the unit moved),
// which every view follows.
//
// GUI thread only; the worker runs in the scan thread it owns.
class CDeviceSession : public QObject
{
    Q_OBJECT
public:
    enum class UseResult {
        Taken,       // in use and prepared
        NoDevice,    // nothing listed, or a kind nothing takes into use: nothing changed
        InUse,       // another program holds it, also on the second try
        Gone,        // no longer there; list the devices again
        NotSelected, // beyond the devices present but not gone
    };
    Q_ENUM(UseResult)
    enum class StartResult {
        Started,        // a new measurement
        Resumed,        // a paused measurement goes on
        NoDevice,       // no device in use: nothing is measured
        AlreadyRunning, // nothing changed
    };
    Q_ENUM(StartResult)
    // What a fault concerns, so that the window can tell them apart.
    enum class Fault { Device, Settings, Recording };
    Q_ENUM(Fault)

    CDeviceSession(CData *data, bool networkEnabled, QObject *parent = nullptr);
    // Shuts down if that has not happened yet.
    ~CDeviceSession() override;

    CScan *worker() const { return scan; }
    // The registry's root, as the top bar and the views are handed it.
    CDevices *registry() const { return root; }
    QThread *thread() { return &scanThread; }

    // Moves the worker and the gate to the scan thread and starts it; the
    // window connects the worker's signals first.
    void startThread();
    // Ends a measurement and the use of the device without asking, closes the
    // network connections, empties the list and stops the scan thread (the
    // worker goes with it). Nothing is listed, used or measured afterwards.
    void shutdown();

    // Lists the devices again; the worker hands the list on (sendDevices).
    void listDevices();

    // Takes listed entry index into use: opens it, sets up the block geometry,
    // reads the firmware version and adopts the device's own data rate and
    // range with the unit mT.
    UseResult use(int index);
    // Ends the measurement, the recording and the use of the device; false
    // when no device was in use.
    bool release();
    bool inUse() const;
    // The index the device was last taken into use with.
    int usedIndex() const { return usedDeviceIndex; }
    // The firmware version read when the device was taken into use.
    QString firmwareVersion() const { return version; }

    StartResult start();
    // The measurement stays, the worker stops; start resumes it.
    void pause();
    // Ends the measurement and its recording; the offsets start from zero.
    // False when neither was running.
    bool stop();
    bool isRunning() const;

    MDataSettingsStruct dataSettings() const { return settings; }
    // The unit the values are in ("mT", "µT", "G").
    QString unitText() const;

public slots:
    // New data settings: sent to the device, put in force and stored.
    void setDataSettings(MDataSettingsStruct cfg);

signals:
    void dataSettingsChanged(MDataSettingsStruct settings);
    // The values come in another unit from now on.
    void unitChanged();
    // A USB device went away during a measurement.
    void deviceLost();
    // Something the operator must hear of; the session opens no dialog.
    void fault(QString text, CDeviceSession::Fault kind);
    // What the device in use does, to follow its name ("not answering since
    // 10:42:05"); empty when all is well.
    void deviceState(QString state);
    // Whether the values shown wait for a new sample.
    void stale(bool on);
    // Queued into the scan thread through the gate.
    void startRequested();

private:
    // The listed entry's TCP client when it is a networked one, else null.
    static CNetwork *dataClient(const CDevices *entry);
    UseResult open(CDevices *entry, int index);
    void prepare(CDevices *entry);
    // Puts the record in force, through the device's own commands or, for
    // what the device already has, the unit alone, and stores it.
    void put(MDataSettingsStruct cfg, bool toDevice);
    void setStreaming(bool on);
    void closeConnections();

    CData *data;
    CScan *scan;
    CScanGate *gate;
    // Tells the faults of the device in use and asks a lost networked one
    // for again; told what is taken into use and measured.
    CDeviceMonitor *monitor;
    CNetwork *network = nullptr;
    CDevices *root;
    QThread scanThread;
    bool threadStarted = false;
    bool shutDown = false;
    CDevices *usedEntry = nullptr;
    int usedDeviceIndex = 0;
    QString version;
    MDataSettingsStruct settings;
};
