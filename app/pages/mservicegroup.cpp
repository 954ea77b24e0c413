/*
 * Finds the device on a serial port, asks for its version and leads the user through writing a
 * firmware file to it. checkComPort opens a matching port, timeout sends the query, and then
 * either readSerial gets a reply or m_recoveryTimer declares the recovery state. service runs the
 * same search with m_serviceRequest set, which makes the reply open the file choice instead of
 * updating the version. upgrade then hands port location, file contents and tools to the flasher,
 * whose signals end in runFinished or runFailed. While the flasher runs, the port search stands
 * still and readSerial just looks for the hand-over word.
 */
#include "mservicegroup.h"

#include "cfirmwareflasher.h"
#include "cflashtools.h"
#include "cserialportlist.h"
#include "deviceprotocol.h"
#include "firmwarelog.h"
#include "mfirmwaredialog.h"
#include "pagemessage.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSerialPort>
#include <QStandardPaths>

namespace {

// The bridge's replies are at least this long; shorter ones wait for more.
constexpr qint64 minReplySize = 7;

QString chooseFirmwareFile(QWidget *parent)
{
    return QFileDialog::getOpenFileName(parent, MServiceGroup::tr("Select firmware"),
                                        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                                        QStringLiteral("VaVa-Dididi-Firmware (*.wbf)"));
}

} // namespace

MServiceGroup::MServiceGroup(QWidget *parent)
    : QGroupBox(parent)
    , m_serviceLabel(new QLabel(this))
    , m_upgradeButton(new QPushButton(this))
    , m_port(std::make_unique<QSerialPort>())
    , m_ports(std::make_unique<CSerialPortList>())
    , m_flasher(new CFirmwareFlasher(m_port.get(), this))
    , m_chooseFile(chooseFirmwareFile)
{
    // The label shows a version text sent by the device; as plain text, markup characters in it
    // appear as they are.
    m_serviceLabel->setTextFormat(Qt::PlainText);
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_serviceLabel, 0, 0);
    layout->addWidget(m_upgradeButton, 0, 1);

    for (QTimer *timer : {&m_portTimer, &m_recoveryTimer, &m_serviceTimer})
        timer->setSingleShot(true);
    setTimings(m_timings);
    connect(&m_portTimer, &QTimer::timeout, this, &MServiceGroup::timeout);
    connect(&m_recoveryTimer, &QTimer::timeout, this, &MServiceGroup::recoveryTimerTimeout);
    connect(&m_serviceTimer, &QTimer::timeout, this, &MServiceGroup::timeoutCheck);
    connect(m_upgradeButton, &QPushButton::clicked, this, &MServiceGroup::service);
    connect(m_port.get(), &QSerialPort::readyRead, this, &MServiceGroup::readSerial);
    connect(m_flasher, &CFirmwareFlasher::sendFinished, this, &MServiceGroup::runFinished);
    connect(m_flasher, &CFirmwareFlasher::sendFailed, this, &MServiceGroup::runFailed);

    updateLanguage();
    // The group stays out of sight until a reply or the recovery state calls show().
    hide();
}

MServiceGroup::~MServiceGroup()
{
    // The override cursor belongs to the whole application, so a wait cursor still set here would
    // outlive this widget.
    restoreCursor();
}

MFirmwareDialog *MServiceGroup::firmwareDialog() const
{
    return m_dialog;
}

void MServiceGroup::setPortList(std::unique_ptr<CSerialPortList> ports)
{
    m_ports = std::move(ports);
}

void MServiceGroup::setTimings(const TFirmwareTimings &timings)
{
    m_timings = timings;
    m_portTimer.setInterval(timings.portMs);
    m_recoveryTimer.setInterval(timings.recoveryMs);
    m_serviceTimer.setInterval(timings.serviceMs);
    m_flasher->setTimings(timings);
}

void MServiceGroup::setFileChooser(FileChooser chooser)
{
    m_chooseFile = std::move(chooser);
}

