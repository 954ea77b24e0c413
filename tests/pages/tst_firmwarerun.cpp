/*
 * Plays whole firmware upgrades through MServiceGroup, with a fake bridge on the serial port and a
 * script in place of both flash tools. openDialog leads from port detection to the upgrade dialog,
 * and the tests then press its buttons and wait for a message box or the close button. What
 * happened is read from the script's log, the bridge's received bytes and the recorded progress
 * signals. The script is steered through environment variables, so these must be set before the
 * tool starts, and init clears them for the next test.
 */
#include "bridgefixture.h"
#include "pagetest.h"
#include "cfirmwareflasher.h"
#include "firmwarecontainerbuilder.h"
#include "mfirmwaredialog.h"
#include "mservicegroup.h"
#include "testworkdir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSerialPort>
#include <QSettings>
#include <QtTest>

namespace B = FirmwareContainerBuilder;

namespace {

// The sizes 100, 50 and 70 add up to the 220 bytes of fullBlobs; the two constants must change
// together, or the container is refused or carries spare bytes.
constexpr char fullHeader[] = "A:1;E:1;F:3;AF:100;EF0:50=0x0;EF1:70=0x10000";
constexpr int fullBlobs = 220;

// One start of the fake tool. The sizes are keyed by argument and were noted by the tool while it
// ran, as the images are deleted before a test can look at them.
struct ToolRun
{
    QStringList args;
    QJsonObject sizes;
};

} // namespace

class tst_FirmwareRun : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, with cleanup after it, so no port, dialog
    // or log passes from one row to the next.
    void init();
    void cleanup();
    void wholeRun_data();
    void wholeRun();
    void espOnlyRun();
    void espPortOpenedWhenItComesBack();
    void probeRepeatedUntilFound();
    void closeDuringRepeatedProbe();
    void closeAfterAtmelFlashSaysHalfDone();
    void failureEndsInClosableDialog_data();
    void failureEndsInClosableDialog();
    void firmwareFileGone();
    void percentOfALine_data();
    void percentOfALine();

private:
    // Detection, "Upgrade the firmware" and the file choice, up to the
    // upgrade dialog.
    bool openDialog(const QByteArray &header, int blobBytes, const QStringList &bridgeOptions = {});
    void setTool(const QString &key, const QString &path);
    QList<ToolRun> toolRuns() const;
    QStringList stepsShown() const;

    std::unique_ptr<TestWorkDir> m_work;
    std::unique_ptr<FakeBridge> m_bridge;
    std::unique_ptr<MServiceGroup> m_group;
    std::unique_ptr<QSignalSpy> m_progress;
    std::unique_ptr<PageTest::MessageBoxAnswer> m_boxes;
    // The file chooser set in openDialog reads this member when it is called, so the path has to
    // be set before "Upgrade the firmware" is clicked.
    QString m_firmware;
};

void tst_FirmwareRun::init()
{
    m_work = std::make_unique<TestWorkDir>();
    QVERIFY(m_work->isValid());
    qputenv("FAKE_FLASH_LOG", m_work->filePath("tools.log").toUtf8());
    // A mode set by an earlier test would otherwise still be in the environment that the tools
    // inherit.
    for (const char *name : {"FAKE_FLASH_MODE", "FAKE_ESP_MODE", "FAKE_PROBE_MISSES"})
        qunsetenv(name);
    // Both tools are the same script, so the tests tell the runs apart by their order and
    // arguments.
    setTool("BossacPath", fixturePath("fakeflashtool.py"));
    setTool("EspToolPath", fixturePath("fakeflashtool.py"));
    // Answers message boxes and notes them as "title|text". Without it a modal box would wait for
    // an operator and block the test.
    m_boxes = std::make_unique<PageTest::MessageBoxAnswer>();
}

void tst_FirmwareRun::cleanup()
{
    // Users go before what they use: the spy before the group that owns the flasher, the group
    // before the bridge whose port it may hold, and the work folder with the logs last.
    m_progress.reset();
    m_group.reset();
    m_bridge.reset();
    m_boxes.reset();
    m_work.reset();
}

void tst_FirmwareRun::setTool(const QString &key, const QString &path)
{
    // The settings object is local, so the value is written to the file when the function returns
    // and is there for whoever opens the file next.
    QSettings settings(m_work->filePath("ConfigFile.ini"), QSettings::IniFormat);
    settings.setValue("Firmware/" + key, path);
}

