/*
 * Checks a measurement program's top bar from the outside: which controls it shows, what they say,
 * which signals they send and how they are spread over one or two rows. A test builds the bar on a
 * fresh CData, attaches a recorder once the setup is done, operates controls or calls setters, and
 * compares the recorded lines. Clicks are requests, answered by setters such as
 * toggleInitializeButton(), so several tests check that a setter sends nothing back. Controls are
 * found by object name and menu entries by their text. The device registry is static, so a helper
 * fills it and empties it again.
 */
#include "cdata.h"
#include "cdevices.h"
#include "modalanswer.h"
#include "mtopbargui.h"
#include "testworkdir.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QWhatsThis>
#include <QtTest>

// Lets the pointer travel in a QVariant, which the signal spy needs for sendInitialize. It has to
// stand at global scope and before the first use of value<CDevices *>().
Q_DECLARE_METATYPE(CDevices *)

namespace {

// Every signal the top bar emits, as one line each, in the order emitted.
class SignalLog : public QObject
{
public:
    explicit SignalLog(MTopBarGui *bar)
    {
        // The name is kept as a bare pointer, which is fine for the string literals passed below
        // but not for a temporary buffer.
        auto plain = [this, bar](auto signal, const char *name) {
            connect(bar, signal, this, [this, name]() { lines << QLatin1String(name); });
        };
        plain(&MTopBarGui::sendShowClose, "sendShowClose");
        plain(&MTopBarGui::sendStopMeasurement, "sendStopMeasurement");
        plain(&MTopBarGui::sendOffset, "sendOffset");
        plain(&MTopBarGui::sendOffsetReset, "sendOffsetReset");
        plain(&MTopBarGui::sendShowAbout, "sendShowAbout");
        plain(&MTopBarGui::sendGetDevices, "sendGetDevices");
        connect(bar, &MTopBarGui::sendShowPage, this,
                [this](const QString &name) { lines << QStringLiteral("sendShowPage(%1)").arg(name); });
        connect(bar, &MTopBarGui::sendStartMeasurement, this, [this](bool state) {
            lines << QStringLiteral("sendStartMeasurement(%1)").arg(state ? "true" : "false");
        });
        connect(bar, &MTopBarGui::sendGuiSize, this,
                [this](int size) { lines << QStringLiteral("sendGuiSize(%1)").arg(size); });
        // The device pointer is left out because its value changes from run to run; the test for
        // choosing a device checks it through a spy.
        connect(bar, &MTopBarGui::sendInitialize, this, [this](CDevices *, int id, bool state) {
            lines << QStringLiteral("sendInitialize(%1,%2)").arg(id).arg(state ? "true" : "false");
        });
        // Records the bare file name, since the folder is a temporary one with a random name.
        connect(bar, &MTopBarGui::sendLoadDataCSV, this,
                [this](const QString &file) { lines << QStringLiteral("sendLoadDataCSV(%1)").arg(QFileInfo(file).fileName()); });
        connect(bar, &MTopBarGui::sendLoadDataXLS, this,
                [this](const QString &file) { lines << QStringLiteral("sendLoadDataXLS(%1)").arg(QFileInfo(file).fileName()); });
    }
    QStringList lines;
};

// Registry entries made by hand, as the device registry lists them.
class DeviceList
{
public:
    explicit DeviceList(const QStringList &names) { set(names); }
    ~DeviceList() { set({}); }
    void set(const QStringList &names)
    {
        // The registry is cleared before the entries are deleted, so it never refers to deleted
        // objects. Creating a CDevices with a name is all that is done to list it again.
        CDevices::clearList();
        qDeleteAll(m_entries);
        m_entries.clear();
        for (const QString &name : names)
            m_entries << new CDevices(name, CDevices::UsbDevice);
    }
    CDevices *root() { return &m_root; }

private:
    CDevices m_root;
    QList<CDevices *> m_entries;
};

// Never returns null: a missing control ends the whole test program through qFatal(), so callers
// use the result without a check.
template <class T>
T *child(MTopBarGui &bar, const char *name)
{
    T *found = bar.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("top bar has no %s", name);
    return found;
}

// Compares the exact text and returns the first match among all actions below the bar, including
// those inside menus. Hidden actions are found too, which the visibility checks rely on. As with
// child(), a missing action ends the program.
QAction *action(MTopBarGui &bar, const QString &text)
{
    for (QAction *a : bar.findChildren<QAction *>()) {
        if (a->text() == text)
            return a;
    }
    qFatal("top bar has no action %s", qPrintable(text));
    return nullptr;
}

// Row 0 is the upper row and row 1 the lower one. The lower row exists even in the single-row
// arrangement, where it is merely empty.
QHBoxLayout *row(MTopBarGui &bar, int index)
{
    return qobject_cast<QHBoxLayout *>(bar.layout()->itemAt(index)->layout());
}

// The row's widgets by object name, "|" for a stretch.
QStringList rowItems(QHBoxLayout *layout)
{
    QStringList items;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        // A stretch is a layout item without a widget. Hidden controls are still items of their
        // row, so they are listed too, and an arrangement can be compared whatever is shown.
        items << (item->widget() ? item->widget()->objectName() : QStringLiteral("|"));
    }
    return items;
}

