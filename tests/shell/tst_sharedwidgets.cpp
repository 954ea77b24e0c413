/*
 * Exercises the shared widgets (colour button, value line and label, clock label, spin boxes,
 * square button, progress dialog) as real Qt widgets and checks what they show and which signals
 * they send. A slot ending in _data fills a table, and the slot of the same name then runs once
 * per row, fetching the columns by name. The tests build their own widgets, so nothing carries
 * over from one slot to the next. Spies are created after the set-up calls whose signals must not
 * be counted, and the handler for the modal colour dialog is queued before the click that opens
 * it.
 */
#include "maveragespinbox.h"
#include "mclocklabel.h"
#include "mcolorbutton.h"
#include "modalanswer.h"
#include "moffsetspinbox.h"
#include "mprogressgui.h"
#include "msquarebutton.h"
#include "mvaluelabel.h"
#include "mvalueline.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

class TestSharedWidgets : public QObject
{
    Q_OBJECT
private slots:
    void colourStylesTheCheckedButton_data();
    void colourStylesTheCheckedButton();
    void clicksReportTheChannelState();
    void rightClickPicksAColour_data();
    void rightClickPicksAColour();
    void colourDialogGoesWithTheButton();
    void valueFieldsShowTheirValue_data();
    void valueFieldsShowTheirValue();
    void precisionShowsAtTheNextChange();
    void clockLabelKeepsItsSize_data();
    void clockLabelKeepsItsSize();
    void offsetSpinBoxReportsItsId();
    void averageSpinBoxOffersItsUnits();
    void squareButtonStaysSquare();
    void progressDialogHidesAtTheMaximum_data();
    void progressDialogHidesAtTheMaximum();
    void progressDialogCancel();
};

void TestSharedWidgets::colourStylesTheCheckedButton_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("checkedRule");
    QTest::addColumn<QString>("hoverRule");
    // The text colour is the inverse per channel: 255-255, 255-0, 255-0 gives rgb(0,255,255), and
    // both borders reuse it.
    QTest::newRow("red") << QColor(Qt::red)
                         << ".MColorButton:checked{ background-color: rgb(255,0,0); color: rgb(0,255,255); "
                            "border: 1px solid rgb(0,255,255); } "
                         << ".MColorButton:hover{ border: 2px outset rgb(0,255,255); } ";
    QTest::newRow("white gives black text") << QColor(255, 255, 255)
                                            << ".MColorButton:checked{ background-color: rgb(255,255,255); "
                                               "color: rgb(0,0,0); border: 1px solid rgb(0,0,0); } "
                                            << ".MColorButton:hover{ border: 2px outset rgb(0,0,0); } ";
    // The palette's grey inverts to nearly itself: its label would vanish.
    QTest::newRow("gray gives black text") << QColor(QStringLiteral("gray"))
                                           << ".MColorButton:checked{ background-color: rgb(128,128,128); "
                                              "color: rgb(0,0,0); border: 1px solid rgb(0,0,0); } "
                                           << ".MColorButton:hover{ border: 2px outset rgb(0,0,0); } ";
    // 115 inverts to 140, only 25 apart, so the inverse is unreadable here as well. On this darker
    // side the fallback is white, while grey 128 falls back to black.
    QTest::newRow("dark grey gives white text") << QColor(115, 115, 115)
                                                << ".MColorButton:checked{ background-color: rgb(115,115,115); "
                                                   "color: rgb(255,255,255); border: 1px solid rgb(255,255,255); } "
                                                << ".MColorButton:hover{ border: 2px outset rgb(255,255,255); } ";
    // Magenta and its inverse, green, share the same HSL lightness. A contrast test on that
    // lightness alone would take them for alike and break this row.
    QTest::newRow("magenta keeps its inverse") << QColor(Qt::magenta)
                                               << ".MColorButton:checked{ background-color: rgb(255,0,255); "
                                                  "color: rgb(0,255,0); border: 1px solid rgb(0,255,0); } "
                                               << ".MColorButton:hover{ border: 2px outset rgb(0,255,0); } ";
}

