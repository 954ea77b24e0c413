/*
 * Checks what a status bar shows for device data, for the sampling period and for messages, and
 * how an event filter routes status tips into it. The display tests change a CData or a settings
 * struct, call the matching update method and read the labels back by object name. The message
 * tests follow one text through the label, its tool tip, message() and Qt's own currentMessage(),
 * which must stay empty unless a timeout was given. The tip tests install the filter on the
 * application, so it sees an event before the target widget does, and delete it again at their
 * end.
 */
#include "cdata.h"
#include "mstatusbar.h"
#include "mstatustipfilter.h"
#include "testworkdir.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QtTest>

namespace {
// Gives a readable text for a missing label instead of dereferencing null, so the failed
// comparison names the label: a missing "sensorsValue" reads "<no label sensorsValue>".
QString labelText(const QWidget &bar, const char *name)
{
    const auto *label = bar.findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}
} // namespace

class TestStatusBar : public QObject
{
    Q_OBJECT
private slots:
    void constructionShowsPlaceholders();
    void deviceValues_data();
    void deviceValues();
    void frequency_data();
    void frequency();
    void showMessage_data();
    void showMessage();
    void tipFilterShowsTipInLabel();
    void longMessageFitsTheBar();
    void hoveringShowsAndClearsTip();
    void tipFilterConsumesTipsForPlainStatusBar();
    void tipFilterIgnoresOtherEventsAndParents();

private:
    TestWorkDir m_dir;
};

void TestStatusBar::constructionShowsPlaceholders()
{
    CData data;
    MStatusBar bar(nullptr, &data);
    QCOMPARE(labelText(bar, "sensorsValue"), QStringLiteral("-"));
    QCOMPARE(labelText(bar, "channelsValue"), QStringLiteral("-"));
    QCOMPARE(labelText(bar, "temperatureValue"), QStringLiteral("-"));
    // The starting text has no decimals, unlike the "500.00Hz" that updateFrequency() writes for a
    // period of 2 ms.
    QCOMPARE(labelText(bar, "frequencyValue"), QStringLiteral("500Hz"));
    QCOMPARE(labelText(bar, "messageLabel"), QString());
    QStringList captions;
    // Captions are recognised by their closing colon and sorted before the comparison, so the test
    // does not depend on the order in which the labels were created.
    for (const QLabel *label : bar.findChildren<QLabel *>()) {
        if (label->text().endsWith(QLatin1Char(':')))
            captions << label->text();
    }
    captions.sort();
    QCOMPARE(captions, (QStringList{QStringLiteral("Channels per Sensor:"), QStringLiteral("Frequency:"),
                                    QStringLiteral("Sensors:"), QStringLiteral("Temperature per Sensor:")}));
    int icons = 0;
    for (const QLabel *label : bar.findChildren<QLabel *>()) {
        // A label that holds text returns a null pixmap, so this counts the icon labels alone.
        if (!label->pixmap(Qt::ReturnByValue).isNull()) {
            ++icons;
            QCOMPARE(label->pixmap(Qt::ReturnByValue).height(), 24);
        }
    }
    QCOMPARE(icons, 3);
}

void TestStatusBar::deviceValues_data()
{
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("temperature");
    QTest::addColumn<QString>("sensors");
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("temperatures");
    // The dashes stand for "no usable device" and appear in all three fields together. They come
    // with a multiplier of 0 or a channel sum of 0, while a sum above 0 shows even a zero part as
    // a number: 3 field and 0 temperature channels give "3" and "0".
    QTest::newRow("no device yet") << 1 << 0 << 0 << "-" << "-" << "-";
    QTest::newRow("15 field, 5 temperature") << 1 << 15 << 5 << "1" << "15" << "5";
    QTest::newRow("field channels only") << 1 << 3 << 0 << "1" << "3" << "0";
    QTest::newRow("multiplier 0") << 0 << 15 << 5 << "-" << "-" << "-";
    // 65535 + 1 is 65536, which is 0 in 16 bits, so the bar treats this device as having no
    // channels. Each of the two values fits quint16 by itself, so the casts in the test lose
    // nothing.
    QTest::newRow("sum wraps to 0 in 16 bits") << 1 << 65535 << 1 << "-" << "-" << "-";
    QTest::newRow("multiplier 2") << 2 << 12 << 4 << "2" << "12" << "4";
}

void TestStatusBar::deviceValues()
{
    QFETCH(int, multiplier);
    QFETCH(int, field);
    QFETCH(int, temperature);
    QFETCH(QString, sensors);
    QFETCH(QString, channels);
    QFETCH(QString, temperatures);
    CData data;
    MStatusBar bar(nullptr, &data);
    // A device seen before must not leave its values behind.
    data.blockGeometry.fieldChannels = 9;
    data.blockGeometry.temperatureChannels = 3;
    bar.updateDisplay();
    data.blockGeometry.sampleMultiplier = quint16(multiplier);
    data.blockGeometry.fieldChannels = quint16(field);
    data.blockGeometry.temperatureChannels = quint16(temperature);
    bar.updateDisplay();
    QCOMPARE(labelText(bar, "sensorsValue"), sensors);
    QCOMPARE(labelText(bar, "channelsValue"), channels);
    QCOMPARE(labelText(bar, "temperatureValue"), temperatures);
}