// The order matters: shownControls() reports names in this order, so the expected lists in the
// tests have to follow it as well.
const QStringList kControls{QStringLiteral("deviceBox"),     QStringLiteral("deviceLabel"),
                            QStringLiteral("initializeButton"), QStringLiteral("refreshButton"),
                            QStringLiteral("startButton"),   QStringLiteral("stopButton"),
                            QStringLiteral("offsetButton"),  QStringLiteral("saveButton"),
                            QStringLiteral("settingsButton"), QStringLiteral("languageButton"),
                            QStringLiteral("sizeButton"),    QStringLiteral("aboutButton"),
                            QStringLiteral("helpButton"),    QStringLiteral("adminButton"),
                            QStringLiteral("exitButton")};

QStringList shownControls(MTopBarGui &bar)
{
    QStringList shown;
    for (const QString &name : kControls) {
        // Asks isHidden() instead of isVisible(), because most tests never show the bar, and then
        // isVisible() would be false for every control.
        if (!child<QWidget>(bar, name.toLatin1().constData())->isHidden())
            shown << name;
    }
    return shown;
}

} // namespace

class TestTopBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void construction();
    void deviceInUseArrangement_data();
    void deviceInUseArrangement();
    void deviceList_data();
    void deviceList();
    void initializeChoosesDevice();
    void initializeWithoutDeviceDoesNothing();
    void controlsEmit_data();
    void controlsEmit();
    void texts_data();
    void texts();
    void everyTipIsAlsoStatusTip();
    void startPauseCycle();
    void startScanAndStopMeasurement();
    void recordingIndication();
    void guiElementsOnlyTouchOffset();
    void menusPopUnderTheirButtons_data();
    void menusPopUnderTheirButtons();
    void setGuiSize_data();
    void setGuiSize();
    void rows_data();
    void rows();
    void resizeRearrangesRows();
    void loadMeasurement_data();
    void loadMeasurement();
    void loadRefusedWhileMeasuring();

private:
    TestWorkDir m_dir;
};

void TestTopBar::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The spy on sendInitialize has to recognise the pointer type by its name at run time.
    qRegisterMetaType<CDevices *>("CDevices*");
}

void TestTopBar::construction()
{
    CData data;
    MTopBarGui bar(nullptr, &data);
    QCOMPARE(bar.objectName(), QStringLiteral("mainMenu"));
    // Before a device is in use, the controls for measuring, offset and saving are hidden, and so
    // are the help and admin buttons.
    QCOMPARE(shownControls(bar),
             (QStringList{QStringLiteral("deviceBox"), QStringLiteral("initializeButton"), QStringLiteral("refreshButton"),
                          QStringLiteral("settingsButton"), QStringLiteral("languageButton"),
                          QStringLiteral("sizeButton"), QStringLiteral("aboutButton"), QStringLiteral("exitButton")}));
    QCOMPARE(child<QToolButton>(bar, "initializeButton")->text(), QStringLiteral("Initialize"));
    QVERIFY(!child<QToolButton>(bar, "initializeButton")->isChecked());
    QVERIFY(action(bar, QStringLiteral("Normal"))->isChecked());
    QVERIFY(!action(bar, QStringLiteral("Extra Large"))->isVisible());
    QVERIFY(!action(bar, QStringLiteral("Load measurement"))->isVisible());
    QCOMPARE(child<QComboBox>(bar, "deviceBox")->minimumWidth(), 200);
    // The single-row arrangement.
    QCOMPARE(row(bar, 1)->count(), 0);
    QCOMPARE(rowItems(row(bar, 0)).join(QLatin1Char(' ')),
             QStringLiteral("deviceBox deviceLabel initializeButton refreshButton | startButton stopButton offsetButton "
                            "| saveButton | settingsButton | languageButton sizeButton | aboutButton helpButton "
                            "adminButton exitButton"));
}

