/*
 * Drives one firmware upgrade as a state machine, stepped by timers, the running tool's output and
 * flaOk(). With an Atmel image the path is touch, probe, Atmel flash and then, if ESP images
 * exist, the ESP hand-over and flash; without one, start() begins at the hand-over. Tool output
 * passes through updateProgress() and handleOutputLine() to handleLine(), which counts steps,
 * while processFinished() decides what follows. All stages share one port and one process, and
 * success, failure and abort all go through stopAll().
 */
#include "cfirmwareflasher.h"

#include "cfirmwarecontainer.h"
#include "firmwarelog.h"

#include <QSerialPort>

namespace {

// A tool's output without a line end this long is no progress line.
constexpr int maxPendingOutput = 64 * 1024;
// Limits the blocking wait in endProcess() after a kill, so a process that does not go away cannot
// hold the thread for ever.
constexpr int processEndWaitMs = 3000;

} // namespace

CFirmwareFlasher::CFirmwareFlasher(QSerialPort *port, QObject *parent)
    : QObject(parent)
    , m_port(port)
{
    for (QTimer *timer : {&m_bootTimer, &m_espTimer, &m_finishTimer})
        timer->setSingleShot(true);
    connect(&m_bootTimer, &QTimer::timeout, this, &CFirmwareFlasher::bootTimerTimeout);
    connect(&m_espTimer, &QTimer::timeout, this, &CFirmwareFlasher::startBootModeESP);
    connect(&m_finishTimer, &QTimer::timeout, this, &CFirmwareFlasher::toolFinishTimeout);
}

CFirmwareFlasher::~CFirmwareFlasher()
{
    // The process is a child of this object and would otherwise be destroyed only after the
    // members its slots use.
    endProcess();
}

void CFirmwareFlasher::start(const CFirmwareContainer *container, const QString &portLocation,
                             const QString &atmelTool, const QString &espTool)
{
    stopAll();
    m_container = container;
    m_portLocation = portLocation;
    m_atmelTool = atmelTool;
    m_espTool = espTool;
    m_active = true;
    m_flashStarted = false;
    m_bootStage = 0;
    m_espStage = 0;
    m_espTries = 0;
    m_atmelPass = 0;
    m_espDone = 0;
    m_step = 1;
    m_stepTotal = 0;
    if (container->atmelPresent()) {
        m_flashPhase = 0;
        startBootMode();
    } else {
        m_flashPhase = 1;
        startBootModeESP();
    }
}

bool CFirmwareFlasher::abort()
{
    // Read before stopAll(), which clears m_active. Once a run has ended, abort() returns false
    // even though m_flashStarted is still set.
    const bool halfDone = m_active && m_flashStarted;
    stopAll();
    return halfDone;
}

void CFirmwareFlasher::stopAll()
{
    m_bootTimer.stop();
    m_espTimer.stop();
    m_finishTimer.stop();
    endProcess();
    if (m_port->isOpen())
        m_port->close();
    m_active = false;
    m_bootStage = 0;
    m_espStage = 0;
}

void CFirmwareFlasher::startBootMode()
{
    // Opening and closing the port at 1200 baud starts the boot loader; a
    // port still open is closed first so the new speed really applies.
    if (m_port->isOpen())
        m_port->close();
    m_port->setPortName(m_portLocation);
    m_port->setBaudRate(QSerialPort::Baud1200);
    m_bootStage = 0;
    if (!m_port->open(QIODevice::ReadWrite))
        qCWarning(lcFirmware).noquote() << "1200-baud touch: port not opened:" << m_port->errorString();
    m_bootTimer.start(m_timings.bootTouchMs);
}

// Stage 0 ends the touch by closing the port and lets the board settle, stage 1 launches the first
// probe and stage 2 repeats it every probeRepeatMs. The repeats have no count limit: they last
// until handleLine() sees the chip, the tool fails to start or the run is aborted.
void CFirmwareFlasher::bootTimerTimeout()
{
    m_bootTimer.stop();
    switch (m_bootStage) {
    case 0:
        if (m_port->isOpen())
            m_port->close();
        m_bootStage = 1;
        m_bootTimer.start(m_timings.bootSettleMs);
        break;
    case 1:
        startProcess(Run::Probe, m_atmelTool, {QStringLiteral("-i")});
        m_bootStage = 2;
        m_bootTimer.start(m_timings.probeRepeatMs);
        break;
    default:
        emit sendOfferClose(true);
        startProcess(Run::Probe, m_atmelTool, {QStringLiteral("-i")});
        m_bootTimer.start(m_timings.probeRepeatMs);
        break;
    }
}