void MServiceGroup::updateLanguage()
{
    setTitle(tr("Service") + QLatin1Char(':'));
    m_upgradeButton->setText(tr("Upgrade the firmware"));
    updateServiceLabel();
    if (m_dialog)
        m_dialog->updateLanguage();
}

void MServiceGroup::updateServiceLabel()
{
    // A language switch keeps the recovery state: the upgrade button relies on it.
    m_serviceLabel->setText(m_recovery ? QStringLiteral("VaVa-Dididi (RECOVERY)")
                                       : tr("VaVa-Dididi (v. ") + m_version + QLatin1Char(')'));
}

void MServiceGroup::checkComPort()
{
    if (m_flasher->isRunning())
        return;  // the run owns the port
    const QList<CSerialPortList::Port> ports = m_ports->availablePorts();
    for (const CSerialPortList::Port &candidate : ports) {
        // Both words must occur, in this letter case: "Due Programming Port" passes, "Due Native
        // Port" does not. Ports are tried in list order, and the first that opens ends the search.
        if (!candidate.description.contains(QLatin1String("Due"))
            || !candidate.description.contains(QLatin1String("Programming")))
            continue;
        // Settings of a port still open would not reach the device.
        if (m_port->isOpen())
            m_port->close();
        m_port->setPortName(candidate.location);
        m_port->setBaudRate(QSerialPort::Baud115200);
        m_port->setDataBits(QSerialPort::Data8);
        m_port->setParity(QSerialPort::NoParity);
        m_port->setStopBits(QSerialPort::OneStop);
        if (m_port->open(QIODevice::ReadWrite) && m_port->isWritable()) {
            // Kept for upgrade, which closes the port and gives the flasher this location. It
            // changes on a successful open, so a failed candidate does not replace it.
            m_portLocation = candidate.location;
            m_portTimer.start();
            break;
        }
        qCDebug(lcFirmware) << "Can not open Serial Port.";
        if (m_port->isOpen())
            m_port->close();
    }
    // A plain check hides the group until the device answers or the recovery state begins; during
    // a service request it stays visible while the search runs.
    if (!m_serviceRequest)
        hide();
}

void MServiceGroup::timeout()
{
    m_portTimer.stop();
    // Bytes left from before the query are dropped, so they cannot be taken for part of its reply.
    m_port->readAll();
    m_port->write("KELAver");
    m_port->flush();
    // The wait for a reply starts after the query was written; a reply with "#" stops this timer,
    // otherwise it switches to the recovery state.
    m_recoveryTimer.start();
}

void MServiceGroup::readSerial()
{
    if (m_flasher->isRunning()) {
        // During a run the bridge says nothing but "FlaOK", whatever its length.
        const QByteArray bytes = m_port->readAll();
        // The bytes are already read at this point, so output that arrives outside the waiting
        // phase is dropped and cannot match later.
        if (!m_flasher->waitingForFlaOk())
            return;
        // The word may arrive in pieces: "Fla" in one read and "OK" in the next match once joined.
        // Keeping the last 64 bytes bounds the buffer and still leaves room for a split word.
        m_handOver = (m_handOver + bytes).right(64);
        if (m_handOver.contains("FlaOK")) {
            // Cleared before the flasher is told, so the same "FlaOK" cannot count again at the
            // next read.
            m_handOver.clear();
            m_flasher->flaOk();
        }
        return;
    }
    if (m_port->bytesAvailable() < minReplySize)
        return;
    QByteArray text = DeviceProtocol::untilZero(m_port->readAll());
    if (text.contains('#')) {
        // For a service request one "#" is proof enough that the device is there; the version is
        // not read. The request and its timer are ended before the dialog opens, because its event
        // loop would otherwise let timeoutCheck report a missing device meanwhile.
        if (m_serviceRequest) {
            m_recoveryTimer.stop();
            if (m_port->isOpen())
                m_port->close();
            m_upgradeButton->setEnabled(true);
            m_serviceRequest = false;
            m_serviceTimer.stop();
            show();
            showFirmwareDialog(true);
            return;
        }
        // The end of the reply may have come in since the first read. This takes what is there
        // without waiting for more.
        if (text.count('#') < 2)
            text += DeviceProtocol::untilZero(m_port->readAll());
        // A reply with "#" ends the detection, whole or not: with the port
        // closed a recovery state could not be used.
        m_recoveryTimer.stop();
        if (m_port->isOpen())
            m_port->close();
        if (text.count('#') == 2) {
            // The version is the part between the two signs: "ver#1.4#" gives "1.4".
            m_version = QString::fromUtf8(text).section(QLatin1Char('#'), 1, 1);
            qCDebug(lcFirmware).noquote() << text << "->" << m_version;
            m_recovery = false;
            updateServiceLabel();
            show();
        }
    }
}

