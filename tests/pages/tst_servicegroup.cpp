/*
 * Drives the service group through a FakeBridge that stands in for the device on a serial port. A
 * test puts the bridge's path into a TestPortList, calls checkComPort() and then waits on the
 * event loop, because the query "KELAver" and its reply travel asynchronously. A version reply
 * shows the group and closes the port, while silence or an unusable reply ends in the recovery
 * state with the port left open. The upgrade tests build on either state and follow a click to the
 * file chooser or to a message box. Port list, timings and file chooser must be replaced before
 * the step that uses them.
 */
#include "bridgefixture.h"
#include "pagetest.h"
#include "cfirmwarecontainer.h"
#include "mfirmwaredialog.h"
#include "msettingsgui.h"
#include "mservicegroup.h"
#include "testworkdir.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSerialPort>
#include <QtTest>

namespace {

// Contains "Programming", the word a port needs to be used: the tests below give "Arduino Due" and
// the lower-case "due programming" as descriptions that must not match.
constexpr char dueDescription[] = "Arduino Due Programming Port";

} // namespace

class tst_ServiceGroup : public QObject
{
    Q_OBJECT

private slots:
    // A slot ending in _data fills the rows for the slot of the same name. QFETCH finds a column
    // by its name, so a column and the variable fetched from it must be spelled alike.
    void versionShown_data();
    void versionShown();
    void replyDecidesRecovery_data();
    void replyDecidesRecovery();
    void firstOpenablePortIsUsed();
    void noMatchingPortStaysHidden();
    void serviceRequestWithoutAnswer_data();
    void serviceRequestWithoutAnswer();
    void serviceRequestLeadsToFileChoice();
    void recoveryGoesStraightToFileChoice();
    void badContainerReported();
    void settingsPageShowsItsServiceGroup();

private:
    // The group comes back hidden and idle. Its timings are the testTimings() from which the tests
    // also compute their waits, so both change together.
    std::unique_ptr<MServiceGroup> makeGroup(QList<CSerialPortList::Port> ports);
    TestWorkDir m_work;
    int m_logs = 0;
    // The counter goes up before use and runs on through all tests, giving bridge1.log,
    // bridge2.log and so on; bridges in one test therefore never share a log.
    QString nextLog() { return m_work.filePath(QStringLiteral("bridge%1.log").arg(++m_logs)); }
};

std::unique_ptr<MServiceGroup> tst_ServiceGroup::makeGroup(QList<CSerialPortList::Port> ports)
{
    auto group = std::make_unique<MServiceGroup>();
    group->setPortList(std::make_unique<TestPortList>(std::move(ports)));
    group->setTimings(testTimings());
    return group;
}

void tst_ServiceGroup::versionShown_data()
{
    QTest::addColumn<QString>("mode");
    // Both rows expect the same result, so a reply that arrives in pieces has to be collected
    // before it is judged.
    QTest::newRow("one chunk") << "version";
    QTest::newRow("in two parts") << "split";
}

void tst_ServiceGroup::versionShown()
{
    QFETCH(QString, mode);
    FakeBridge bridge;
    QVERIFY(bridge.start(nextLog(), {"--mode", mode, "--version", "2.7-rc1"}));
    auto group = makeGroup({{bridge.path(), dueDescription}});
    group->checkComPort();
    // No event loop has run since checkComPort(), so no reply can have been handled yet; the group
    // may appear only once the version is there.
    QVERIFY(group->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(!group->isHidden(), 3000);
    QCOMPARE(group->serviceLabel()->text(), QStringLiteral("VaVa-Dididi (v. 2.7-rc1)"));
    QCOMPARE(group->versionText(), QStringLiteral("2.7-rc1"));
    QVERIFY2(!group->serialPort()->isOpen(), "the port stays open after the version reply");
    // Exactly one query: a repeated one would read "KELAverKELAver".
    QCOMPARE(bridge.received(), QByteArray("KELAver"));
    // The recovery time must not overwrite a version once shown.
    QTest::qWait(testTimings().recoveryMs + 200);
    QCOMPARE(group->serviceLabel()->text(), QStringLiteral("VaVa-Dididi (v. 2.7-rc1)"));
}

void tst_ServiceGroup::replyDecidesRecovery_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("recovery");
    // The rows with true show that an answer which is cut short, garbled or out of place counts
    // the same as no answer.
    QTest::newRow("silence") << "silent" << true;
    QTest::newRow("short reply") << "short" << true;
    QTest::newRow("garbled reply") << "garbled" << true;
    QTest::newRow("stray FlaOK") << "flaok" << true;
    // Not a version, but the bridge answered: the port is closed and no
    // recovery state follows that would need it.
    QTest::newRow("three #") << "hashes" << false;
    QTest::newRow("one #") << "onehash" << false;
}