bool tst_FirmwareRun::openDialog(const QByteArray &header, int blobBytes, const QStringList &bridgeOptions)
{
    m_bridge = std::make_unique<FakeBridge>();
    // A failed step is reported by the return value, because QVERIFY can't be used in a function
    // that returns bool; callers wrap the call in QVERIFY.
    if (!m_bridge->start(m_work->filePath("bridge.log"), bridgeOptions))
        return false;
    m_group = std::make_unique<MServiceGroup>();
    // The list names the fake bridge's port with the description that detection looks for, so the
    // real ports of the machine play no part.
    m_group->setPortList(
        std::make_unique<TestPortList>(QList<CSerialPortList::Port> {{m_bridge->path(), "Due Programming Port"}}));
    m_group->setTimings(testTimings());
    // The flasher is a child of the group and exists from its construction, so the spy can start
    // before the first progress signal.
    m_progress = std::make_unique<QSignalSpy>(m_group->findChild<CFirmwareFlasher *>(),
                                              &CFirmwareFlasher::sendProgress);
    m_firmware = m_work->filePath("release.wbf");
    if (!m_work->writeFile("release.wbf", B::pack(B::payload(header, B::blob(blobBytes, 'k')))))
        return false;
    // Replaces the file dialog, which would otherwise wait for an operator.
    m_group->setFileChooser([this](QWidget *) { return m_firmware; });
    m_group->checkComPort();
    // The group stays hidden until a bridge is detected, so its appearance is the sign that the
    // check succeeded.
    if (!QTest::qWaitFor([this] { return m_group->isVisible() || !m_group->isHidden(); }, 3000))
        return false;
    m_group->upgradeButton()->click();
    return QTest::qWaitFor([this] { return m_group->firmwareDialog() && m_group->firmwareDialog()->isVisible(); },
                           3000);
}

QList<ToolRun> tst_FirmwareRun::toolRuns() const
{
    QList<ToolRun> runs;
    // The log holds one JSON object per line. Its last newline leaves an empty piece after the
    // split, which is skipped below; with no tool started the list is empty.
    const QList<QByteArray> lines = m_work->readFile("tools.log").split('\n');
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        ToolRun run;
        for (const QJsonValue &arg : object.value("args").toArray())
            run.args << arg.toString();
        run.sizes = object.value("sizes").toObject();
        runs << run;
    }
    return runs;
}

// Reduces the progress signals to the order of the steps. "Upgrading... 100% (Step 4 of 4)" is cut
// at the bracket to "(Step 4 of 4)", and repeats in a row are dropped. A step that came back after
// another one would be listed again, so a jump backwards shows.
QStringList tst_FirmwareRun::stepsShown() const
{
    QStringList steps;
    for (const QList<QVariant> &signal : *m_progress) {
        const QString format = signal.at(1).toString();
        const QString step = format.mid(format.indexOf('('));
        if (steps.isEmpty() || steps.last() != step)
            steps << step;
    }
    return steps;
}

void tst_FirmwareRun::wholeRun_data()
{
    QTest::addColumn<QByteArray>("mode");
    // The same progress can arrive as separate lines or as one block, and the reader of the tool's
    // output must cope with both.
    QTest::newRow("progress line by line") << QByteArray("lines");
    QTest::newRow("progress all at once") << QByteArray("chunk");
}