void MServiceGroup::recoveryTimerTimeout()
{
    m_recoveryTimer.stop();
    qCDebug(lcFirmware) << "RECOVERY";
    // From now on service skips the search and goes straight to the file choice, until a complete
    // version reply resets the state.
    m_recovery = true;
    updateServiceLabel();
    show();
}

void MServiceGroup::service()
{
    m_upgradeButton->setEnabled(false);
    if (m_recovery) {
        m_upgradeButton->setEnabled(true);
        showFirmwareDialog(true);
        return;
    }
    // Set before checkComPort, which would otherwise hide the group, and before a reply can reach
    // readSerial, which chooses its path by this flag.
    m_serviceRequest = true;
    // Override cursors stack up, so the flag ensures one push for one restoreOverrideCursor.
    if (!m_waitCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_waitCursor = true;
    }
    // Limits the whole search, including the case that no port matches and neither of the other
    // timers starts.
    m_serviceTimer.start();
    checkComPort();
}

void MServiceGroup::timeoutCheck()
{
    // Reached when no reply with "#" stopped the timer. The request is cleared before the message
    // appears, so a retry from there begins anew.
    m_upgradeButton->setEnabled(true);
    m_serviceTimer.stop();
    if (m_port->isOpen())
        m_port->close();
    hide();
    m_serviceRequest = false;
    showFirmwareDialog(false);
}

void MServiceGroup::restoreCursor()
{
    if (m_waitCursor) {
        QApplication::restoreOverrideCursor();
        m_waitCursor = false;
    }
}

void MServiceGroup::showFirmwareDialog(bool found)
{
    // Comes first because the boxes below wait for the user, who should not face a wait cursor.
    // Stopping the recovery timer keeps the label from changing behind them.
    restoreCursor();
    m_recoveryTimer.stop();
    if (!found) {
        QMessageBox box(QMessageBox::Information, tr("Not connected"),
                        tr("The VaVa-Dididi is not connected. \nTry again."),
                        QMessageBox::Retry | QMessageBox::Abort, this);
        box.setDefaultButton(QMessageBox::Retry);
        // Outside the recovery state service just starts the search and returns, so repeated
        // retries do not nest; the result comes later through a timer or readSerial.
        if (box.exec() == QMessageBox::Retry)
            service();
        return;
    }
    const QString path = m_chooseFile(this);
    if (path.isEmpty())
        return;
    m_firmwarePath = path;
    // Parsing comes before the old dialog is deleted, so a cancelled choice or an unreadable file
    // leaves that dialog in place.
    if (!m_container.parseFirmwareFile(m_firmwarePath)) {
        qCDebug(lcFirmware) << "FAIL PARSING FIRMWARE";
        showPageMessage(this, QMessageBox::Information, tr("Error parsing file"),
                        tr("The given file failed to parse."), m_container.errorString());
        return;
    }
    // Deleting the old dialog also drops its connections, so progress reaches the new one alone.
    // With no dialog yet, deleting null does nothing.
    delete m_dialog;
    m_dialog = new MFirmwareDialog(this);
    connect(m_dialog->continueButton(), &QPushButton::clicked, this, &MServiceGroup::upgrade);
    connect(m_dialog->closeButton(), &QPushButton::clicked, this, &MServiceGroup::closeDia);
    connect(m_flasher, &CFirmwareFlasher::sendProgress, m_dialog, &MFirmwareDialog::setProgress);
    connect(m_flasher, &CFirmwareFlasher::sendOfferClose, m_dialog, &MFirmwareDialog::offerClose);
    m_dialog->show();
}