void TestTopBar::deviceInUseArrangement_data()
{
    QTest::addColumn<bool>("inUse");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("initializeText");
    QTest::addColumn<QString>("initializeTip");
    // With a device in use, its name label takes the place of the selection box and of Refresh,
    // and the measuring controls appear. Releasing it must bring back the arrangement from
    // construction.
    QTest::newRow("device in use")
        << true
        << QStringList{QStringLiteral("deviceLabel"),    QStringLiteral("initializeButton"), QStringLiteral("startButton"),
                       QStringLiteral("stopButton"),     QStringLiteral("offsetButton"),     QStringLiteral("saveButton"),
                       QStringLiteral("settingsButton"), QStringLiteral("languageButton"),   QStringLiteral("sizeButton"),
                       QStringLiteral("aboutButton"),    QStringLiteral("exitButton")}
        << "Deinitialize" << "Deinitialize the device";
    QTest::newRow("device released")
        << false
        << QStringList{QStringLiteral("deviceBox"),      QStringLiteral("initializeButton"), QStringLiteral("refreshButton"),
                       QStringLiteral("settingsButton"), QStringLiteral("languageButton"),   QStringLiteral("sizeButton"),
                       QStringLiteral("aboutButton"),    QStringLiteral("exitButton")}
        << "Initialize" << "Initialize the chosen device";
}

void TestTopBar::deviceInUseArrangement()
{
    QFETCH(bool, inUse);
    QFETCH(QStringList, shown);
    QFETCH(QString, initializeText);
    QFETCH(QString, initializeTip);
    CData data;
    MTopBarGui bar(nullptr, &data);
    DeviceList devices({QStringLiteral("<b>Sensor</b> A")});
    bar.setDeviceList(devices.root());
    SignalLog log(&bar);
    // Always through "in use" first, so that releasing is a real change.
    bar.toggleInitializeButton(true);
    bar.toggleInitializeButton(inUse);
    // Setting the state from outside must not send sendInitialize, or the answer to a request
    // would start the next request.
    QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join(QLatin1Char(','))));
    QCOMPARE(shownControls(bar), shown);
    auto *initialize = child<QToolButton>(bar, "initializeButton");
    QCOMPARE(initialize->isChecked(), inUse);
    QCOMPARE(initialize->text(), initializeText);
    QCOMPARE(initialize->toolTip(), initializeTip);
    QCOMPARE(initialize->statusTip(), initializeTip);
    QCOMPARE(initialize->whatsThis(), initializeTip);
    auto *label = child<QLabel>(bar, "deviceLabel");
    // Device names come from outside the program, so markup in them is shown literally.
    QCOMPARE(label->text(), QStringLiteral("<b>Sensor</b> A"));
    QCOMPARE(label->textFormat(), Qt::PlainText);

    // What the device does follows its name, until it is taken into use anew.
    bar.setDeviceState(QStringLiteral("not answering since 10:42:05"));
    QCOMPARE(label->text(), QStringLiteral("<b>Sensor</b> A \u2014 not answering since 10:42:05"));
    bar.setDeviceState(QString());
    QCOMPARE(label->text(), QStringLiteral("<b>Sensor</b> A"));
    bar.setDeviceState(QStringLiteral("unplugged"));
    // The button already has this state, so nothing about the arrangement changes; the call must
    // still reset the label to the bare name.
    bar.toggleInitializeButton(inUse);
    QCOMPARE(label->text(), QStringLiteral("<b>Sensor</b> A"));
}

void TestTopBar::deviceList_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("current");
    const QStringList three{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QTest::newRow("first list selects the first entry") << QStringList() << -1 << three << three << 0;
    // "c" was chosen at index 2 and now stands at index 1, yet index 2 stays selected, which is
    // now "z".
    QTest::newRow("selection kept by index, not by name")
        << three << 2 << QStringList{QStringLiteral("x"), QStringLiteral("c"), QStringLiteral("z")}
        << QStringList{QStringLiteral("x"), QStringLiteral("c"), QStringLiteral("z")} << 2;
    // Index 2 does not exist in a list of two, so the box ends at -1 instead of falling back to
    // the first entry.
    QTest::newRow("index beyond the new list selects nothing")
        << three << 2 << QStringList{QStringLiteral("a"), QStringLiteral("b")}
        << QStringList{QStringLiteral("a"), QStringLiteral("b")} << -1;
    // An unnamed device is shown as "-", so its row can still be seen and chosen.
    QTest::newRow("empty name listed as -")
        << QStringList() << -1 << QStringList{QString(), QStringLiteral("n")}
        << QStringList{QStringLiteral("-"), QStringLiteral("n")} << 0;
    QTest::newRow("empty registry") << three << 1 << QStringList() << QStringList() << -1;
}

void TestTopBar::deviceList()
{
    QFETCH(QStringList, before);
    QFETCH(int, selected);
    QFETCH(QStringList, after);
    QFETCH(QStringList, listed);
    QFETCH(int, current);
    CData data;
    MTopBarGui bar(nullptr, &data);
    auto *box = child<QComboBox>(bar, "deviceBox");
    DeviceList devices(before);
    bar.setDeviceList(devices.root());
    // A row with -1 leaves the box as setDeviceList() filled it, so the starting selection itself
    // is under test.
    if (selected >= 0)
        box->setCurrentIndex(selected);
    devices.set(after);
    bar.setDeviceList(devices.root());
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
        texts << box->itemText(i);
        // Each entry carries its own registry index as item data, whatever its name is.
        QCOMPARE(box->itemData(i).toInt(), i);
    }
    QCOMPARE(texts, listed);
    QCOMPARE(box->currentIndex(), current);
}

