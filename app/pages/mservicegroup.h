#pragma once

#include "cfirmwarecontainer.h"
#include "tfirmwaretimings.h"

#include <QGroupBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class CFirmwareFlasher;
class CSerialPortList;
class MFirmwareDialog;
class QLabel;
class QPushButton;
class QSerialPort;

// The settings page's "Service" group: finds the WiFi bridge on a serial
// port, shows its firmware version, and leads through the firmware choice
// into the upgrade dialog and its flashing run. Hidden until the bridge
// answers or the recovery time has run out.
class MServiceGroup : public QGroupBox
{
    Q_OBJECT

public:
    using FileChooser = std::function<QString(QWidget *parent)>;

    explicit MServiceGroup(QWidget *parent = nullptr);
    ~MServiceGroup() override;

    // Seams for tests: the candidate ports, the intervals, the file choice.
    void setPortList(std::unique_ptr<CSerialPortList> ports);
    void setTimings(const TFirmwareTimings &timings);
    void setFileChooser(FileChooser chooser);

    QString versionText() const { return m_version; }
    bool inRecovery() const { return m_recovery; }
    QLabel *serviceLabel() const { return m_serviceLabel; }
    QPushButton *upgradeButton() const { return m_upgradeButton; }
    MFirmwareDialog *firmwareDialog() const;
    QSerialPort *serialPort() const { return m_port.get(); }

public slots:
    // Looks for the bridge again; the main window runs it each time it shows
    // the settings page.
    void checkComPort();
    void updateLanguage();

private:
    void service();
    void readSerial();
    void timeout();
    void timeoutCheck();
    void recoveryTimerTimeout();
    void showFirmwareDialog(bool found);
    void upgrade();
    void closeDia();
    void runFinished();
    void runFailed(const QString &reason);
    void updateServiceLabel();
    void restoreCursor();

    QLabel *m_serviceLabel;
    QPushButton *m_upgradeButton;
    std::unique_ptr<QSerialPort> m_port;
    std::unique_ptr<CSerialPortList> m_ports;
    CFirmwareFlasher *m_flasher;
    QPointer<MFirmwareDialog> m_dialog;
    CFirmwareContainer m_container;
    FileChooser m_chooseFile;
    TFirmwareTimings m_timings;
    QTimer m_portTimer;
    QTimer m_recoveryTimer;
    QTimer m_serviceTimer;
    QString m_version;
    QString m_firmwarePath;
    QString m_portLocation;
    QByteArray m_handOver;  // bridge output while the run waits for "FlaOK"
    bool m_serviceRequest = false;
    bool m_recovery = false;
    bool m_waitCursor = false;
};
