/*
 * Drives the on-screen keyboard as a user and a form would: keys are found by their current label
 * and clicked, and fields get hand-made focus events. One test listens to the keyboard's own key
 * signal. Others install the event filter on fields, so that focus-in shows the filter's keyboard,
 * clicks reach the focused line edit, and focus-out cuts that link. The rest check where the
 * window sits and that it is destroyed together with its filter.
 */
#include "mkeyboard.h"
#include "mkeyboardevent.h"

#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {
// The first key whose label is the text (the left one of a pair).
QPushButton *key(MKeyboard *keyboard, const QString &label)
{
    for (QPushButton *button : keyboard->findChildren<QPushButton *>())
        if (button->text() == label)
            return button;
    return nullptr;
}

void focus(QObject *field, QEvent::Type type)
{
    // Sending the event directly runs the field's event filters before this function returns, and
    // needs no active window or real focus change.
    QFocusEvent event(type, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(field, &event);
}

// Counts the focus events that reach a field past the keyboard's filter.
struct FocusProbe : QObject
{
    int seen = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
            ++seen;
        return false;
    }
};

void type(MKeyboard *keyboard, const QStringList &labels)
{
    for (const QString &label : labels) {
        // Looked up afresh for each press, because a press can relabel the keys: after a one-shot
        // shift, "A" is gone and only "a" can be found. The check for null comes before the click,
        // so a wrong label is reported by name.
        QPushButton *button = key(keyboard, label);
        QVERIFY2(button, qPrintable("no key " + label));
        button->click();
    }
}
} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void modifiersChangeWhatKeysType_data();
    void modifiersChangeWhatKeysType();
    void typingGoesIntoTheFocusedLineEdit_data();
    void typingGoesIntoTheFocusedLineEdit();
    void spinBoxGetsTheNumericLayout();
    void fieldsSeeTheirFocusAndRegisterAgain();
    void keyboardSitsAtTheBottomCentre();
    void keyboardGoesWithItsFilter();
};

void TestKeyboard::modifiersChangeWhatKeysType_data()
{
    // QFETCH finds a column by its name and type, so both must match in the test function of the
    // same name.
    QTest::addColumn<QStringList>("modifiers");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("labelAfter");
    const QString shift = QStringLiteral("⇧"), caps = QStringLiteral("⇩");
    QTest::newRow("plain") << QStringList() << QStringList{"a", "1"} << QStringList{"a", "1"} << "a";
    // Shift is clicked once. "A" uses it up, so the second key must already carry the label "b";
    // looking for "B" would fail.
    QTest::newRow("shift is one-shot") << QStringList{shift} << QStringList{"A", "b"} << QStringList{"A", "b"}
                                       << "a";
    QTest::newRow("caps lock stays") << QStringList{caps} << QStringList{"A", "B"} << QStringList{"A", "B"}
                                     << "A";
    // Ctrl and Alt together act as AltGr for one key: the q key reads "@", types it, and then
    // reads "q" again.
    QTest::newRow("AltGr q is @") << QStringList{"Ctrl", "Alt"} << QStringList{"@", "q"}
                                  << QStringList{"@", "q"} << "a";
    // A button label needs "&&" to show one ampersand, so the label to look for has two characters
    // and the text sent has one.
    QTest::newRow("shifted 6 types one ampersand") << QStringList{shift} << QStringList{"&&"}
                                                   << QStringList{"&"} << "a";
}

void TestKeyboard::modifiersChangeWhatKeysType()
{
    QFETCH(QStringList, modifiers);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, typed);
    QFETCH(QString, labelAfter);
    MKeyboard keyboard;
    QSignalSpy sent(&keyboard, &MKeyboard::sendKey);
    for (const QString &modifier : modifiers)
        key(&keyboard, modifier)->click();
    type(&keyboard, keys);
    QStringList got;
    for (const QList<QVariant> &k : sent)
        got << k.first().toString();
    // The whole list is compared, so a modifier click that sent a key of its own would fail here
    // too.
    QCOMPARE(got, typed);
    QVERIFY2(key(&keyboard, labelAfter), qPrintable("labels are not back to " + labelAfter));
    if (modifiers.contains("Ctrl")) {
        QVERIFY(!key(&keyboard, "Ctrl")->isChecked());
        QVERIFY(!key(&keyboard, "Alt")->isChecked());
    }
}

void TestKeyboard::typingGoesIntoTheFocusedLineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("result");
    QTest::newRow("after the first character") << "abc" << 1 << -1 << 0 << "aXYbc";
    QTest::newRow("at the end") << "abc" << 3 << -1 << 0 << "abcXY";
    // A selection start of -1 in the other rows means that only the cursor is set. Here "cd" is
    // selected in "abcdef": X gives "abXef", and Y must follow it as "abXYef", not replace it or
    // land at the old cursor.
    QTest::newRow("selection replaced, then after it") << "abcdef" << 0 << 2 << 2 << "abXYef";
    QTest::newRow("everything selected") << "abc" << 0 << 0 << 3 << "XY";
}