void TestTopBar::initializeChoosesDevice()
{
    CData data;
    MTopBarGui bar(nullptr, &data);
    DeviceList devices({QStringLiteral("usb one"), QStringLiteral("net two")});
    bar.setDeviceList(devices.root());
    child<QComboBox>(bar, "deviceBox")->setCurrentIndex(1);
    // Selects another device than the box shows, so the index 1 found after the click must have
    // been set by the click.
    CDevices::select(0);
    QSignalSpy spy(&bar, &MTopBarGui::sendInitialize);
    child<QToolButton>(bar, "initializeButton")->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).value<CDevices *>(), devices.root());
    QCOMPARE(spy.first().at(1).toInt(), 1);
    QCOMPARE(spy.first().at(2).toBool(), true);
    QCOMPARE(CDevices::selectedIndex(), 1);
    QCOMPARE(child<QLabel>(bar, "deviceLabel")->text(), QStringLiteral("net two"));
    // The main window answers with the state that resulted.
    bar.toggleInitializeButton(true);
    child<QToolButton>(bar, "initializeButton")->click();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.last().at(2).toBool(), false);
}

void TestTopBar::initializeWithoutDeviceDoesNothing()
{
    CData data;
    MTopBarGui bar(nullptr, &data);
    DeviceList devices({});
    bar.setDeviceList(devices.root());
    SignalLog log(&bar);
    auto *initialize = child<QToolButton>(bar, "initializeButton");
    // The click still toggles the button, but nothing is sent, and the text and the selection box
    // stay as they were because both wait for toggleInitializeButton().
    initialize->click();
    QVERIFY(log.lines.isEmpty());
    QVERIFY2(initialize->isChecked(), "the button keeps its new state until the main window answers");
    QCOMPARE(initialize->text(), QStringLiteral("Initialize"));
    QVERIFY(!child<QComboBox>(bar, "deviceBox")->isHidden());
}

void TestTopBar::controlsEmit_data()
{
    // Holds either the object name of a button or the text of a menu action; the test tries the
    // button first. "Offset" therefore means the action, as the button is called "offsetButton".
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("emitted");
    auto page = [](const char *name) { return QStringList{QStringLiteral("sendShowPage(%1)").arg(QLatin1String(name))}; };
    QTest::newRow("Refresh") << "refreshButton" << QStringList{QStringLiteral("sendGetDevices")};
    QTest::newRow("Exit") << "exitButton" << QStringList{QStringLiteral("sendShowClose")};
    QTest::newRow("Stop") << "stopButton" << QStringList{QStringLiteral("sendStopMeasurement")};
    QTest::newRow("About: page first, then the page is filled")
        << "aboutButton" << QStringList{QStringLiteral("sendShowPage(aboutWindow)"), QStringLiteral("sendShowAbout")};
    QTest::newRow("Settings opens the page, not its menu") << "settingsButton" << page("settings");
    QTest::newRow("Language") << "languageButton" << page("languageGui");
    QTest::newRow("Help sends no page") << "helpButton" << QStringList();
    QTest::newRow("sensors action") << "Sensors.." << page("sensors");
    QTest::newRow("console action") << "Console.." << page("console");
    QTest::newRow("plot settings action") << "Plot.." << page("plotSettings");
    QTest::newRow("alarm settings action") << "Alarm.." << page("alarmSettings");
    QTest::newRow("save measurement action") << "Save measurement" << page("saveMeasurement");
    QTest::newRow("save plot action") << "Save plot" << page("savePlot");
    QTest::newRow("offset action") << "Offset" << QStringList{QStringLiteral("sendOffset")};
    QTest::newRow("reset offset action") << "Reset Offset" << QStringList{QStringLiteral("sendOffsetReset")};
    // The numbers are the size values handed on with the signal. Normal is already checked at the
    // start, and triggering it must still send 0.
    QTest::newRow("size Normal") << "Normal" << QStringList{QStringLiteral("sendGuiSize(0)")};
    QTest::newRow("size Large") << "Large" << QStringList{QStringLiteral("sendGuiSize(30)")};
    QTest::newRow("size Extra Large") << "Extra Large" << QStringList{QStringLiteral("sendGuiSize(60)")};
}

void TestTopBar::controlsEmit()
{
    QFETCH(QString, control);
    QFETCH(QStringList, emitted);
    CData data;
    MTopBarGui bar(nullptr, &data);
    SignalLog log(&bar);
    if (auto *button = bar.findChild<QAbstractButton *>(control)) {
        // click() also works on a hidden button, so controls that need a device can be tested
        // without arranging one.
        button->click();
    } else {
        QAction *a = action(bar, control);
        a->setVisible(true); // hidden actions are disabled
        a->trigger();
    }
    // The Help button switches the whole application into "What's This?" mode, which would
    // otherwise stay on and catch clicks in later tests.
    if (QWhatsThis::inWhatsThisMode())
        QWhatsThis::leaveWhatsThisMode();
    QCOMPARE(log.lines, emitted);
}