// Stage 0 opens the port at 115200 baud, stage 1 repeats the request until flaOk() is called and
// stage 2 starts the flash. A port that does not open leaves the stage at 0, so the timer tries
// again after espMs.
void CFirmwareFlasher::startBootModeESP()
{
    m_espTimer.stop();
    switch (m_espStage) {
    case 0: {
        if (m_port->isOpen())
            m_port->close();
        m_port->setPortName(m_portLocation);
        m_port->setBaudRate(QSerialPort::Baud115200);
        const bool opened = m_port->open(QIODevice::ReadWrite);
        qCDebug(lcFirmware).noquote() << "Port:" << (opened ? "true" : "false");
        // After the Atmel flash the bridge restarts and its port may take a
        // while to come back: keep trying.
        if (opened)
            m_espStage = 1;
        else
            emit sendOfferClose(true);
        m_espTimer.start(m_timings.espMs);
        break;
    }
    case 1:
        if (++m_espTries > 1)
            emit sendOfferClose(true);
        m_port->write("KELAFla");
        m_port->flush();
        m_espTimer.start(m_timings.espMs);
        break;
    default:
        m_espStage = 0;
        timerTimeout();
        break;
    }
}

void CFirmwareFlasher::flaOk()
{
    if (!waitingForFlaOk())
        return;
    m_espTimer.stop();
    qCDebug(lcFirmware) << "ESP flashing started";
    emit sendOfferClose(false);
    // Stage 2 takes the default branch of startBootModeESP(). The phase must be set before that
    // call: after an Atmel flash it is still 0, and timerTimeout() would flash the Atmel image
    // again.
    m_espStage = 2;
    m_flashPhase = 1;
    startBootModeESP();
}

void CFirmwareFlasher::timerTimeout()
{
    // The Atmel tool reaches 100% twice, for writing and for verifying, so its image adds one
    // step: a file count of 5 with an Atmel image gives 6 steps.
    m_stepTotal = m_container->fileCount() + (m_container->atmelPresent() ? 1 : 0);
    if (m_port->isOpen())
        m_port->close();
    m_flashStarted = true;
    if (m_flashPhase == 0) {
        startProcess(Run::AtmelFlash, m_atmelTool,
                     {QStringLiteral("-e"), QStringLiteral("-w"), QStringLiteral("-v"), QStringLiteral("-b"),
                      m_container->atmelFile(), QStringLiteral("-R")});
        return;
    }
    QStringList arguments {QStringLiteral("-fs4M"), QStringLiteral("-ff40M"), QStringLiteral("-fmQIO"),
                           QStringLiteral("-p") + m_portLocation, QStringLiteral("-b115200")};
    // The address is joined to "-a" and the file follows as the next argument, so each pair must
    // stay together: 0x1000 gives "-a0x1000", then the file.
    for (const CFirmwareContainer::EspImage &image : m_container->espImages())
        arguments << QStringLiteral("-a") + image.address << image.file;
    arguments << QStringLiteral("-ow");
    startProcess(Run::EspFlash, m_espTool, arguments);
}

void CFirmwareFlasher::startProcess(Run run, const QString &program, const QStringList &arguments)
{
    // This resets m_running to None, so the new value has to be set after it. Pending output and
    // the final mark are cleared too, or they would count for the new tool.
    endProcess();
    m_pending.clear();
    m_finalReached = false;
    m_running = run;
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setWorkingDirectory(m_container->workPath());
    connect(m_process, &QProcess::readyReadStandardOutput, this, &CFirmwareFlasher::updateProgress);
    connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &CFirmwareFlasher::processFinished);
    connect(m_process, &QProcess::errorOccurred, this, &CFirmwareFlasher::processError);
    qCInfo(lcFirmware).noquote() << "Starting" << program << arguments.join(QLatin1Char(' '));
    m_process->start(program, arguments, QIODevice::ReadWrite);
}

