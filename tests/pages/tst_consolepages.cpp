/*
 * Tests two command pages, MConsoleGui and DeveloperMenu, partly against a fake networked device.
 * A page's sendText goes through a queued connection to CScan and replies come back as signals, so
 * checks that depend on the device poll with QTRY macros while the event loop runs. Other tests
 * call the page's slots directly or just spy on its signals. The device registry is static state
 * in CDevices, so the setups clear it before listing their own device.
 */
#include "developermenu.h"
#include "enginemetatypes.h"
#include "mconsolegui.h"
#include "networkworker.h"
#include "pagetest.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

namespace {
// The developer page wired to the worker as the main window wires it.
struct DeveloperSetup
{
    DeveloperSetup()
    {
        // CScan::sendText is overloaded: the developer page uses the form with two arguments, the
        // plain console the form with one.
        QObject::connect(&page, &DeveloperMenu::sendText, &w.scan, qOverload<QString, bool>(&CScan::sendText),
                         Qt::QueuedConnection);
        QObject::connect(&w.scan, &CScan::sendDeveloperResponse, &page, &DeveloperMenu::gotDeveloperResponse,
                         Qt::QueuedConnection);
    }
    QLineEdit *line() { return page.findChild<QLineEdit *>(); }
    QString log() { return page.findChild<QTextEdit *>()->toPlainText(); }
    void send(const QString &text)
    {
        line()->setText(text);
        QTest::keyClick(line(), Qt::Key_Return);
    }

    // Declared before page, which gets a pointer to its data, so the worker is built first and
    // destroyed last.
    NetworkWorker w;
    DeveloperMenu page{nullptr, &w.data};
};
} // namespace

class TstConsolePages : public QObject
{
    Q_OBJECT
private slots:
    // Queued connections copy their arguments, so custom types must be registered before one
    // delivers them.
    void initTestCase() { registerEngineMetaTypes(); }

    void consoleSendsLineAsItStands()
    {
        NetworkWorker w;
        MConsoleGui page(nullptr);
        QObject::connect(&page, &MConsoleGui::sendText, &w.scan, qOverload<QString>(&CScan::sendText),
                         Qt::QueuedConnection);
        QObject::connect(&w.scan, &CScan::sendInputText, &page, &MConsoleGui::insertInputText);
        QObject::connect(&w.scan, &CScan::sendOutputText, &page, &MConsoleGui::insertOutputText);
        auto *line = page.findChild<QLineEdit *>();
        line->setText("s ");
        // Drops anything the device received while being found, so that the counts below cover
        // just the two sends.
        w.device->clearRequests();
        QTest::keyClick(line, Qt::Key_Return);
        // The line keeps its text and trailing space after Return, so the Send click below repeats
        // the same command.
        QCOMPARE(line->text(), QString("s "));
        PageTest::button(&page, "Send")->click();
        QTRY_COMPARE(w.device->requestCount("s "), 2);
        QCOMPARE(w.device->requests().count(), 2);
        for (QTextEdit *pane : page.findChildren<QTextEdit *>())
            QVERIFY(pane->toPlainText().isEmpty());
    }

    void consolePanesTakePlainText()
    {
        MConsoleGui page(nullptr);
        page.insertOutputText("<b>bold</b>");
        page.insertOutputText("next");
        // Index 1 is the output pane; each inserted text gets its own newline.
        QCOMPARE(page.findChildren<QTextEdit *>().at(1)->toPlainText(), QString("<b>bold</b>\nnext\n"));
    }

    void developerLogsCommandAndReply()
    {
        DeveloperSetup s;
        // The explicit length of 3 keeps the NUL in the reply; the log then counts 2 bytes, 0x73
        // and 0x31, and leaves the NUL out.
        s.w.device->setReply("hi", QByteArray("s1\0", 3));
        s.send("hi");
        QCOMPARE(s.line()->text(), QString());
        // Command and reply must appear together: a line logged at sending would end this wait
        // early and fail the exact comparison.
        QTRY_VERIFY(!s.log().isEmpty());
        QCOMPARE(s.log(), QString("Send: hi\nReceived: s1\nRaw: 2 : 0x73 0x31 \n\n"));
    }