void TestTopBar::texts_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");
    // True where the help text repeats the tip, false where the control has no help text at all.
    QTest::addColumn<bool>("whatsThis");
    QTest::newRow("Start") << "startButton" << "Start" << "Begin the measurement" << true;
    QTest::newRow("Refresh") << "refreshButton" << "Refresh" << "Search for new connected devices" << true;
    QTest::newRow("device box") << "deviceBox" << "" << "Select a device to use" << true;
    QTest::newRow("Offset button") << "offsetButton" << "Offset" << "Show offset settings" << true;
    QTest::newRow("Stop") << "stopButton" << "Stop" << "Stop the measurement" << true;
    QTest::newRow("Save") << "saveButton" << "" << "Open the save menu" << false;
    QTest::newRow("Settings") << "settingsButton" << "" << "Open the settings" << false;
    QTest::newRow("Language") << "languageButton" << "" << "Open the language settings" << false;
    QTest::newRow("Size") << "sizeButton" << "" << "Change the size of the gui" << false;
    QTest::newRow("About") << "aboutButton" << "" << "Show information about the application" << false;
    QTest::newRow("Exit") << "exitButton" << "" << "Close the application" << false;
    QTest::newRow("offset action") << "Offset"
                                   << "Offset"
                                   << "Average a certain amount of values on all channels to reset all following data "
                                      "to zero"
                                   << false;
    QTest::newRow("reset offset action") << "Reset Offset" << "Reset Offset" << "Set the offset on all channels to zero"
                                         << true;
    QTest::newRow("plot settings action") << "Plot.." << "Plot.." << "Show the settings for the plot" << true;
    QTest::newRow("alarm settings action") << "Alarm.." << "Alarm.." << "Show the settings for the alarm" << true;
    QTest::newRow("save plot action") << "Save plot" << "Save plot" << "Save the current plot" << true;
    QTest::newRow("save measurement action") << "Save measurement" << "Save measurement"
                                             << "Save the measurement into a file" << false;
    QTest::newRow("load measurement action") << "Load measurement" << "Load measurement"
                                             << "Load a measurement from a file to the plot" << false;
}

void TestTopBar::texts()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, tip);
    QFETCH(bool, whatsThis);
    CData data;
    MTopBarGui bar(nullptr, &data);
    QString shownText, toolTip, statusTip, help;
    if (auto *widget = bar.findChild<QWidget *>(control)) {
        // The device box is a widget but not a button, so its text stays null here, which equals
        // the empty text expected in its row.
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            shownText = button->text();
        toolTip = widget->toolTip();
        statusTip = widget->statusTip();
        help = widget->whatsThis();
    } else {
        QAction *a = action(bar, control);
        shownText = a->text();
        toolTip = a->toolTip();
        statusTip = a->statusTip();
        help = a->whatsThis();
    }
    QCOMPARE(shownText, text);
    QCOMPARE(toolTip, tip);
    QCOMPARE(statusTip, tip);
    QCOMPARE(help, whatsThis ? tip : QString());
}

void TestTopBar::everyTipIsAlsoStatusTip()
{
    CData data;
    // Set before the bar is built, because the "Stop saving" action looked up next is expected in
    // a bar that starts during a recording.
    data.saving = true;
    MTopBarGui bar(nullptr, &data);
    QCOMPARE(action(bar, QStringLiteral("Stop saving"))->statusTip(), QStringLiteral("Stop saving after confirmation"));
    for (QWidget *w : bar.findChildren<QWidget *>()) {
        if (!w->toolTip().isEmpty())
            QVERIFY2(w->statusTip() == w->toolTip(), qPrintable(w->objectName()));
    }
    for (QAction *a : bar.findChildren<QAction *>()) {
        // The condition looks at the status tip because QAction::toolTip() falls back to the
        // action's text when no tip was set. Testing the tool tip instead would report actions
        // that simply have no tip.
        if (!a->statusTip().isEmpty())
            QVERIFY2(a->statusTip() == a->toolTip(), qPrintable(a->text()));
    }
    for (const char *untitled : {"helpButton", "adminButton"})
        QVERIFY(child<QToolButton>(bar, untitled)->toolTip().isEmpty());
}