void TestStatusBar::frequency_data()
{
    QTest::addColumn<int>("periodMs");
    QTest::addColumn<QString>("shown");
    // The shown value is 1000 divided by the period, with two decimals: 1000 / 3 gives 333.33.
    QTest::newRow("1 ms") << 1 << "1000.00Hz";
    QTest::newRow("2 ms") << 2 << "500.00Hz";
    QTest::newRow("3 ms") << 3 << "333.33Hz";
    QTest::newRow("1000 ms") << 1000 << "1.00Hz";
    QTest::newRow("0 ms has no frequency") << 0 << "-";
    // As an unsigned number, -1 becomes the largest value of its type, and 1000 divided by that
    // rounds to 0.00. Read as signed, it would give -1000.00.
    QTest::newRow("negative read as unsigned") << -1 << "0.00Hz";
}

void TestStatusBar::frequency()
{
    QFETCH(int, periodMs);
    QFETCH(QString, shown);
    CData data;
    MStatusBar bar(nullptr, &data);
    MDataSettingsStruct cfg;
    cfg.frequencyMs = periodMs;
    bar.updateFrequency(cfg);
    QCOMPARE(labelText(bar, "frequencyValue"), shown);
    // Changing the frequency must leave the device fields at their placeholders.
    QCOMPARE(labelText(bar, "sensorsValue"), QStringLiteral("-"));
}

void TestStatusBar::showMessage_data()
{
    QTest::addColumn<int>("timeout");
    QTest::addColumn<bool>("temporary");
    // Only a timeout above 0 also makes the text a temporary message of QStatusBar; with 0 or a
    // negative value it goes into the label alone.
    QTest::newRow("timeout 0") << 0 << false;
    QTest::newRow("negative timeout") << -5 << false;
    QTest::newRow("3000 ms") << 3000 << true;
}

void TestStatusBar::showMessage()
{
    QFETCH(int, timeout);
    QFETCH(bool, temporary);
    CData data;
    MStatusBar bar(nullptr, &data);
    bar.showMessage(QStringLiteral("<b>device</b> text"), timeout);
    QCOMPARE(labelText(bar, "messageLabel"), QStringLiteral("<b>device</b> text"));
    // Messages can contain text from outside the program, so markup must appear literally and not
    // be rendered.
    QCOMPARE(bar.findChild<QLabel *>(QStringLiteral("messageLabel"))->textFormat(), Qt::PlainText);
    QCOMPARE(bar.currentMessage(), temporary ? QStringLiteral("<b>device</b> text") : QString());
    bar.showMessage(QStringLiteral("label only"));
    QCOMPARE(labelText(bar, "messageLabel"), QStringLiteral("label only"));
}

void TestStatusBar::tipFilterShowsTipInLabel()
{
    CData data;
    QMainWindow window;
    auto *bar = new MStatusBar(&window, &data);
    window.setStatusBar(bar);
    auto *button = new QPushButton(QStringLiteral("b"), &window);
    window.setCentralWidget(button);
    // The window owns the filter, so it is still cleaned up if a failed check leaves the test
    // early. The explicit delete at the end takes it off the application, as Qt drops a destroyed
    // event filter by itself.
    auto *filter = new MStatusTipFilter(&window);
    qApp->installEventFilter(filter);

    QStatusTipEvent enter(QStringLiteral("Begin the measurement"));
    QApplication::sendEvent(button, &enter);
    QCOMPARE(labelText(*bar, "messageLabel"), QStringLiteral("Begin the measurement"));
    QVERIFY2(bar->currentMessage().isEmpty(), "Qt must not show the tip itself");

    // Qt sends a status tip with an empty text when the pointer leaves a control. The filter must
    // take it as "restore the last message", not as a message of its own.
    QStatusTipEvent leave{QString()};
    QApplication::sendEvent(button, &leave);
    QCOMPARE(labelText(*bar, "messageLabel"), QString());

    // A fault told in the bar does not vanish when the pointer crosses a control.
    bar->showMessage(QStringLiteral("Device unplugged"));
    QApplication::sendEvent(button, &enter);
    QCOMPARE(labelText(*bar, "messageLabel"), QStringLiteral("Begin the measurement"));
    QApplication::sendEvent(button, &leave);
    QCOMPARE(labelText(*bar, "messageLabel"), QStringLiteral("Device unplugged"));
    QCOMPARE(bar->message(), QStringLiteral("Device unplugged"));
    delete filter;
}

