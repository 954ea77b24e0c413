/*
 * Tests the number picker at three levels: the QML wheels alone, the widget that wraps them, and
 * that widget wired both ways to a spin box; a last test covers the hover window. The tests call
 * the QML functions by name and read a number back digit by digit. The rule behind most of them is
 * that a value set by code is silent, while a turned wheel reports a change and is remembered
 * until the next set value. The two-way wiring depends on this, as it would otherwise echo.
 */
#include "mhoverwindow.h"
#include "mtumbler.h"

#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {
// QML functions take and return QVariant, so argument and result are passed in that type. An
// invalid argument means a call without one. A failed call logs a warning and returns an invalid
// variant, which reads as 0 or false.
QVariant callPicker(QObject *target, const char *function, const QVariant &argument = QVariant())
{
    QVariant result;
    const bool ok = argument.isValid()
        ? QMetaObject::invokeMethod(target, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, argument))
        : QMetaObject::invokeMethod(target, function, Q_RETURN_ARG(QVariant, result));
    if (!ok)
        qWarning("picker function %s failed", function);
    return result;
}

// The digits the wheels show, thousands first, "-" or "+" in front.
QString shownDigits(QObject *root)
{
    QObject *sign = root->findChild<QObject *>(QStringLiteral("sign"));
    QString digits = callPicker(sign, "currentIndexAt", 0).toInt() == 1 ? "-" : "+";
    for (const char *name : {"thousands", "hundreds", "tens", "ones", "tenths", "hundredths", "thousandths"}) {
        QObject *wheel = root->findChild<QObject *>(QString::fromLatin1(name));
        if (!wheel)
            return QStringLiteral("no wheel ") + name;
        digits += QString::number(callPicker(wheel, "currentIndexAt", 0).toInt());
    }
    // The sign and four whole digits fill positions 0 to 4, so the point goes in at 5: "+0012500"
    // becomes "+0012.500".
    return digits.insert(5, '.');
}

// Moves one wheel without going through setValue, so the picker takes it for a turn by the user.
// The arguments are column 0, the new index, which equals the digit, and a third value of 0.
void turnWheel(QObject *root, const char *name, int index)
{
    QObject *wheel = root->findChild<QObject *>(QString::fromLatin1(name));
    QVariant ignored;
    QMetaObject::invokeMethod(wheel, "setCurrentIndexAt", Q_RETURN_ARG(QVariant, ignored), Q_ARG(QVariant, 0),
                              Q_ARG(QVariant, index), Q_ARG(QVariant, 0));
}
} // namespace

class TestNumberPicker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void digitsOfValue_data();
    void digitsOfValue();
    void hiddenDecimalsAndSignDropOut();
    void onlyUserTurnsReportChanges();
    void tumblerTalksToThePicker();
    void spinBoxAndPickerFollowEachOther();
    void tumblerWithoutPickerIsAnEmptyWidget();
    void hoverWindowExits_data();
    void hoverWindowExits();

private:
    std::unique_ptr<QObject> createPicker();
    // The engine has to outlive the objects it creates. As a member it does, since the pickers are
    // locals of the tests.
    QQmlEngine m_engine;
};

std::unique_ptr<QObject> TestNumberPicker::createPicker()
{
    QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/QML/NumberPicker")));
    // create() returns null on failure. The errors are printed here, as they are lost with the
    // component, and the caller has to check the result.
    std::unique_ptr<QObject> root(component.create());
    if (!root)
        qWarning() << component.errors();
    return root;
}

void TestNumberPicker::initTestCase()
{
    // A failure in initTestCase() stops the test functions from running, so a missing QML module
    // is reported once, not by each of them.
    QVERIFY2(createPicker(), "the number picker does not load (QML modules missing?)");
}

void TestNumberPicker::digitsOfValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<double>("readBack");
    QTest::newRow("zero") << 0.0 << "+0000.000" << 0.0;
    // In doubles 1.005 * 1000 is 1004.9999999999999, so plain truncation would show 1.004. Plain
    // rounding would in turn lift 1.0005 to 1.001. These rows require decimals to be cut off, but
    // only after such double errors are evened out.
    QTest::newRow("thousandth below its double") << 1.001 << "+0001.001" << 1.001;
    QTest::newRow("half a thousandth is dropped") << 1.0005 << "+0001.000" << 1.0;
    QTest::newRow("1.005") << 1.005 << "+0001.005" << 1.005;
    QTest::newRow("2.01") << 2.01 << "+0002.010" << 2.01;
    QTest::newRow("12.5") << 12.5 << "+0012.500" << 12.5;
    QTest::newRow("negative") << -3.25 << "-0003.250" << -3.25;
    QTest::newRow("largest") << 9999.999 << "+9999.999" << 9999.999;
    // There are four wheels for whole digits, so 12345 keeps only 2345, and the value read back
    // differs from the one set.
    QTest::newRow("higher digits are lost") << 12345.0 << "+2345.000" << 2345.0;
    QTest::newRow("below a thousandth") << 0.0004 << "+0000.000" << 0.0;
}