void TestTopBar::startPauseCycle()
{
    CData data;
    MTopBarGui bar(nullptr, &data);
    SignalLog log(&bar);
    auto *start = child<QPushButton>(bar, "startButton");
    // Start is a toggle: the first click sends true and turns the button into Pause, the second
    // sends false and turns it back. The texts change with the click itself, without waiting for
    // an answer.
    start->click();
    QCOMPARE(start->text(), QStringLiteral("Pause"));
    QCOMPARE(start->statusTip(), QStringLiteral("Pause/Continue the measurement"));
    start->click();
    QCOMPARE(start->text(), QStringLiteral("Start"));
    QCOMPARE(start->toolTip(), QStringLiteral("Begin the measurement"));
    QCOMPARE(log.lines, (QStringList{QStringLiteral("sendStartMeasurement(true)"),
                                     QStringLiteral("sendStartMeasurement(false)")}));
}

void TestTopBar::startScanAndStopMeasurement()
{
    CData data;
    MTopBarGui bar(nullptr, &data);
    SignalLog log(&bar);
    QSignalSpy stopped(&data, &CData::saveStoped);
    auto *start = child<QPushButton>(bar, "startButton");

    data.saving = true;
    // Start has not been pressed, so there is no measurement to end, and the recording flag must
    // survive the call.
    bar.setStopMeasurement();
    QVERIFY2(data.saving && stopped.isEmpty(), "an unpressed Start must not end a recording");

    // The second call finds the button already pressed and must not send a second request.
    bar.startScan();
    bar.startScan();
    QCOMPARE(log.lines, QStringList{QStringLiteral("sendStartMeasurement(true)")});
    QVERIFY(start->isChecked());

    // Releases Start without sending sendStartMeasurement(false), so the log stays at one line,
    // and also ends the recording: saveStoped comes once and data.saving becomes false.
    bar.setStopMeasurement();
    QVERIFY(!start->isChecked());
    QCOMPARE(start->text(), QStringLiteral("Start"));
    QCOMPARE(log.lines.size(), 1); // released without a request
    QCOMPARE(stopped.count(), 1);
    QVERIFY(!data.saving);
}

void TestTopBar::recordingIndication()
{
    CData data;
    MTopBarGui bar(nullptr, &data);
    SignalLog log(&bar);
    QSignalSpy stopped(&data, &CData::saveStoped);
    auto *save = child<QToolButton>(bar, "saveButton");

    // Beginning a recording also starts the measurement and turns the Save button into a stop
    // button. The call is not expected to set data.saving, which is why the test sets it itself
    // before the click.
    bar.handleSaveStart();
    QCOMPARE(log.lines, QStringList{QStringLiteral("sendStartMeasurement(true)")});
    QCOMPARE(save->styleSheet(), QStringLiteral("background: red"));
    QCOMPARE(save->toolTip(), QStringLiteral("Stop saving"));
    QCOMPARE(save->statusTip(), QStringLiteral("Stop saving"));

    data.saving = true;
    save->click();
    QCOMPARE(stopped.count(), 1);
    QVERIFY2(!data.saving, "one click on the red Save button ends the recording");

    bar.handleSaveStop();
    QVERIFY(save->styleSheet().isEmpty());
    QCOMPARE(save->toolTip(), QStringLiteral("Open the save menu"));
    // The flag is set again on purpose: once handleSaveStop() has reset the button, a click opens
    // the menu even with data.saving true. What the click does follows the button's indication,
    // not the flag.
    data.saving = true;
    save->click(); // opens the save menu again, ends nothing
    // Finds the save menu through one of its entries; value(0) gives null instead of failing if
    // the action sits in no widget. The menu must be hidden again, or it would stay open as a
    // popup after the test.
    auto *menu = action(bar, QStringLiteral("Save plot"))->associatedWidgets().value(0);
    QVERIFY(menu && menu->isVisible());
    menu->hide();
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(log.lines.size(), 1);
}

void TestTopBar::guiElementsOnlyTouchOffset()
{
    CData data;
    MTopBarGui bar(nullptr, &data);
    const QStringList shown = shownControls(bar);
    // The argument works the other way round than the name may suggest: true disables the Offset
    // button and false enables it. No control is shown or hidden by it, and the other controls
    // tested stay enabled.
    bar.setGuiElements(true);
    QVERIFY(!child<QToolButton>(bar, "offsetButton")->isEnabled());
    bar.setGuiElements(false);
    QVERIFY(child<QToolButton>(bar, "offsetButton")->isEnabled());
    QCOMPARE(shownControls(bar), shown);
    for (const char *other : {"startButton", "stopButton", "saveButton", "initializeButton"})
        QVERIFY(child<QWidget>(bar, other)->isEnabled());
}

void TestTopBar::menusPopUnderTheirButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("offset") << "offsetButton" << QStringList{QStringLiteral("Offset"), QStringLiteral("Reset Offset")};
    QTest::newRow("size") << "sizeButton"
                          << QStringList{QStringLiteral("Normal"), QStringLiteral("Large"), QStringLiteral("Extra Large")};
    // The list includes "Load measurement" although that action is hidden at first, because
    // QMenu::actions() returns hidden actions as well.
    QTest::newRow("save") << "saveButton"
                          << QStringList{QStringLiteral("Save measurement"), QStringLiteral("Save plot"),
                                         QStringLiteral("Load measurement")};
    QTest::newRow("admin") << "adminButton" << QStringList{QStringLiteral("Sensors.."), QStringLiteral("Console..")};
}