void TestStatusBar::longMessageFitsTheBar()
{
    CData data;
    QMainWindow window;
    auto *bar = new MStatusBar(&window, &data);
    window.setStatusBar(bar);
    window.setCentralWidget(new QWidget(&window));
    window.resize(1300, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString whole = QStringLiteral("Recording /home/operator/Desktop/measurements/a/very/long/folder/name/"
                                         "that/goes/on/and/on/and/on/and/on/for/a/long/while/before/it/ends/0007_5KLV.xls ended: the disk is full. "
                                         "An XLS save needs about 12 MB free.");
    bar->showMessage(whole);
    auto *label = bar->findChild<QLabel *>(QStringLiteral("messageLabel"));
    // Shortening depends on the width the label gets from the layout, so the test waits for it.
    // The end of the text has to survive, because it tells the user what to do.
    QTRY_VERIFY2(label->text() != whole, qPrintable(label->text()));
    QVERIFY2(label->text().size() < whole.size(), qPrintable(label->text()));
    QVERIFY2(label->text().endsWith(QLatin1String("MB free.")), qPrintable(label->text()));
    // The full text stays reachable in the tool tip and through message(), though the label shows
    // less. A message that fits clears the tool tip again, as the "short" case below shows.
    QCOMPARE(label->toolTip(), whole);
    QCOMPARE(bar->message(), whole);
    // A long message must not push the window wider than the 1300 pixels it was given.
    QCOMPARE(window.width(), 1300);
    QVERIFY(label->geometry().right() <= bar->width());
    bar->showMessage(QStringLiteral("short"));
    QCOMPARE(label->text(), QStringLiteral("short"));
    QCOMPARE(label->toolTip(), QString());
}

void TestStatusBar::hoveringShowsAndClearsTip()
{
    CData data;
    QMainWindow window;
    auto *bar = new MStatusBar(&window, &data);
    window.setStatusBar(bar);
    auto *central = new QWidget(&window);
    auto *button = new QPushButton(QStringLiteral("Start"), central);
    button->setGeometry(10, 10, 100, 40);
    button->setStatusTip(QStringLiteral("Begin the measurement"));
    window.setCentralWidget(central);
    window.resize(1300, 300);
    MStatusTipFilter *filter = new MStatusTipFilter(&window);
    qApp->installEventFilter(filter);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Starts outside the button so that the next move really enters it. The button covers x 10 to
    // 109 and y 10 to 49 of the central widget, and (50, 20) within it lies at (60, 30).
    QTest::mouseMove(central, QPoint(200, 150));
    QTest::mouseMove(button, QPoint(50, 20));
    QTRY_COMPARE(labelText(*bar, "messageLabel"), QStringLiteral("Begin the measurement"));
    QTest::mouseMove(central, QPoint(300, 200));
    QTRY_COMPARE(labelText(*bar, "messageLabel"), QString());
    QVERIFY(bar->currentMessage().isEmpty());
    delete filter;
}

void TestStatusBar::tipFilterConsumesTipsForPlainStatusBar()
{
    QMainWindow window;
    auto *bar = new QStatusBar(&window);
    window.setStatusBar(bar);
    auto *filter = new MStatusTipFilter(&window);
    qApp->installEventFilter(filter);
    QStatusTipEvent tip(QStringLiteral("tip"));
    QApplication::sendEvent(&window, &tip);
    // The filter swallows the tip even though a plain QStatusBar has no message label to show it
    // in. Without the filter, Qt would show "tip" as a temporary message.
    QVERIFY(bar->currentMessage().isEmpty());
    delete filter;
}

void TestStatusBar::tipFilterIgnoresOtherEventsAndParents()
{
    // Kept by a plain widget, the filter passes tips on: Qt's own handling
    // shows them as a temporary message of the main window's bar.
    QMainWindow window;
    auto *bar = new QStatusBar(&window);
    window.setStatusBar(bar);
    QWidget notAMainWindow;
    MStatusTipFilter filter(&notAMainWindow);
    QStatusTipEvent tip(QStringLiteral("passed on"));
    // Calls the filter directly instead of installing it, so the return value can be checked:
    // false lets the event travel on, true ends it.
    QVERIFY(!filter.eventFilter(&window, &tip));
    QApplication::sendEvent(&window, &tip);
    QCOMPARE(bar->currentMessage(), QStringLiteral("passed on"));

    // With a main window as parent the same tip event is consumed, while an event of another type
    // still passes.
    MStatusTipFilter kept(&window);
    QEvent other(QEvent::ToolTip);
    QVERIFY(!kept.eventFilter(&window, &other));
    QVERIFY(kept.eventFilter(&window, &tip));
}

QTEST_MAIN(TestStatusBar)
#include "tst_mstatusbar.moc"