void tst_FirmwareRun::wholeRun()
{
    QFETCH(QByteArray, mode);
    qputenv("FAKE_FLASH_MODE", mode);
    // The bridge ignores the first hand-over request, so the run succeeds only if the request is
    // sent again.
    QVERIFY(openDialog(fullHeader, fullBlobs, {"--fla-ignore", "1"}));
    MFirmwareDialog *dialog = m_group->firmwareDialog();
    dialog->continueButton()->click();
    // While the run goes on it can be neither started twice nor closed, from the dialog or from
    // the group.
    QVERIFY(!dialog->continueButton()->isEnabled());
    QVERIFY(!dialog->closeButton()->isVisible());
    QVERIFY(!m_group->upgradeButton()->isEnabled());

    QTRY_VERIFY_WITH_TIMEOUT(m_boxes->seen().contains("Unplug VaVa-Dididi|Please unplug the VaVa-Dididi now!"),
                             20000);
    QCOMPARE(dialog->progressBar()->format(), QStringLiteral("Done."));
    QCOMPARE(dialog->progressBar()->value(), 100);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->closeButton()->isVisible());
    QVERIFY(m_group->upgradeButton()->isEnabled());
    // The expected totals fit two steps for the Atmel part and one for each ESP image: 2 + 2 here,
    // 0 + 1 in espOnlyRun and 2 + 0 in probeRepeatedUntilFound.
    QCOMPARE(stepsShown(), (QStringList {"(Step 1 of 4)", "(Step 2 of 4)", "(Step 3 of 4)", "(Step 4 of 4)"}));
    QCOMPARE(m_progress->last().at(1).toString(), QStringLiteral("Upgrading... 100% (Step 4 of 4)"));

    const QList<ToolRun> runs = toolRuns();
    // The probe with "-i", the Atmel flash and one ESP run that writes both images: three starts
    // for four steps.
    QCOMPARE(runs.size(), 3);
    QCOMPARE(runs[0].args, QStringList {"-i"});
    const QStringList atmel = runs[1].args;
    QCOMPARE(atmel.size(), 6);
    QCOMPARE(atmel.mid(0, 4), (QStringList {"-e", "-w", "-v", "-b"}));
    QVERIFY(atmel[4].endsWith("/a.bin"));
    QCOMPARE(atmel[5], QStringLiteral("-R"));
    QCOMPARE(runs[1].sizes.value(atmel[4]).toInt(), 100);
    const QStringList esp = runs[2].args;
    // Five fixed options, an address and a file for each of the two images, and "-ow" make 5 + 2 *
    // 2 + 1 = 10.
    QCOMPARE(esp.size(), 10);
    QCOMPARE(esp.mid(0, 5),
             (QStringList {"-fs4M", "-ff40M", "-fmQIO", "-p" + m_bridge->path(), "-b115200"}));
    QCOMPARE(esp[5], QStringLiteral("-a0x0"));
    QVERIFY(esp[6].endsWith("/0.bin"));
    QCOMPARE(esp[7], QStringLiteral("-a0x10000"));
    QVERIFY(esp[8].endsWith("/1.bin"));
    QCOMPARE(esp[9], QStringLiteral("-ow"));
    // The tool saw images of 50 and 70 bytes, so each address was paired with the right file.
    QCOMPARE(runs[2].sizes.value(esp[6]).toInt(), 50);
    QCOMPARE(runs[2].sizes.value(esp[8]).toInt(), 70);

    QVERIFY2(m_bridge->received().count("KELAFla") >= 2, "the unanswered hand-over was not repeated");
    // The folder is looked up by the path the tool was given, and it must be gone once the run is
    // over.
    QVERIFY2(!QFileInfo::exists(QFileInfo(atmel[4]).path()), "the image folder survived the run");
    QVERIFY(!m_group->serialPort()->isOpen());
    dialog->closeButton()->click();
    QVERIFY(!dialog->isVisible());
}

void tst_FirmwareRun::espOnlyRun()
{
    QVERIFY(openDialog("E:1;F:1;EF0:64=0x7EF000", 64));
    m_group->firmwareDialog()->continueButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_boxes->seen().contains("Unplug VaVa-Dididi|Please unplug the VaVa-Dididi now!"),
                             10000);
    const QList<ToolRun> runs = toolRuns();
    // Without an Atmel image there is no probe and no Atmel flash, so the ESP tool is the single
    // run.
    QCOMPARE(runs.size(), 1);
    // Position 5 is the first argument after the five fixed options.
    QCOMPARE(runs[0].args.at(5), QStringLiteral("-a0x7EF000"));
    QCOMPARE(stepsShown(), QStringList {"(Step 1 of 1)"});
    // The bridge answers the first request here, so a second one would mean that the repeat
    // ignores the answer.
    QCOMPARE(m_bridge->received().count("KELAFla"), 1);
}