void CFirmwareFlasher::endProcess()
{
    m_running = Run::None;
    if (!m_process)
        return;
    // Disconnected first: an ended tool is no longer part of the run.
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(processEndWaitMs);
    }
    // Deleted later because this may run inside a signal of that very process. The old object also
    // stays allocated meanwhile, so a new process cannot get its address and the pointer
    // comparisons in updateProgress() and processFinished() hold.
    m_process->deleteLater();
    m_process = nullptr;
}

void CFirmwareFlasher::updateProgress()
{
    QProcess *const source = m_process;
    if (!source)
        return;
    // The unfinished rest of the last chunk goes in front: "10%\r2" followed by "0%\r" gives the
    // lines "10%" and "20%".
    const QByteArray data = m_pending + source->readAllStandardOutput();
    m_pending.clear();
    // Progress is printed line by line, often with "\r"; every line counts,
    // however the output was cut into chunks.
    int start = 0;
    for (int i = 0; i < data.size(); ++i) {
        if (data[i] != '\n' && data[i] != '\r')
            continue;
        handleOutputLine(data.mid(start, i - start));
        start = i + 1;
        if (m_process != source)
            return;  // the line ended this tool
    }
    m_pending = data.mid(start);
    if (m_pending.size() > maxPendingOutput)
        m_pending.clear();
}

void CFirmwareFlasher::handleOutputLine(QByteArray line)
{
    const int nul = line.indexOf('\0');
    if (nul >= 0)
        line.truncate(nul);
    handleLine(QString::fromUtf8(line));
}

void CFirmwareFlasher::handleLine(const QString &line)
{
    if (m_running == Run::Probe) {
        if (line.contains(QLatin1String("Atmel")) && line.contains(QLatin1String("found"))
            && !line.contains(QLatin1String("Erase"))) {
            emit sendOfferClose(false);
            // The probe and its timer are both stopped before timerTimeout() starts the flash, or
            // the next timeout would replace the flash tool with another probe.
            endProcess();
            m_bootStage = 0;
            m_bootTimer.stop();
            timerTimeout();
        }
        return;
    }
    if (m_finalReached)
        return;
    if (m_running == Run::AtmelFlash && line.contains(QLatin1Char('%'))) {
        const int percent = atmelPercent(line);
        if (percent < 0)
            return;
        showProgress(percent);
        // The first 100% closes the writing pass, the second the verifying pass. The step rises
        // after showProgress(), so 100% is still shown for the step it closes.
        if (percent == 100) {
            ++m_step;
            if (m_atmelPass == 0) {
                m_atmelPass = 1;
            } else {
                m_atmelPass = 0;
                finalStepReached();
            }
        }
    } else if (m_running == Run::EspFlash && line.contains(QLatin1String("block"))) {
        const int percent = espPercent(line);
        if (percent < 0)
            return;
        showProgress(percent);
        if (percent == 100) {
            ++m_step;
            if (++m_espDone == m_container->espCount()) {
                m_espDone = 0;
                finalStepReached();
            }
        }
    }
}

// "[====] 40% (8/20 pages)" gives 40. A missing bracket or sign, or a sign before the bracket,
// gives -1; text between them that is no number gives 0, and a number above 100 gives -1.
int CFirmwareFlasher::atmelPercent(const QString &line)
{
    const int bracket = line.indexOf(QLatin1Char(']'));
    const int percentSign = line.indexOf(QLatin1Char('%'));
    if (bracket < 0 || percentSign < bracket)
        return -1;
    bool ok = false;
    const int percent = line.mid(bracket + 1, percentSign - bracket - 1).trimmed().toInt(&ok, 10);
    if (!ok)
        return 0;
    return percent >= 0 && percent <= 100 ? percent : -1;
}