void tst_ServiceGroup::replyDecidesRecovery()
{
    QFETCH(QString, mode);
    QFETCH(bool, recovery);
    FakeBridge bridge;
    QVERIFY(bridge.start(nextLog(), {"--mode", mode}));
    auto group = makeGroup({{bridge.path(), dueDescription}});
    group->checkComPort();
    // Waiting for the query to reach the bridge gives the following checks a common starting
    // point, however long opening the port took.
    QTRY_COMPARE_WITH_TIMEOUT(bridge.received(), QByteArray("KELAver"), 2000);
    QTest::qWait(testTimings().recoveryMs / 2);
    QVERIFY2(group->isHidden(), "the group was shown before the recovery time ran out");
    // Together with the wait above this covers two and a half recovery times after the query, so a
    // recovery that merely came late would be caught too.
    if (!recovery) {
        QVERIFY(!group->serialPort()->isOpen());
        QTest::qWait(testTimings().recoveryMs * 2);
        QVERIFY(!group->inRecovery());
        QVERIFY(group->isHidden());
        QVERIFY(!group->serviceLabel()->text().contains(QLatin1String("RECOVERY")));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!group->isHidden(), testTimings().recoveryMs * 2);
    QCOMPARE(group->serviceLabel()->text(), QStringLiteral("VaVa-Dididi (RECOVERY)"));
    QVERIFY(group->inRecovery());
    QVERIFY2(group->serialPort()->isOpen(), "recovery keeps the port open");
    // Recovery by itself opens no dialog; that takes a click on the upgrade button.
    QVERIFY(!group->findChild<MFirmwareDialog *>());
    // A language switch keeps the state the upgrade button relies on.
    group->updateLanguage();
    QCOMPARE(group->serviceLabel()->text(), QStringLiteral("VaVa-Dididi (RECOVERY)"));
}

void tst_ServiceGroup::firstOpenablePortIsUsed()
{
    FakeBridge first;
    FakeBridge second;
    FakeBridge other;
    QVERIFY(first.start(nextLog()));
    QVERIFY(second.start(nextLog()));
    QVERIFY(other.start(nextLog()));
    // The order matters. The first entry must be passed over for its description, the second
    // matches but cannot be opened, the third is to be used, and the fourth must be left alone
    // once the third has worked.
    auto group = makeGroup({{other.path(), "Arduino Due"},
                            {m_work.filePath("no-such-tty"), dueDescription},
                            {first.path(), dueDescription},
                            {second.path(), dueDescription}});
    // Qt Test fails the test if this message does not come, so the line also proves that the
    // missing port was really tried.
    QTest::ignoreMessage(QtDebugMsg, "Can not open Serial Port.");
    group->checkComPort();
    QTRY_VERIFY_WITH_TIMEOUT(!group->isHidden(), 3000);
    QCOMPARE(first.received(), QByteArray("KELAver"));
    // Gives a wrong query to the second or the other bridge time to arrive before their logs are
    // checked.
    QTest::qWait(200);
    QVERIFY2(second.received().isEmpty(), "a second matching port was used");
    QVERIFY2(other.received().isEmpty(), "a port without \"Programming\" was used");
}