void tst_FirmwareRun::espPortOpenedWhenItComesBack()
{
    // The bridge's port under a name of its own, which vanishes for a while
    // as a restarting bridge's port does.
    m_bridge = std::make_unique<FakeBridge>();
    QVERIFY(m_bridge->start(m_work->filePath("bridge.log")));
    const QString link = m_work->filePath("ttyBRIDGE");
    QVERIFY(QFile::link(m_bridge->path(), link));
    m_group = std::make_unique<MServiceGroup>();
    m_group->setPortList(std::make_unique<TestPortList>(QList<CSerialPortList::Port> {{link, "Due Programming Port"}}));
    m_group->setTimings(testTimings());
    m_firmware = m_work->filePath("release.wbf");
    QVERIFY(m_work->writeFile("release.wbf", B::pack(B::payload("E:1;F:1;EF0:64=0x0", B::blob(64, 'e')))));
    m_group->setFileChooser([this](QWidget *) { return m_firmware; });
    m_group->checkComPort();
    QTRY_VERIFY_WITH_TIMEOUT(!m_group->isHidden(), 3000);
    m_group->upgradeButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_group->firmwareDialog() && m_group->firmwareDialog()->isVisible(), 3000);

    // The port disappears after detection and before the run, so the first attempt to open it
    // fails with the message announced below.
    QVERIFY(QFile::remove(link));
    QTest::ignoreMessage(QtDebugMsg, "Port: false");
    m_group->firmwareDialog()->continueButton()->click();
    // The close button appears while the run waits for the port, so the operator isn't held in the
    // dialog.
    QTRY_VERIFY_WITH_TIMEOUT(m_group->firmwareDialog()->closeButton()->isVisible(), 3000);
    QVERIFY(toolRuns().isEmpty());
    // No button is pressed after this: the waiting run has to notice the port by itself and go on
    // to the end.
    QVERIFY(QFile::link(m_bridge->path(), link));
    QTRY_VERIFY_WITH_TIMEOUT(m_boxes->seen().contains("Unplug VaVa-Dididi|Please unplug the VaVa-Dididi now!"),
                             10000);
    QCOMPARE(toolRuns().size(), 1);
    // The tool must get the port name from the list, not the path the link leads to.
    QCOMPARE(toolRuns()[0].args.at(3), "-p" + link);
}

void tst_FirmwareRun::probeRepeatedUntilFound()
{
    qputenv("FAKE_PROBE_MISSES", "1");
    QVERIFY(openDialog("A:1;F:1;AF:100", 100));
    // Created before the run starts, so that the offer made after the first failed probe isn't
    // missed.
    QSignalSpy offers(m_group->findChild<CFirmwareFlasher *>(), &CFirmwareFlasher::sendOfferClose);
    m_group->firmwareDialog()->continueButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_boxes->seen().contains("Unplug VaVa-Dididi|Please unplug the VaVa-Dididi now!"),
                             10000);
    // The offer to close comes after the missed probe and is withdrawn once a probe succeeds.
    QCOMPARE(offers.size(), 2);
    QCOMPARE(offers[0].at(0).toBool(), true);
    QCOMPARE(offers[1].at(0).toBool(), false);
    const QList<ToolRun> runs = toolRuns();
    // The missed probe, the successful one and the flash.
    QCOMPARE(runs.size(), 3);
    QCOMPARE(runs[1].args, QStringList {"-i"});
    QCOMPARE(stepsShown(), (QStringList {"(Step 1 of 2)", "(Step 2 of 2)"}));
}

void tst_FirmwareRun::closeDuringRepeatedProbe()
{
    qputenv("FAKE_PROBE_MISSES", "1000");
    QVERIFY(openDialog("A:1;F:1;AF:100", 100));
    MFirmwareDialog *dialog = m_group->firmwareDialog();
    dialog->continueButton()->click();
    // With 1000 misses no probe succeeds during the test, so the button can only come from the
    // repeated probing.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->closeButton()->isVisible(), 10000);
    dialog->closeButton()->click();
    QVERIFY(!dialog->isVisible());
    QVERIFY(m_group->upgradeButton()->isEnabled());
    const QByteArray probes = m_work->readFile("tools.log.probes");
    // Longer than the pause between two probes, so a repeat timer still running after the close
    // would add to the log and fail the comparison.
    QTest::qWait(testTimings().probeRepeatMs + 500);
    QCOMPARE(m_work->readFile("tools.log.probes"), probes);
    QVERIFY(!m_group->serialPort()->isOpen());
    // Nothing has been written yet, so the operator needs no warning about a half-finished
    // upgrade.
    QVERIFY2(m_boxes->seen().isEmpty(), "a box after closing before anything was flashed");
}

