#pragma once

#include "tfirmwaretimings.h"

#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>

class CFirmwareContainer;
class QSerialPort;

// The flashing run of the WiFi bridge: the 1200-baud touch that starts the
// Atmel boot loader, the boot-loader probe, the Atmel flash (writing, then
// verifying), the "KELAFla"/"FlaOK" hand-over and the ESP flash. The tools
// run one at a time as processes with argument lists, never through a shell.
// A run ends in sendFinished() or sendFailed(); none is left hanging.
class CFirmwareFlasher : public QObject
{
    Q_OBJECT

public:
    // The port is the bridge's, shared with detection and not owned.
    CFirmwareFlasher(QSerialPort *port, QObject *parent = nullptr);
    ~CFirmwareFlasher() override;

    void setTimings(const TFirmwareTimings &timings) { m_timings = timings; }

    // The container stays alive and unchanged until the run has ended.
    void start(const CFirmwareContainer *container, const QString &portLocation,
               const QString &atmelTool, const QString &espTool);
    // Ends the run where it stands ("Close"); true when an image had already
    // been flashed, so the bridge may be left half-upgraded.
    bool abort();

    bool isRunning() const { return m_active; }
    bool waitingForFlaOk() const { return m_active && m_espStage == 1; }
    // The bridge answered "FlaOK": acted on only while the run waits for it.
    void flaOk();

    // Percentage of one output line of the tools, or -1 when the line gives
    // none: Atmel between the first "]" and the first "%", ESP from
    // "Writing block n of m at address".
    static int atmelPercent(const QString &line);
    static int espPercent(const QString &line);

signals:
    void sendProgress(int value, const QString &format);
    void sendOfferClose(bool offered);
    void sendFinished();
    void sendFailed(const QString &reason);

private:
    enum class Run { None, Probe, AtmelFlash, EspFlash };

    void startBootMode();
    void bootTimerTimeout();
    void startBootModeESP();
    void timerTimeout();
    void updateProgress();
    void processFinished(int exitCode, QProcess::ExitStatus status);
    void processError(QProcess::ProcessError error);
    void toolFinishTimeout();

    void startProcess(Run run, const QString &program, const QStringList &arguments);
    void endProcess();
    void handleOutputLine(QByteArray line);
    void handleLine(const QString &line);
    void showProgress(int percent);
    void finalStepReached();
    void finish();
    void fail(const QString &reason);
    void stopAll();

    QSerialPort *m_port;
    TFirmwareTimings m_timings;
    QTimer m_bootTimer;
    QTimer m_espTimer;
    QTimer m_finishTimer;
    QProcess *m_process = nullptr;
    Run m_running = Run::None;
    QByteArray m_pending;  // output after the last line end

    const CFirmwareContainer *m_container = nullptr;
    QString m_portLocation;
    QString m_atmelTool;
    QString m_espTool;

    bool m_active = false;
    bool m_flashStarted = false;
    bool m_finalReached = false;
    int m_flashPhase = 0;
    int m_bootStage = 0;
    int m_espStage = 0;
    int m_espTries = 0;
    int m_atmelPass = 0;
    int m_espDone = 0;
    int m_step = 1;
    int m_stepTotal = 0;
};