void tst_ServiceGroup::noMatchingPortStaysHidden()
{
    FakeBridge bridge;
    QVERIFY(bridge.start(nextLog()));
    auto group = makeGroup({{bridge.path(), "due programming"}});
    // Shown first, so that the check after checkComPort() proves it hides the group; a new widget
    // would be hidden anyway.
    group->show();
    group->checkComPort();
    QVERIFY(group->isHidden());
    QTest::qWait(testTimings().portMs * 4);
    QVERIFY(!group->serialPort()->isOpen());
    QVERIFY(bridge.received().isEmpty());
}

void tst_ServiceGroup::serviceRequestWithoutAnswer_data()
{
    QTest::addColumn<bool>("retry");
    QTest::newRow("Abort") << false;
    QTest::newRow("Retry with the bridge back") << true;
}

void tst_ServiceGroup::serviceRequestWithoutAnswer()
{
    QFETCH(bool, retry);
    FakeBridge bridge;
    QVERIFY(bridge.start(nextLog(), {"--mode", "version"}));
    auto group = makeGroup({{bridge.path(), dueDescription}});
    group->checkComPort();
    QTRY_VERIFY_WITH_TIMEOUT(!group->isHidden(), 3000);

    // The bridge is gone when the operator asks for the upgrade.
    group->setPortList(std::make_unique<TestPortList>(QList<CSerialPortList::Port> {}));
    int chooserAsked = 0;
    // Returning no path acts like a cancelled dialog, so the upgrade ends here and only the number
    // of calls counts.
    group->setFileChooser([&](QWidget *) { ++chooserAsked; return QString(); });
    PageTest::MessageBoxAnswer boxes;
    // The callback given with Retry puts the bridge back on the port list, so the renewed search
    // can find it.
    if (retry)
        boxes.answer("Not connected", QMessageBox::Retry, [&] {
            group->setPortList(std::make_unique<TestPortList>(QList<CSerialPortList::Port> {{bridge.path(), dueDescription}}));
        });
    else
        boxes.answer("Not connected", QMessageBox::Abort);
    group->upgradeButton()->click();
    // While the request runs, the disabled button keeps a second click from starting another one.
    // The override cursor belongs to the whole application, so it has to be taken back after Abort
    // as well as after Retry, which the last two checks cover.
    QVERIFY(!group->upgradeButton()->isEnabled());
    QVERIFY(QApplication::overrideCursor());
    QTRY_COMPARE_WITH_TIMEOUT(boxes.seen(),
                              QStringList {"Not connected|The VaVa-Dididi is not connected. \nTry again."},
                              testTimings().serviceMs * 3);
    // Retry finds the bridge and goes on to the chooser, with the group still shown; Abort hides
    // the group and never asks for a file.
    if (retry) {
        QTRY_COMPARE_WITH_TIMEOUT(chooserAsked, 1, 3000);
        QVERIFY(!group->isHidden());
    } else {
        QVERIFY(group->isHidden());
        QCOMPARE(chooserAsked, 0);
    }
    QVERIFY(group->upgradeButton()->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
}

void tst_ServiceGroup::serviceRequestLeadsToFileChoice()
{
    FakeBridge bridge;
    QVERIFY(bridge.start(nextLog()));
    auto group = makeGroup({{bridge.path(), dueDescription}});
    group->checkComPort();
    QTRY_VERIFY_WITH_TIMEOUT(!group->isHidden(), 3000);
    int asked = 0;
    group->setFileChooser([&](QWidget *) { ++asked; return QString(); });
    group->upgradeButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(asked, 1, 3000);
    // One query comes from checkComPort(), the second from the click: the port was closed after
    // the first reply, so the bridge is asked again before a file is chosen.
    QCOMPARE(bridge.received(), QByteArray("KELAverKELAver"));
    // A cancelled choice leaves no dialog, no box and the button usable.
    QVERIFY(!group->findChild<MFirmwareDialog *>());
    QVERIFY(group->upgradeButton()->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!group->serialPort()->isOpen());
}

void tst_ServiceGroup::recoveryGoesStraightToFileChoice()
{
    FakeBridge bridge;
    QVERIFY(bridge.start(nextLog(), {"--mode", "silent"}));
    auto group = makeGroup({{bridge.path(), dueDescription}});
    group->checkComPort();
    QTRY_VERIFY_WITH_TIMEOUT(group->inRecovery(), testTimings().recoveryMs * 2);
    int asked = 0;
    group->setFileChooser([&](QWidget *) { ++asked; return QString(); });
    group->upgradeButton()->click();
    // Compared right after click(), without waiting: in recovery the chooser is called within the
    // click and no second query goes out, so the log still holds a single "KELAver".
    QCOMPARE(asked, 1);
    QCOMPARE(bridge.received(), QByteArray("KELAver"));
    QVERIFY(group->upgradeButton()->isEnabled());
}

void tst_ServiceGroup::badContainerReported()
{
    FakeBridge bridge;
    QVERIFY(bridge.start(nextLog(), {"--mode", "silent"}));
    auto group = makeGroup({{bridge.path(), dueDescription}});
    group->checkComPort();
    QTRY_VERIFY_WITH_TIMEOUT(group->inRecovery(), testTimings().recoveryMs * 2);
    const QString path = m_work.filePath("broken.wbf");
    QVERIFY(m_work.writeFile("broken.wbf", "not a container at all"));
    group->setFileChooser([&](QWidget *) { return path; });
    PageTest::MessageBoxAnswer boxes;
    // These messages trace the refusal from the digest check through the container to the group.
    // Each one must appear, or the test fails.
    QTest::ignoreMessage(QtDebugMsg, "MD5 dismatch");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Firmware container refused"));
    QTest::ignoreMessage(QtDebugMsg, "FAIL PARSING FIRMWARE");
    group->upgradeButton()->click();
    // There is no wait here either, so reading, refusing and reporting the file must all be over
    // when click() returns.
    QCOMPARE(boxes.seen(), QStringList {"Error parsing file|The given file failed to parse."});
    QVERIFY(!group->findChild<MFirmwareDialog *>());
}

void tst_ServiceGroup::settingsPageShowsItsServiceGroup()
{
    FakeBridge bridge;
    QVERIFY(bridge.start(nextLog(), {"--version", "3.0"}));
    MSettingsGui page(nullptr, nullptr);
    MServiceGroup *group = page.serviceGroup();
    QVERIFY(group);
    QVERIFY(page.isAncestorOf(group));
    // The fifth group, below "Connection".
    QCOMPARE(group->parentWidget()->layout()->indexOf(group), 4);
    QCOMPARE(group->title(), QStringLiteral("Service:"));
    // The page creates its own group, so the ports and timings are replaced on that one, before
    // page.checkComPort() starts the search.
    group->setPortList(std::make_unique<TestPortList>(QList<CSerialPortList::Port> {{bridge.path(), dueDescription}}));
    group->setTimings(testTimings());
    page.show();
    // The page is shown here, so isVisible() depends on the group alone. The tests above use
    // isHidden(), since their group has no page around it.
    QVERIFY(!group->isVisible());
    page.checkComPort();
    QTRY_VERIFY_WITH_TIMEOUT(group->isVisible(), 3000);
    QCOMPARE(group->serviceLabel()->text(), QStringLiteral("VaVa-Dididi (v. 3.0)"));
    QCOMPARE(group->upgradeButton()->text(), QStringLiteral("Upgrade the firmware"));
}

QTEST_MAIN(tst_ServiceGroup)
#include "tst_servicegroup.moc"