void TestSharedWidgets::colourStylesTheCheckedButton()
{
    QFETCH(QColor, color);
    QFETCH(QString, checkedRule);
    QFETCH(QString, hoverRule);
    QWidget row;
    MColorButton button(&row);
    // The defaults, red and id 0, have to be read before the setters below change them.
    QCOMPARE(button.getColor(), QColor(Qt::red));
    QCOMPARE(button.getId(), 0);
    button.setId(7);
    QSignalSpy changed(&button, &MColorButton::sendColorChanged);
    button.setColor(color);
    // The whole sheet is compared as one string, so the order of the three rules and every space
    // between them count, the trailing ones included.
    QCOMPARE(button.styleSheet(), ".MColorButton{ font-weight: bold; } " + checkedRule + hoverRule);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).value<QColor>(), color);
    QCOMPARE(changed.first().at(1).toInt(), 7);
}

void TestSharedWidgets::clicksReportTheChannelState()
{
    QWidget row;
    // The button is a child of row and is deleted with it, so it needs no delete here.
    auto *button = new MColorButton(&row);
    button->setCheckable(true);
    button->setId(3);
    // No layout manages the row, so the button keeps this size, and the release point used further
    // down stays outside it.
    button->resize(80, 40);
    row.resize(200, 100);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QSignalSpy state(button, &MColorButton::sendChannelState);

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(state.count(), 1);
    // The arguments are the id first, then the checked state after the click.
    QCOMPARE(state.last(), QList<QVariant>({3, true}));

    // Pressed inside, released outside: the state stays and is reported all the same.
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // Positions are relative to the button: (150, 80) lies beyond its 80 by 40 area, so Qt does
    // not count this as a click and does not toggle.
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(150, 80));
    QCOMPARE(state.count(), 2);
    QCOMPARE(state.last(), QList<QVariant>({3, true}));

    // Set from code, even to the state it has.
    button->setChecked(true);
    // QAbstractButton emits toggled() only on a change, so a report driven by that signal alone
    // would miss this call and leave the count at 2.
    QCOMPARE(state.count(), 3);
    QCOMPARE(state.last(), QList<QVariant>({3, true}));
    button->setChecked(false);
    QCOMPARE(state.last(), QList<QVariant>({3, false}));
}