void TestKeyboard::typingGoesIntoTheFocusedLineEdit()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, result);
    MKeyboardEvent filter;
    QLineEdit field(text);
    field.installEventFilter(&filter);
    if (selectionStart >= 0)
        field.setSelection(selectionStart, selectionLength);
    else
        field.setCursorPosition(cursor);
    focus(&field, QEvent::FocusIn);
    QVERIFY(filter.keyboard()->isVisible());
    // Shift is clicked before each letter because the first letter uses it up.
    key(filter.keyboard(), QStringLiteral("⇧"))->click();
    type(filter.keyboard(), {"X"});
    key(filter.keyboard(), QStringLiteral("⇧"))->click();
    type(filter.keyboard(), {"Y"});
    QCOMPARE(field.text(), result);
}

void TestKeyboard::spinBoxGetsTheNumericLayout()
{
    MKeyboardEvent filter;
    QDoubleSpinBox box;
    box.setValue(1.5);
    QLineEdit line;
    box.installEventFilter(&filter);
    line.installEventFilter(&filter);
    focus(&box, QEvent::FocusIn);
    MKeyboard *keyboard = filter.keyboard();
    // A widget also counts as invisible while its window is hidden, so this line proves the
    // numeric layout only together with the two visible keys below.
    QVERIFY(!key(keyboard, "q")->isVisible());
    QVERIFY(key(keyboard, "7")->isVisible());
    QVERIFY(key(keyboard, ",")->isVisible());
    type(keyboard, {"7"});
    // The key click leaves the spin box's value alone; the box only selects the layout here.
    QCOMPARE(box.value(), 1.5);
    focus(&box, QEvent::FocusOut);
    focus(&line, QEvent::FocusIn);
    QVERIFY(key(keyboard, "q")->isVisible());
}

void TestKeyboard::fieldsSeeTheirFocusAndRegisterAgain()
{
    MKeyboardEvent filter;
    QLineEdit first, second;
    FocusProbe probe;
    // The probe runs after the keyboard's filter, so it counts what gets through.
    first.installEventFilter(&probe);
    // Qt runs the filter installed last first. Swapping these two installs would let the probe
    // count events that the keyboard's filter then swallows.
    first.installEventFilter(&filter);
    second.installEventFilter(&filter);
    focus(&first, QEvent::FocusIn);
    type(filter.keyboard(), {"a"});
    focus(&first, QEvent::FocusOut);
    // One focus-in and one focus-out, both let through to the field.
    QCOMPARE(probe.seen, 2);
    // Back to the same field without another in between: still typed into.
    focus(&first, QEvent::FocusIn);
    type(filter.keyboard(), {"b"});
    QCOMPARE(first.text(), QString("ab"));
    focus(&first, QEvent::FocusOut);
    // Fields without names are told apart by object.
    focus(&second, QEvent::FocusIn);
    type(filter.keyboard(), {"c"});
    QCOMPARE(second.text(), QString("c"));
    QCOMPARE(first.text(), QString("ab"));
    focus(&second, QEvent::FocusOut);
    // No field has the focus now, so this key must go nowhere, not to the last field used.
    type(filter.keyboard(), {"d"});
    QCOMPARE(second.text(), QString("c"));
}

void TestKeyboard::keyboardSitsAtTheBottomCentre()
{
    MKeyboard keyboard;
    keyboard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&keyboard));
    const QSize size = keyboard.size();
    // Placed again on focus-in, once the window has its frame.
    focus(&keyboard, QEvent::FocusIn);
    QCOMPARE(keyboard.size(), size);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = keyboard.frameGeometry();
    // Each half is truncated on its own: widths 1920 and 801 give 960 - 400 = 560, while (1920 -
    // 801) / 2 would give 559. The expected value depends on this form.
    QCOMPARE(frame.left(), available.width() / 2 - frame.width() / 2);
    QCOMPARE(frame.top(), available.height() - frame.height());
}

void TestKeyboard::keyboardGoesWithItsFilter()
{
    auto *filter = new MKeyboardEvent;
    QPointer<MKeyboard> keyboard = filter->keyboard();
    QVERIFY(keyboard);
    // Without a parent, no other object deletes the keyboard, so the filter has to do it. The
    // QPointer turns null once that has happened.
    QVERIFY(!keyboard->parent());
    delete filter;
    QVERIFY2(!keyboard, "the keyboard window outlives its filter");
}

// The test class is declared in a .cpp file, so its moc output has to be included below for the
// slots to be found and linked.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