    void developerReplyShownAsPlainText()
    {
        DeveloperSetup s;
        s.w.device->setReply("q", "<i>x</i>&amp;");
        s.send("q");
        // Rendered as HTML the reply would read x&, so finding the tags and the entity proves it
        // was inserted as plain text.
        QTRY_VERIFY(s.log().contains("Received: <i>x</i>&amp;\n"));
    }

    void emptyCommandSentAndLogged()
    {
        DeveloperSetup s;
        s.w.device->clearRequests();
        PageTest::button(&s.page, "Send")->click();
        QTRY_VERIFY(s.log().startsWith("Send: \nReceived: "));
    }

    // A reply nobody on this page asked for is not logged; one that comes
    // while it waits is logged under its last command.
    void onlyAwaitedRepliesLogged()
    {
        DeveloperSetup s;
        s.page.gotDeveloperResponse("stray", "1 : 0x73 ");
        QCOMPARE(s.log(), QString());
        QSignalSpy sent(&s.page, &DeveloperMenu::sendText);
        s.line()->setText("mine");
        // The page sends on the press, and the release further down must not send again.
        QTest::mousePress(PageTest::button(&s.page, "Send"), Qt::LeftButton);
        QCOMPARE(sent.count(), 1);
        s.page.gotDeveloperResponse("other", "0 : ");
        QVERIFY(s.log().startsWith("Send: mine\nReceived: other\n"));
        QTest::mouseRelease(PageTest::button(&s.page, "Send"), Qt::LeftButton);
        QCOMPARE(sent.count(), 1);
    }

    void refusals_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("device");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("send while measuring") << true << true << "Send" << "Warning" << "Please stop the current measurement!";
        QTest::newRow("go while measuring") << true << true << "Go" << "Warning" << "Please stop the current measurement!";
        QTest::newRow("send without device") << false << false << "Send" << "Information" << "No device available";
        QTest::newRow("go without device") << false << false << "Go" << "Information" << "No device available";
        QTest::newRow("go on TCP") << false << true << "Go" << "Information"
                                   << "This function can only be used when connected with USB";
    }
    void refusals()
    {
        QFETCH(bool, running);
        QFETCH(bool, device);
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(QString, text);
        DeveloperSetup s;
        // The setup has just found the fake device; clearing the registry takes it away again.
        if (!device)
            CDevices::clearList();
        // The page sees this flag through the CData pointer it was built with.
        s.w.data.measurementRunning = running;
        QSignalSpy sent(&s.page, &DeveloperMenu::sendText);
        // Must exist before the press, which does not return until the modal box closes. No answer
        // is set, so OK is clicked.
        PageTest::MessageBoxAnswer answer;
        QTest::mousePress(PageTest::button(&s.page, button), Qt::LeftButton);
        QCOMPARE(answer.titles, QStringList{title});
        QCOMPARE(answer.texts, QStringList{text});
        QCOMPARE(sent.count(), 0);
    }

    void goOnUsbSendsBootloaderCommand()
    {
        TestWorkDir dir;
        CDevices::clearList();
        CDevices usb(QStringLiteral("usb"), CDevices::UsbDevice);
        // The list was cleared above, so index 0 is the USB device.
        CDevices::select(0);
        CData data(nullptr);
        DeveloperMenu page(nullptr, &data);
        QSignalSpy sent(&page, &DeveloperMenu::sendText);
        QTest::mousePress(PageTest::button(&page, "Go"), Qt::LeftButton);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.at(0).at(0).toString(), QString("z"));
        QCOMPARE(sent.at(0).at(1).toBool(), false);
        // No reply is awaited for it.
        page.gotDeveloperResponse("ok", "2 : ");
        QCOMPARE(page.findChild<QTextEdit *>()->toPlainText(), QString());
        CDevices::clearList();
    }
};

QTEST_MAIN(TstConsolePages)
#include "tst_consolepages.moc"