void TestSharedWidgets::rightClickPicksAColour_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void TestSharedWidgets::rightClickPicksAColour()
{
    QFETCH(bool, accept);
    QWidget row;
    auto *button = new MColorButton(&row);
    button->setCheckable(true);
    button->setId(5);
    // The colour is set before the spy exists, so a count of 1 further down can come only from the
    // dialog.
    button->setColor(QColor(10, 20, 30));
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QSignalSpy changed(button, &MColorButton::sendColorChanged);
    QSignalSpy state(button, &MColorButton::sendChannelState);
    QColor preselected;
    // The checks right after the click already need the answer, so the dialog has to be dealt with
    // while the click is still being handled. Queued after the click, this handler would come too
    // late.
    answerNextModal<QColorDialog>([&](QColorDialog *dialog) {
        // Taken before any change: the dialog must open on the button's current colour. It is
        // stored here and compared after the click, outside the handler.
        preselected = dialog->currentColor();
        if (accept) {
            dialog->setCurrentColor(QColor(0, 128, 0));
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    QTest::mouseClick(button, Qt::RightButton);
    QCOMPARE(preselected, QColor(10, 20, 30));
    // The button is checkable, yet a right click may neither toggle it nor report a channel state,
    // whichever way the dialog ends.
    QVERIFY(!button->isChecked());
    QCOMPARE(state.count(), 0);
    if (accept) {
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first(), QList<QVariant>({QColor(0, 128, 0), 5}));
        QCOMPARE(button->getColor(), QColor(0, 128, 0));
    } else {
        QCOMPARE(changed.count(), 0);
        QCOMPARE(button->getColor(), QColor(10, 20, 30));
    }
}

void TestSharedWidgets::colourDialogGoesWithTheButton()
{
    QWidget row;
    auto *button = new MColorButton(&row);
    // The dialog exists as soon as the button is built, before any click. The QPointer becomes
    // null when the dialog is destroyed, which is what the last check relies on.
    QPointer<QColorDialog> dialog = row.findChild<QColorDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    dialog->show();
    // Closing only hides the dialog; the pointer must still be valid in the next line.
    button->closeColor();
    QVERIFY(!dialog->isVisible());
    // A channel list that rebuilds its rows deletes its buttons, not itself.
    delete button;
    // No event loop runs between the delete and this check, so the dialog has to be destroyed at
    // once; deleteLater() would leave it alive here.
    QVERIFY2(!dialog, "the colour dialog outlives its button");
}

void TestSharedWidgets::valueFieldsShowTheirValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("text");
    QTest::newRow("rounded to three decimals") << 1.23456 << 3 << "" << "" << "1.235";
    QTest::newRow("precision 0 has no point") << 2.4 << 0 << "" << "" << "2";
    // The spaces belong to the prefix and the suffix: "dB " + "-0.50" + " µT". The fields add none
    // of their own.
    QTest::newRow("prefix and suffix") << -0.5 << 2 << "dB " << QString::fromUtf8(" µT") << QString::fromUtf8("dB -0.50 µT");
    // A locale that groups digits would give something like 123,456.0, so this row pins the plain
    // form.
    QTest::newRow("no digit grouping") << 123456.0 << 1 << "" << "" << "123456.0";
}

void TestSharedWidgets::valueFieldsShowTheirValue()
{
    QFETCH(double, value);
    QFETCH(int, precision);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(QString, text);
    MValueLine line;
    QVERIFY(line.isReadOnly());
    QCOMPARE(line.alignment(), Qt::AlignCenter);
    // Before the first value the text is a bare "0", not a zero formatted with the default three
    // decimals.
    QCOMPARE(line.text(), QString("0"));
    line.setPrecision(precision);
    line.setPrefix(prefix);
    line.setSuffix(suffix);
    // The value is set last, so its text is built from the precision, prefix and suffix set above.
    line.setValue(value);
    QCOMPARE(line.text(), text);
    // Rounding touches only the text: value() still returns 1.23456 where the field shows 1.235.
    QCOMPARE(line.value(), value);

    // The label gets everything through its constructor and must produce the same text as the
    // line, so a change to the formatting has to be made in both.
    MValueLabel label(value, nullptr, prefix, suffix, precision);
    QCOMPARE(label.text(), text);
    QCOMPARE(label.alignment(), Qt::AlignCenter);
    QCOMPARE(MValueLabel().text(), QString("0"));
}

void TestSharedWidgets::clockLabelKeepsItsSize_data()
{
    QTest::addColumn<QString>("styleSheet");
    QTest::newRow("the window's font") << QString();
    QTest::newRow("a larger font") << QStringLiteral("font-size: 20px");
}

// A new time is painted where the label is: the window is not laid out for it.
void TestSharedWidgets::clockLabelKeepsItsSize()
{
    QFETCH(QString, styleSheet);
    QWidget strip;
    auto *row = new QHBoxLayout(&strip);
    auto *label = new MClockLabel(&strip);
    row->addWidget(label);
    // The style sheet arrives after construction. A width measured once in the constructor, with
    // the font of that moment, could be too small for the 20px row.
    label->setStyleSheet(styleSheet);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    // Lets the layout requests caused by showing the window run out before counting starts.
    QApplication::processEvents();

    int layoutRequests = 0;
    struct Counter : QObject
    {
        int &n;
        explicit Counter(int &count) : n(count) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The comparison adds 1 for a layout request and 0 for other events. Returning false
            // passes the event on, so the window still behaves as usual.
            n += event->type() == QEvent::LayoutRequest;
            return false;
        }
    } counter(layoutRequests);
    strip.installEventFilter(&counter);
    const QSize size = label->size();
    // In a proportional font a 1 may be narrower than a 0 or an 8, so a label that followed its
    // text would change width between these times.
    const QStringList times{"00:00:00.000", "11:11:11.111", "23:59:59.999", "08:48:08.808"};
    for (const QString &time : times) {
        label->setClockText(time);
        QApplication::processEvents();
        QCOMPARE(label->text(), time);
        QCOMPARE(label->size(), size);
        // A plain label with the same style sheet measures the room each time needs.
        // ensurePolished() applies the sheet's font without showing the label; without it the size
        // hint could come from the default font.
        QLabel probe(time);
        probe.setStyleSheet(styleSheet);
        probe.ensurePolished();
        QVERIFY(probe.sizeHint().width() <= size.width());
    }
    QCOMPARE(layoutRequests, 0);
}