void tst_FirmwareRun::closeAfterAtmelFlashSaysHalfDone()
{
    // The bridge never hands over to its ESP chip.
    QVERIFY(openDialog(fullHeader, fullBlobs, {"--fla-ignore", "1000"}));
    MFirmwareDialog *dialog = m_group->firmwareDialog();
    dialog->continueButton()->click();
    // Two runs are the probe and the Atmel flash. Waiting for both makes sure the dialog is closed
    // after the first chip was written and not during the probe.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->closeButton()->isVisible() && toolRuns().size() == 2, 10000);
    // A second request shows that the hand-over is being repeated at the moment of closing.
    QTRY_VERIFY_WITH_TIMEOUT(m_bridge->received().count("KELAFla") >= 2, 3000);
    dialog->closeButton()->click();
    QVERIFY(!dialog->isVisible());
    // The Atmel chip already has the new firmware and the ESP chip doesn't, so closing must tell
    // the operator to run the upgrade again.
    QCOMPARE(m_boxes->seen(), QStringList {"Upgrade stopped|The upgrade was stopped before it finished: the VaVa-Dididi "
                                           "is not completely upgraded. Run the upgrade again."});
    QVERIFY(!m_group->serialPort()->isOpen());
    QVERIFY(m_group->upgradeButton()->isEnabled());
    const int requests = m_bridge->received().count("KELAFla");
    // Three times the ESP interval is enough for a repeat that outlived the dialog to show as a
    // further request.
    QTest::qWait(testTimings().espMs * 3);
    QCOMPARE(m_bridge->received().count("KELAFla"), requests);
}

// The column "halfDone" says whether the dialog must warn of an incomplete upgrade. It is true
// where a flash tool had started writing and false where the tool could not be run at all.
void tst_FirmwareRun::failureEndsInClosableDialog_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("blobs");
    QTest::addColumn<QByteArray>("atmelMode");
    QTest::addColumn<QByteArray>("espMode");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("halfDone");

    QTest::newRow("Atmel tool exits non-zero") << QByteArray("A:1;F:1;AF:100") << 100 << QByteArray("fail")
                                               << QByteArray() << QString() << "exit code 2" << true;
    // The exit code is not enough to judge success: a tool that ends early without reaching 100%
    // counts as failed.
    QTest::newRow("Atmel tool ends before 100%") << QByteArray("A:1;F:1;AF:100") << 100 << QByteArray("short")
                                                 << QByteArray() << QString() << "before the upgrade was complete"
                                                 << true;
    // The opposite case: 100% is reported but the process stays, so the run has to give up after a
    // while instead of waiting on.
    QTest::newRow("Atmel tool never ends at 100%") << QByteArray("A:1;F:1;AF:100") << 100 << QByteArray("hang")
                                                   << QByteArray() << QString() << "did not end" << true;
    QTest::newRow("ESP tool fails after the Atmel flash")
        << QByteArray(fullHeader) << fullBlobs << QByteArray("lines") << QByteArray("fail") << QString()
        << "exit code 2" << true;
    QTest::newRow("ESP tool ends before 100%") << QByteArray("E:1;F:1;EF0:64=0x0") << 64 << QByteArray()
                                               << QByteArray("short") << QString()
                                               << "before the upgrade was complete" << true;
    QTest::newRow("tool not found") << QByteArray("A:1;F:1;AF:100") << 100 << QByteArray() << QByteArray()
                                    << "missing" << "\"bossac\" was not found" << false;
    QTest::newRow("tool fails to start") << QByteArray("A:1;F:1;AF:100") << 100 << QByteArray() << QByteArray()
                                         << "broken" << "could not be started" << false;
}