void TestNumberPicker::digitsOfValue()
{
    QFETCH(double, value);
    QFETCH(QString, digits);
    QFETCH(double, readBack);
    auto root = createPicker();
    QVERIFY(root);
    callPicker(root.get(), "setValue", value);
    QCOMPARE(shownDigits(root.get()), digits);
    QCOMPARE(callPicker(root.get(), "value").toDouble(), readBack);
}

void TestNumberPicker::hiddenDecimalsAndSignDropOut()
{
    auto root = createPicker();
    QVERIFY(root);
    callPicker(root.get(), "setValue", -42.75);
    callPicker(root.get(), "setDecimalVisible", false);
    // Hidden wheels are left out of the value but keep their positions: -42.75 reads as -42, then
    // as 42 without the sign, and as -42.75 once both are shown again.
    QCOMPARE(callPicker(root.get(), "value").toDouble(), -42.0);
    QVERIFY(!root->findChild<QObject *>("tenths")->property("visible").toBool());
    callPicker(root.get(), "hideSignColumn");
    QCOMPARE(callPicker(root.get(), "value").toDouble(), 42.0);
    callPicker(root.get(), "setDecimalVisible", true);
    callPicker(root.get(), "showSignColumn");
    QVERIFY(root->findChild<QObject *>("point")->property("visible").toBool());
    QCOMPARE(callPicker(root.get(), "value").toDouble(), -42.75);
}

void TestNumberPicker::onlyUserTurnsReportChanges()
{
    auto root = createPicker();
    QVERIFY(root);
    // The signal is declared in QML and has no C++ member pointer, so the spy needs the string
    // form.
    QSignalSpy changed(root.get(), SIGNAL(sendValueChanged()));
    callPicker(root.get(), "setValue", 1234.567);
    callPicker(root.get(), "setValue", -8.0);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!callPicker(root.get(), "wheelTurned").toBool());

    turnWheel(root.get(), "tens", 5);
    QCOMPARE(changed.count(), 1);
    QVERIFY(callPicker(root.get(), "wheelTurned").toBool());
    // The wheels stood at -0008.000; the tens wheel at 5 makes it -58.
    QCOMPARE(callPicker(root.get(), "value").toDouble(), -58.0);

    callPicker(root.get(), "setValue", 3.0);
    QVERIFY2(!callPicker(root.get(), "wheelTurned").toBool(), "setValue does not start afresh");
}

void TestNumberPicker::tumblerTalksToThePicker()
{
    // Declared before the tumbler, so that the tumbler is destroyed first. The other way round,
    // the parent would delete a child that lives on the stack.
    QWidget parent;
    MTumbler tumbler(&parent);
    QVERIFY(tumbler.isLoaded());
    QSignalSpy changed(&tumbler, &MTumbler::valueChanged);
    tumbler.setValue(42);
    tumbler.setDecimalVisible(false);
    QCOMPARE(tumbler.value(), 42.0);
    tumbler.setDecimalVisible(true);
    tumbler.setValue(12.5);
    QCOMPARE(tumbler.value(), 12.5);
    QCOMPARE(tumbler.index(), 0);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!tumbler.wheelTurned());

    // A turn by the user reaches the owner at once with the new value:
    // two notches of a mouse wheel over the tens wheel.
    parent.show();
    QQuickWidget *view = tumbler.findChild<QQuickWidget *>();
    QVERIFY(view && view->rootObject());
    QVERIFY(QTest::qWaitForWindowExposed(view));
    auto *tens = qobject_cast<QQuickItem *>(view->rootObject()->findChild<QObject *>("tens"));
    QVERIFY(tens);
    const QPointF centre = tens->mapToScene(QPointF(tens->width() / 2, tens->height() / 2));
    // A notch is 120 units, so 240 moves the tens wheel two steps, from 1 to 3, and 12.5 becomes
    // 32.5.
    QWheelEvent notches(centre, view->mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, 240), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &notches);
    // The wheel may report values on its way, so only the last one is compared, not the number of
    // signals.
    QVERIFY(changed.count() >= 1);
    QCOMPARE(changed.last().first().toDouble(), 32.5);
    QCOMPARE(tumbler.value(), 32.5);
    QVERIFY(tumbler.wheelTurned());

    // A symmetric range shows the sign wheel, any other hides it.
    tumbler.setValue(-3.0);
    tumbler.fillModel(0, 10, 1);
    // The sign wheel stays at minus while hidden, so -3 reads as 3 for the range 0 to 10 and as -3
    // again for -10 to 10.
    QCOMPARE(tumbler.value(), 3.0);
    tumbler.fillModel(-10, 10, 1);
    QCOMPARE(tumbler.value(), -3.0);
}