// "Writing block 3 of 12 at 0x1000" is reduced to "3 of 12" and gives 300 / 12 = 25. The division
// rounds down, so 199 of 200 stays at 99 and only the last block gives the 100 that handleLine()
// counts as a finished image.
int CFirmwareFlasher::espPercent(const QString &line)
{
    QString text = line;
    text.remove(QLatin1String("Writing block"));
    const int at = text.indexOf(QLatin1String("at"));
    if (at >= 0)
        text.truncate(at);
    const QStringList numbers = text.split(QLatin1String("of"));
    if (numbers.size() != 2)
        return -1;
    bool okBlock = false;
    bool okCount = false;
    const qint64 block = numbers[0].trimmed().toLongLong(&okBlock, 10);
    const qint64 count = numbers[1].trimmed().toLongLong(&okCount, 10);
    if (!okBlock || !okCount || count <= 0 || block < 0 || block > count)
        return -1;
    return int(block * 100 / count);
}

void CFirmwareFlasher::showProgress(int percent)
{
    emit sendProgress(percent, tr("Upgrading... ") + QString::number(percent) + QStringLiteral("% (") + tr("Step")
                                   + QLatin1Char(' ') + QString::number(m_step) + QLatin1Char(' ') + tr("of")
                                   + QLatin1Char(' ') + QString::number(m_stepTotal) + QLatin1Char(')'));
}

void CFirmwareFlasher::finalStepReached()
{
    // Going on while the tool still writes or resets the chip would cut it
    // off: wait for it to end, but not for ever.
    m_finalReached = true;
    m_finishTimer.start(m_timings.toolFinishMs);
}

// Output not yet read is handled first, then a last line without a line end, as either may hold
// the final 100%. Such a line can also end this process and start the next, which the pointer
// checks catch.
void CFirmwareFlasher::processFinished(int exitCode, QProcess::ExitStatus status)
{
    QProcess *const source = m_process;
    updateProgress();
    if (m_process != source || !source)
        return;
    if (!m_pending.isEmpty()) {
        const QByteArray last = m_pending;
        m_pending.clear();
        handleOutputLine(last);
        if (m_process != source)
            return;
    }
    const Run run = m_running;
    const bool reached = m_finalReached;
    if (run == Run::Probe)
        return;  // a probe that found nothing is repeated by the boot timer
    m_finishTimer.stop();
    endProcess();
    // The exit code means something only after a normal exit, so a crash is checked first. Exit
    // code 0 is not enough either: the final 100% must have been seen.
    if (status != QProcess::NormalExit)
        return fail(tr("The flashing tool crashed."));
    if (exitCode != 0)
        return fail(tr("The flashing tool ended with exit code %1.").arg(exitCode));
    if (!reached)
        return fail(tr("The flashing tool ended before the upgrade was complete."));
    if (run == Run::AtmelFlash && m_container->espPresent()) {
        // The hand-over starts again from opening the port; the phase changes to 1 only in
        // flaOk(), once the bridge has answered.
        m_espStage = 0;
        m_espTries = 0;
        m_espTimer.start(m_timings.espMs);
        return;
    }
    finish();
}

// A process that fails to start sends no finished(), so without this the run would wait for ever.
void CFirmwareFlasher::processError(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart || !m_process)
        return;  // the other errors end in finished()
    const QString text = m_process->errorString();
    fail(tr("The flashing tool could not be started: %1").arg(text));
}

// processFinished() stops this timer, so it fires only when the tool outlasts its last 100% by
// toolFinishMs.
void CFirmwareFlasher::toolFinishTimeout()
{
    fail(tr("The flashing tool did not end after reaching 100%."));
}

void CFirmwareFlasher::finish()
{
    // The run is idle before the signal goes out, so a receiver may call start() again at once.
    stopAll();
    m_step = 1;
    m_stepTotal = 0;
    emit sendFinished();
}

void CFirmwareFlasher::fail(const QString &reason)
{
    const bool halfDone = m_flashStarted;
    stopAll();
    m_step = 1;
    m_stepTotal = 0;
    qCWarning(lcFirmware).noquote() << "Firmware upgrade failed:" << reason;
    QString text = reason;
    if (halfDone)
        text += QLatin1Char('\n') + tr("The VaVa-Dididi is not completely upgraded: run the upgrade again.");
    emit sendFailed(text);
}