void MServiceGroup::upgrade()
{
    // The port is closed and the timers are stopped before the run: a late m_portTimer would send
    // the version query into it, and a late m_serviceTimer would report a missing device.
    if (m_port->isOpen())
        m_port->close();
    m_portTimer.stop();
    m_serviceTimer.stop();
    m_upgradeButton->setEnabled(false);
    m_dialog->beginRun();
    // The file was parsed when it was chosen, and the dialog may have stood open since, so its
    // presence is checked again.
    if (!QFile::exists(m_firmwarePath)) {
        showPageMessage(this, QMessageBox::Information, tr("Invalid"), tr("Invalid file."));
        m_dialog->closeDialog();
        m_container.clear();
        m_upgradeButton->setEnabled(true);
        return;
    }
    QString tools[2];
    // Both arrays are indexed by CFlashTools::Tool, so the order here has to follow the values of
    // Atmel and Esp. A file with just the Esp part skips the Atmel search and passes an empty path
    // for that tool.
    const bool needed[2] = {m_container.atmelPresent(), m_container.espPresent()};
    for (CFlashTools::Tool tool : {CFlashTools::Atmel, CFlashTools::Esp}) {
        if (!needed[tool])
            continue;
        tools[tool] = CFlashTools::locate(tool);
        // Nothing has been started yet, so a missing tool ends through runFailed with the device
        // untouched by this run.
        if (tools[tool].isEmpty())
            return runFailed(tr("The flashing tool \"%1\" was not found: install it, or set its path as \"%2\" "
                                "in the group \"Firmware\" of \"ConfigFile.ini\".")
                                 .arg(CFlashTools::command(tool), CFlashTools::settingKey(tool)));
    }
    // The remains of an earlier run could otherwise complete a "FlaOK" that this run never
    // received.
    m_handOver.clear();
    // The container goes in by address, so its contents have to stay until the run has ended;
    // runFinished and runFailed clear it as their last step.
    m_flasher->start(&m_container, m_portLocation, tools[CFlashTools::Atmel], tools[CFlashTools::Esp]);
}

void MServiceGroup::closeDia()
{
    // The result of abort is kept because the dialog is closed and the button enabled in either
    // case, while the warning is for a run stopped partway.
    const bool halfDone = m_flasher->abort();
    if (m_dialog)
        m_dialog->closeDialog();
    m_upgradeButton->setEnabled(true);
    if (halfDone)
        showPageMessage(this, QMessageBox::Information, tr("Upgrade stopped"),
                        tr("The upgrade was stopped before it finished: the VaVa-Dididi is not completely "
                           "upgraded. Run the upgrade again."));
}

void MServiceGroup::runFinished()
{
    m_dialog->finishRun(tr("Done."));
    m_upgradeButton->setEnabled(true);
    showPageMessage(this, QMessageBox::Information, tr("Unplug VaVa-Dididi"),
                    tr("Please unplug the VaVa-Dididi now!"));
    m_container.clear();
}

void MServiceGroup::runFailed(const QString &reason)
{
    // Called by the flasher's signal and directly by upgrade, in both cases after beginRun, so the
    // dialog exists and is in its running state.
    m_dialog->failRun(reason);
    m_upgradeButton->setEnabled(true);
    m_container.clear();
}