void TestNumberPicker::spinBoxAndPickerFollowEachOther()
{
    // Wired as the main window wires a double spin box with two decimals.
    QWidget parent;
    MTumbler tumbler(&parent);
    QDoubleSpinBox box;
    box.setDecimals(2);
    box.setRange(-100, 100);
    box.setValue(12.5);
    // The box was filled before the connections exist, so its first value has to be handed over by
    // hand.
    tumbler.setValue(box.value());
    tumbler.setDecimalVisible(true);
    connect(&box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), &tumbler,
            QOverload<double>::of(&MTumbler::setValue));
    // Both directions are connected without a loop: setting the picker's value sends no signal
    // back.
    connect(&tumbler, &MTumbler::valueChanged, &box, &QDoubleSpinBox::setValue);
    QObject *root = tumbler.findChild<QQuickWidget *>()->rootObject();

    turnWheel(root, "tens", 5);
    QCOMPARE(box.value(), 52.5);
    // A thousandth the box cannot hold is rounded away, also when the
    // picker's value is written back on leaving it.
    turnWheel(root, "thousandths", 4);
    // The wheels now read 52.504, which the box rounds to the 52.50 it already holds. Its value
    // does not change, so it sends nothing and the wheels keep their 4.
    QCOMPARE(box.value(), 52.5);
    box.setValue(tumbler.value());
    QCOMPARE(box.value(), 52.5);
    // Rounded to a new value, the box sets the wheels to what it holds.
    turnWheel(root, "thousandths", 6);
    // 52.506 rounds to 52.51, a new value, so the box signals and sets the wheels in turn.
    QCOMPARE(box.value(), 52.51);
    // Waits for the wheels, as they may need the event loop to reach the new position.
    QTRY_COMPARE(tumbler.value(), 52.51);
    box.setValue(tumbler.value());
    QCOMPARE(box.value(), 52.51);
    // A value the wheels cannot show stays in the box until a wheel is turned.
    box.setValue(-99.99);
    QCOMPARE(tumbler.value(), -99.99);
    QVERIFY(!tumbler.wheelTurned());
}

void TestNumberPicker::tumblerWithoutPickerIsAnEmptyWidget()
{
    // Without the resource the component cannot load, as with a missing QML module.
    Q_CLEANUP_RESOURCE(shell);
    QWidget parent;
    std::unique_ptr<MTumbler> tumbler;
    // Has to be announced before the constructor prints it. The test also fails if the warning
    // never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("number picker could not be loaded"));
    tumbler = std::make_unique<MTumbler>(&parent);
    // Registered again before the first check that could end the test early, so that the tests
    // after this one find the resource.
    Q_INIT_RESOURCE(shell);
    QVERIFY(!tumbler->isLoaded());
    // An int and a double argument, so both forms of setValue are called without a picker.
    tumbler->setValue(5);
    tumbler->setValue(2.5);
    tumbler->setDecimalVisible(true);
    tumbler->fillModel(-1, 1, 1);
    tumbler->setModel({1, 2});
    QCOMPARE(tumbler->value(), 0.0);
    QVERIFY(!tumbler->wheelTurned());
}

void TestNumberPicker::hoverWindowExits_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("back button") << "back";
    QTest::newRow("window close") << "close";
    QTest::newRow("Return") << "Return";
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("Escape") << "Escape";
}

void TestNumberPicker::hoverWindowExits()
{
    QFETCH(QString, way);
    QWidget owner;
    // The owner holds the window; the QPointer would turn null if leaving the window deleted it.
    QPointer<MHoverWindow> hover = new MHoverWindow(&owner);
    auto *content = new QWidget;
    content->resize(300, 120);
    hover->setWidget(content);
    // The window takes on the size of the widget put into it.
    QCOMPARE(hover->size(), QSize(300, 120));
    hover->show();
    QVERIFY(QTest::qWaitForWindowExposed(hover));
    QSignalSpy exits(hover.data(), &MHoverWindow::sendExit);

    if (way == "back")
        QTest::mouseClick(hover->findChild<QPushButton *>(), Qt::LeftButton);
    else if (way == "close")
        hover->close();
    else if (way == "Return")
        QTest::keyClick(hover, Qt::Key_Return);
    else if (way == "Enter")
        QTest::keyClick(hover, Qt::Key_Enter);
    else
        QTest::keyClick(hover, Qt::Key_Escape);
    QCoreApplication::processEvents();

    // Exactly one signal for each way out, even where a key press or the button also leads to the
    // window being hidden.
    QCOMPARE(exits.count(), 1);
    QVERIFY(hover);
    QVERIFY(!hover->isVisible());
    // The window keeps its content after the exit, so it can be shown again with the same widget.
    QCOMPARE(content->parentWidget(), hover.data());
}

QTEST_MAIN(TestNumberPicker)
#include "tst_numberpicker.moc"