void TestTopBar::menusPopUnderTheirButtons()
{
    QFETCH(QString, button);
    QFETCH(QStringList, entries);
    CData data;
    QWidget window;
    auto *bar = new MTopBarGui(&window, &data);
    // Offset and Save are hidden until a device is in use. The admin button stays hidden even
    // then, so the test shows it by hand; without both steps the visibility check below would
    // fail.
    bar->toggleInitializeButton(true);
    child<QWidget>(*bar, "adminButton")->show();
    window.resize(1300, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *control = bar->findChild<QToolButton *>(button);
    QVERIFY(control && control->isVisible());
    SignalLog log(bar);
    control->click();
    QMenu *menu = nullptr;
    // The click returns with the menu still open, so the menu can be inspected here without a
    // second event loop. At most one popup is expected to be visible.
    for (QMenu *candidate : bar->findChildren<QMenu *>()) {
        if (candidate->isVisible())
            menu = candidate;
    }
    QVERIFY2(menu, "the button opens its menu");
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << a->text();
    QCOMPARE(texts, entries);
    // The menu's upper left corner has to meet the button's lower left corner, compared in screen
    // coordinates.
    QCOMPARE(menu->pos(), control->mapToGlobal(QPoint(0, control->height())));
    QVERIFY2(!menu->activeAction(), "no entry is preselected");
    QVERIFY(log.lines.isEmpty());
    menu->hide();
}

void TestTopBar::setGuiSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("checked");
    QTest::newRow("Normal") << 0 << "Normal";
    QTest::newRow("Large") << 30 << "Large";
    QTest::newRow("Extra Large") << 60 << "Extra Large";
    // Only the exact values 30 and 60 select Large and Extra Large; 10 and 45 are not rounded to
    // the nearest size but fall back to Normal.
    QTest::newRow("10 counts as Normal") << 10 << "Normal";
    QTest::newRow("45 counts as Normal") << 45 << "Normal";
}

void TestTopBar::setGuiSize()
{
    QFETCH(int, size);
    QFETCH(QString, checked);
    CData data;
    MTopBarGui bar(nullptr, &data);
    SignalLog log(&bar);
    // Starts from Large so that the rows expecting Normal need a real change, as Normal is already
    // checked after construction.
    bar.setGuiSize(MApplicationStyle::Large);
    bar.setGuiSize(MApplicationStyle::GuiSizeStates(size));
    QVERIFY(action(bar, checked)->isChecked());
    int checkedCount = 0;
    for (const char *name : {"Normal", "Large", "Extra Large"})
        checkedCount += action(bar, QLatin1String(name))->isChecked() ? 1 : 0;
    QCOMPARE(checkedCount, 1);
    // The setter reports a size chosen elsewhere, so it must not send sendGuiSize again.
    QVERIFY(log.lines.isEmpty());
}

void TestTopBar::rows_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("guiSize");
    QTest::addColumn<bool>("twoRows");
    // Two rows need both conditions: a width of at most 1400 pixels and a size value of at least
    // 30. The rows around 1400/1401 and 29/30 pin both limits, and 800 pixels at Normal shows that
    // a narrow bar alone is not enough.
    QTest::newRow("1400 px, Large") << 1400 << 30 << true;
    QTest::newRow("1401 px, Large") << 1401 << 30 << false;
    QTest::newRow("1400 px, Normal") << 1400 << 0 << false;
    QTest::newRow("800 px, Normal") << 800 << 0 << false;
    QTest::newRow("800 px, Extra Large") << 800 << 60 << true;
    QTest::newRow("1400 px, size 29") << 1400 << 29 << false;
}