void TestSharedWidgets::precisionShowsAtTheNextChange()
{
    MValueLine line;
    line.setValue(1.5);
    QCOMPARE(line.text(), QString("1.500"));
    // Setting the precision only stores it. The text stays "1.500" until the suffix changes, and
    // is then rebuilt as "1.5 mT" from the stored value.
    line.setPrecision(1);
    QCOMPARE(line.text(), QString("1.500"));
    line.setSuffix(" mT");
    QCOMPARE(line.text(), QString("1.5 mT"));
}

void TestSharedWidgets::offsetSpinBoxReportsItsId()
{
    MOffsetSpinBox box;
    box.setId(4);
    QSignalSpy changed(&box, &MOffsetSpinBox::sendOffsetChanged);
    box.setValue(1.5);
    QCOMPARE(changed.count(), 1);
    // The id comes first here, while sendColorChanged of the colour button puts it last.
    QCOMPARE(changed.first(), QList<QVariant>({4, 1.5}));
}

void TestSharedWidgets::averageSpinBoxOffersItsUnits()
{
    MAverageSpinBox box;
    auto *units = box.findChild<QComboBox *>();
    auto *spin = box.findChild<QSpinBox *>();
    QVERIFY(units && spin);
    QCOMPARE(units->count(), 2);
    QCOMPARE(units->itemText(0), QString("ms"));
    QCOMPARE(units->itemText(1), QString("values"));
    QCOMPARE(spin->maximum(), 10000);
    QSignalSpy value(&box, &MAverageSpinBox::valueChanged);
    spin->setValue(250);
    QCOMPARE(value.count(), 1);
    QCOMPARE(value.first().first().toInt(), 250);
    units->setCurrentIndex(1);
    // Refilling a combo box from empty loses its selection, so the chosen index 1 has to survive
    // the language update.
    box.updateLanguage();
    QCOMPARE(units->currentIndex(), 1);
    QVERIFY(!units->isVisible());
}

void TestSharedWidgets::squareButtonStaysSquare()
{
    MSquareButton button(QStringLiteral("OK"));
    QCOMPARE(button.text(), QString("OK"));
    // Overriding hasHeightForWidth() does not set the flag in the size policy, so both are
    // checked.
    QVERIFY(button.hasHeightForWidth());
    QVERIFY(button.sizePolicy().hasHeightForWidth());
    QCOMPARE(button.heightForWidth(64), 64);
}

void TestSharedWidgets::progressDialogHidesAtTheMaximum_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("progress");
    QTest::addColumn<bool>("open");
    QTest::newRow("99 of 100") << 100 << 99 << true;
    QTest::newRow("100 of 100") << 100 << 100 << false;
    // QProgressBar ignores a value outside its range, so the hiding cannot depend on the bar
    // having reached 100; 150 must be compared with the maximum itself.
    QTest::newRow("past the maximum") << 100 << 150 << false;
    // With a maximum of 0 the first report, 0, already counts as complete.
    QTest::newRow("maximum 0") << 0 << 0 << false;
}

void TestSharedWidgets::progressDialogHidesAtTheMaximum()
{
    QFETCH(int, maximum);
    QFETCH(int, progress);
    QFETCH(bool, open);
    QWidget owner;
    MProgressGui dialog(&owner, maximum, "Writing", "Firmware");
    QCOMPARE(dialog.windowTitle(), QString("Firmware"));
    QCOMPARE(dialog.findChild<QProgressBar *>()->value(), 0);
    QCOMPARE(dialog.findChild<QPushButton *>()->text(), QString("Cancel"));
    // Shown first, since a dialog that was never shown would pass the hidden rows without doing
    // anything.
    dialog.show();
    dialog.setCurrentProgress(progress);
    QCOMPARE(dialog.isVisible(), open);
}

void TestSharedWidgets::progressDialogCancel()
{
    // An owner is optional. The dialog lives on the stack here, so cancelling may hide it but must
    // not delete it.
    MProgressGui dialog(nullptr, 10, "Writing", "Firmware");
    dialog.show();
    QSignalSpy cancelled(&dialog, &MProgressGui::cancelPressed);
    QTest::mouseClick(dialog.findChild<QPushButton *>(), Qt::LeftButton);
    QCOMPARE(cancelled.count(), 1);
    QVERIFY(!dialog.isVisible());
}

// The macro creates the application object that widgets need before any slot runs. The moc file is
// included below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestSharedWidgets)
#include "tst_sharedwidgets.moc"