void tst_FirmwareRun::failureEndsInClosableDialog()
{
    QFETCH(QByteArray, header);
    QFETCH(int, blobs);
    QFETCH(QByteArray, atmelMode);
    QFETCH(QByteArray, espMode);
    QFETCH(QString, tool);
    QFETCH(QString, reason);
    QFETCH(bool, halfDone);
    // An empty mode leaves the variable unset, so the script keeps its normal behaviour for that
    // chip.
    if (!atmelMode.isEmpty())
        qputenv("FAKE_FLASH_MODE", atmelMode);
    if (!espMode.isEmpty())
        qputenv("FAKE_ESP_MODE", espMode);
    if (tool == "missing") {
        // With no path set, the tool has to be searched for, and PATH now names the work folder,
        // which holds no "bossac".
        setTool("BossacPath", QString());
        qputenv("PATH", m_work->path().toUtf8());
    } else if (tool == "broken") {
        const QString path = m_work->filePath("broken-tool");
        // The file exists and is executable, so it is found, but its interpreter doesn't exist and
        // the start itself fails. This separates "could not be started" from "was not found".
        QVERIFY(m_work->writeFile("broken-tool", "#!/nonexistent/interpreter\n"));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        setTool("BossacPath", path);
    }
    const QByteArray oldPath = qgetenv("PATH");
    QVERIFY(openDialog(header, blobs, {"--fla-ignore", "0"}));
    MFirmwareDialog *dialog = m_group->firmwareDialog();
    dialog->continueButton()->click();
    // The close button is the sign that the failed run has ended, whichever way it failed, so the
    // state is checked only after it appears.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->closeButton()->isVisible(), 15000);
    qputenv("PATH", oldPath);

    QCOMPARE(dialog->progressBar()->format(), QStringLiteral("Failed."));
    QVERIFY2(dialog->warningLabel()->text().contains(reason), qPrintable(dialog->warningLabel()->text()));
    QCOMPARE(dialog->warningLabel()->text().contains("not completely upgraded"), halfDone);
    QVERIFY(m_group->upgradeButton()->isEnabled());
    QVERIFY(!m_group->findChild<CFirmwareFlasher *>()->isRunning());
    QVERIFY(!m_group->serialPort()->isOpen());
    // A failure is told in the dialog itself, so neither the unplug request nor another box may
    // follow.
    QVERIFY(m_boxes->seen().isEmpty());
    dialog->closeButton()->click();
    QVERIFY(!dialog->isVisible());
}

void tst_FirmwareRun::firmwareFileGone()
{
    QVERIFY(openDialog("A:1;F:1;AF:100", 100));
    // The file was there when it was chosen and is gone at Continue, so it has to be read again at
    // that moment.
    QVERIFY(QFile::remove(m_firmware));
    m_group->firmwareDialog()->continueButton()->click();
    // Checked without waiting: the container is parsed within the click, and the box has been
    // answered when click returns.
    QCOMPARE(m_boxes->seen(), QStringList {"Invalid|Invalid file."});
    QVERIFY(!m_group->firmwareDialog()->isVisible());
    QVERIFY(m_group->upgradeButton()->isEnabled());
    QVERIFY(toolRuns().isEmpty());
}

// A line that carries no progress gives -1, which differs from a true 0%. For Atmel the number
// stands between ] and %, for ESP it is block * 100 / count.
void tst_FirmwareRun::percentOfALine_data()
{
    QTest::addColumn<bool>("atmel");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("percent");

    QTest::newRow("Atmel 45") << true << "[=============                 ] 45% (99/220 pages)" << 45;
    QTest::newRow("Atmel blanks around the number") << true << "[====]  100 % (1/1 pages)" << 100;
    // The brackets and the % are in place, so the line counts as progress and the unreadable
    // number as 0, not as -1.
    QTest::newRow("Atmel no number") << true << "[====] x% (1/1 pages)" << 0;
    // The % comes before the ], so there is no text between them to read a number from.
    QTest::newRow("Atmel % before ]") << true << "5% done [ok]" << -1;
    QTest::newRow("Atmel no ]") << true << "45% (99/220 pages)" << -1;
    QTest::newRow("Atmel above 100") << true << "[====] 250% (1/1 pages)" << -1;
    // 50 * 100 / 200 = 25.
    QTest::newRow("ESP 50 of 200") << false << "Writing block 50 of 200 at 0x00032000" << 25;
    QTest::newRow("ESP last block") << false << "Writing block 7 of 7 at 0x7000" << 100;
    // A count of 0 has to be caught before the division.
    QTest::newRow("ESP count 0") << false << "Writing block 3 of 0 at 0x0" << -1;
    QTest::newRow("ESP no numbers") << false << "Writing block of 0 at 0x0" << -1;
    QTest::newRow("ESP no of") << false << "Uploading with block size unknown" << -1;
    // 9 of 7 would give 128%, beyond the range of the progress bar, so the line is ignored like
    // the 250% above.
    QTest::newRow("ESP block beyond count") << false << "Writing block 9 of 7 at 0x7000" << -1;
}

void tst_FirmwareRun::percentOfALine()
{
    QFETCH(bool, atmel);
    QFETCH(QString, line);
    QFETCH(int, percent);
    // Both functions are static and work on the text alone, so no dialog or bridge is opened here.
    QCOMPARE(atmel ? CFirmwareFlasher::atmelPercent(line) : CFirmwareFlasher::espPercent(line), percent);
}

// The tests show real widgets, so they need a full application object and a display platform.
QTEST_MAIN(tst_FirmwareRun)
#include "tst_firmwarerun.moc"