void TestTopBar::rows()
{
    QFETCH(int, width);
    QFETCH(int, guiSize);
    QFETCH(bool, twoRows);
    CData data;
    MTopBarGui bar(nullptr, &data);
    const QString oneRow = rowItems(row(bar, 0)).join(QLatin1Char(' '));
    // Two passes: rearranging again must neither lose nor double an item.
    for (int pass = 0; pass < 2; ++pass) {
        data.guiSize = guiSize;
        bar.resize(width, 60);
        // The bar is never shown in this test, and Qt holds back resize events for hidden widgets,
        // so the rearranging is asked for directly.
        bar.refillLayout();
        const QStringList first = rowItems(row(bar, 0));
        const QStringList second = rowItems(row(bar, 1));
        if (twoRows) {
            // The stretch that stands between Offset and Save in the single row disappears here,
            // because the break between the rows takes its place.
            QCOMPARE(first.join(QLatin1Char(' ')),
                     QStringLiteral("deviceBox deviceLabel initializeButton refreshButton | startButton stopButton "
                                    "offsetButton"));
            QCOMPARE(second.join(QLatin1Char(' ')),
                     QStringLiteral("saveButton | settingsButton | languageButton sizeButton | aboutButton helpButton "
                                    "adminButton exitButton"));
        } else {
            QCOMPARE(first.join(QLatin1Char(' ')), oneRow);
            QVERIFY(second.isEmpty());
        }
        // Switches to the opposite arrangement before the next pass: from two rows by going back
        // to size 0, from one row by size 30 at a width of 1000. The second pass thus has to
        // rebuild its arrangement from the other one.
        data.guiSize = twoRows ? 0 : 30;
        bar.resize(twoRows ? width : 1000, 60);
        bar.refillLayout();
    }
}

void TestTopBar::resizeRearrangesRows()
{
    CData data;
    data.guiSize = 30;
    QWidget window;
    auto *bar = new MTopBarGui(&window, &data);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window has no layout, so the bar keeps the width it is given. The wide step comes first
    // and is waited for, so the second row seen afterwards must come from the resize to 1200.
    bar->resize(1401, 80);
    QTRY_COMPARE(row(*bar, 1)->count(), 0);
    bar->resize(1200, 80);
    QTRY_VERIFY(row(*bar, 1)->count() > 0);
    QCOMPARE(rowItems(row(*bar, 1)).first(), QStringLiteral("saveButton"));
}

void TestTopBar::loadMeasurement_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("emitted");
    QTest::newRow("data.csv") << "data.csv" << QStringList{QStringLiteral("sendLoadDataCSV(data.csv)")};
    QTest::newRow("book.xls") << "book.xls" << QStringList{QStringLiteral("sendLoadDataXLS(book.xls)")};
    QTest::newRow("upper-case suffix ignored") << "data.CSV" << QStringList();
    QTest::newRow("notes.txt ignored") << "notes.txt" << QStringList();
    // The file type is decided by finding "csv" or "xls" within the last four characters, with
    // case respected. "log.xcsv" ends in "xcsv" and counts as CSV, while "data.csv.bak" ends in
    // ".bak" and is ignored.
    QTest::newRow("csv inside the last four characters") << "log.xcsv" << QStringList{QStringLiteral("sendLoadDataCSV(log.xcsv)")};
    QTest::newRow("csv before the last four characters") << "data.csv.bak" << QStringList();
    QTest::newRow("dialog cancelled") << QString() << QStringList();
}

void TestTopBar::loadMeasurement()
{
    QFETCH(QString, file);
    QFETCH(QStringList, emitted);
    CData data;
    MTopBarGui bar(nullptr, &data);
    SignalLog log(&bar);
    // A folder of its own, so that no earlier file is offered for completion.
    QTemporaryDir folder(m_dir.filePath(QStringLiteral("load-XXXXXX")));
    QString path;
    if (!file.isEmpty()) {
        path = folder.filePath(file);
        QFile f(path);
        // Writes the six bytes of a short line so that the chosen file really exists. The file is
        // closed at the end of this block, before the dialog opens.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("1;2;3\n") == 6);
    }
    QString caption;
    answerNextModal<QFileDialog>([path, &caption](QFileDialog *dialog) {
        caption = dialog->windowTitle();
        if (path.isEmpty()) {
            dialog->reject();
        } else {
            // Typed as a whole path: selectFile() changes folders in the
            // background, and accepting before that has finished fails.
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                edit->setText(path);
            // Called by name because accept() is protected in QFileDialog.
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    // Calling by name reaches the slot through the meta-object and returns false if there is no
    // such slot. The call runs directly and returns after the dialog has been answered, so caption
    // and log are complete on the next line.
    QVERIFY(QMetaObject::invokeMethod(&bar, "loadData"));
    QCOMPARE(caption, QStringLiteral("Select measurement file"));
    QCOMPARE(log.lines, emitted);
}

void TestTopBar::loadRefusedWhileMeasuring()
{
    CData data;
    data.measurementRunning = true;
    MTopBarGui bar(nullptr, &data);
    SignalLog log(&bar);
    QString title, text;
    // The box is modal, so its texts are copied out while it is open and compared after loadData()
    // has returned.
    answerNextModal<QMessageBox>([&title, &text](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        box->accept();
    });
    QVERIFY(QMetaObject::invokeMethod(&bar, "loadData"));
    QCOMPARE(title, QStringLiteral("Warning"));
    QCOMPARE(text, QStringLiteral("Please stop the current measurement before loading any file!"));
    // Neither load signal may be sent once the request has been refused.
    QVERIFY(log.lines.isEmpty());
}

QTEST_MAIN(TestTopBar)
#include "tst_mtopbargui.moc"
