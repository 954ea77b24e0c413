/*
 * Drives the channel list widget as the program and a user would and checks its rows, its signals
 * and the channels.ini it reads and writes. init() gives each test a fresh work directory, a CData
 * and a widget that points to it; build() then sets the numbers of field and temperature channels,
 * has the rows made and shows the window. Rows are numbered from 0 with BTotal last, and the
 * helpers find their buttons and fields by that number. Signal spies have to be attached before
 * the call they watch, which for the first states and colours is build().
 */
#include "mchannelwidget.h"
#include "mcolorbutton.h"
#include "mvalueline.h"
#include "numericfixture.h"
#include "testworkdir.h"
#include "viewsmetatypes.h"

#include <QColorDialog>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace NumericFixture;

class TstMChannelWidget : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkDir> m_dir;
    // Must outlive m_list, which is given the bare pointer.
    std::unique_ptr<CData> m_data;
    std::unique_ptr<MChannelWidget> m_list;

    QList<MColorButton *> buttons() const
    {
        // Finds hidden rows as well, which the tests on hiding depend on. The order of the
        // children need not be that of the rows, so they are sorted by id to make the index the
        // row number.
        QList<MColorButton *> all = m_list->findChildren<MColorButton *>();
        std::sort(all.begin(), all.end(), [](MColorButton *a, MColorButton *b) { return a->getId() < b->getId(); });
        return all;
    }
    // The value fields of row `row`: offset first, then peak-peak.
    QList<MValueLine *> fields(int row) const
    {
        auto *offset = m_list->findChild<MValueLine *>(QStringLiteral("offset%1").arg(row));
        auto *peak = m_list->findChild<MValueLine *>(QStringLiteral("peak%1").arg(row));
        // Stops the whole run, since the callers use both pointers unchecked.
        if (!offset || !peak)
            qFatal("no fields in row %d", row);
        return {offset, peak};
    }
    QPushButton *toggle(const QString &text) const
    {
        for (QPushButton *b : m_list->findChildren<QPushButton *>()) {
            // The colour buttons are push buttons too, and the one of the last row bears the text
            // BTotal just like the group toggle, so they are left out. The text must match
            // exactly, with the blanks of " X " and " Y ".
            if (!qobject_cast<MColorButton *>(b) && b->text() == text)
                return b;
        }
        qFatal("no toggle %s", qPrintable(text));
    }
    void build(quint16 field, quint16 temperature)
    {
        // The geometry comes first because updateDisplay(true) takes the rows from it, and the
        // texts follow once the rows exist. A failed QVERIFY in here leaves only this helper: the
        // test is marked as failed but its caller goes on.
        setGeometry(*m_data, field, temperature);
        m_list->updateDisplay(true);
        m_list->updateLanguage();
        m_list->resize(600, 1200);
        m_list->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    }
    static QList<QColor> colorsOf(const QList<MColorButton *> &row)
    {
        QList<QColor> colors;
        for (MColorButton *b : row)
            colors.append(b->getColor());
        return colors;
    }

private slots:
    void initTestCase()
    {
        registerViewsMetaTypes();
    }
    void init()
    {
        // The directory is made before the widget, which works with channels.ini by its relative
        // name.
        m_dir = std::make_unique<TestWorkDir>();
        QVERIFY(m_dir->isValid());
        m_data = std::make_unique<CData>();
        m_list = std::make_unique<MChannelWidget>(nullptr, m_data.get());
    }
    void cleanup()
    {
        // The list goes first: its destructor saves the settings, so the data and the work
        // directory must still exist then.
        m_list.reset();
        m_data.reset();
        m_dir.reset();
    }

    void rowsPerModule_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("temperature");
        QTest::addColumn<QStringList>("labels");
        // The number of rows is field plus temperature plus one for BTotal, so three modules give
        // 9 + 3 + 1 = 13. With a single module the labels carry no number.
        QTest::newRow("three axes, no temperature") << 3 << 0 << QStringList {"Bx", "By", "Bz", "BTotal"};
        QTest::newRow("one module") << 3 << 1 << QStringList {"Bx", "By", "Bz", "t", "BTotal"};
        QTest::newRow("two modules") << 6 << 2
                                     << QStringList {"Bx1", "By1", "Bz1", "t1", "Bx2", "By2", "Bz2", "t2", "BTotal"};
        QTest::newRow("three modules") << 9 << 3
                                       << QStringList {"Bx1", "By1", "Bz1", "t1", "Bx2", "By2", "Bz2", "t2",
                                                       "Bx3", "By3", "Bz3", "t3", "BTotal"};
    }
    void rowsPerModule()
    {
        QFETCH(int, field);
        QFETCH(int, temperature);
        QFETCH(QStringList, labels);
        build(quint16(field), quint16(temperature));
        QStringList shown;
        for (MColorButton *b : buttons())
            shown.append(b->text());
        QCOMPARE(shown, labels);
        // BTotal is the last row whatever the geometry, index 4 for one module and 8 for two.
        const int last = labels.size() - 1;
        const QList<MValueLine *> total = fields(last);
        QVERIFY2(total.at(0)->isHidden(), "BTotal has no offset");
        QVERIFY2(!total.at(1)->isHidden(), "BTotal shows its peak-peak value");
        QCOMPARE(total.at(1)->suffix(), QStringLiteral(" mT"));
        // Each module takes four rows with its temperature last, so these are rows 3 and 7 for two
        // modules. Without temperatures row 3 is BTotal itself, last is 3 and the loop does not
        // run.
        for (int row = 3; row < last; row += 4) {
            QCOMPARE(fields(row).at(0)->suffix(), QStringLiteral(" °C"));
            QVERIFY2(fields(row).at(1)->isHidden(), "temperature rows have no peak-peak value");
        }
        QCOMPARE(fields(0).at(0)->suffix(), QStringLiteral(" mT"));

        // A unit change names the new unit at once; temperatures stay °C.
        m_data->setUnitValue(1.0);
        // Setting the unit in the data does not reach the fields by itself; this call makes them
        // take it over.
        m_list->unitChanged();
        QCOMPARE(fields(0).at(0)->suffix(), QStringLiteral(" \u00B5T"));
        QCOMPARE(fields(0).at(1)->suffix(), QStringLiteral(" \u00B5T"));
        if (labels.size() > 2)
            QCOMPARE(total.at(1)->suffix(), QStringLiteral(" \u00B5T"));
        for (int row = 3; row < last; row += 4)
            QCOMPARE(fields(row).at(0)->suffix(), QStringLiteral(" °C"));
    }

    void withoutFileEveryRowShownInPalette()
    {
        // Attached before build(), because the rows report their state and colour while they are
        // being made.
        QSignalSpy states(m_list.get(), &MChannelWidget::sendChannelState);
        QSignalSpy colors(m_list.get(), &MChannelWidget::sendColorChanged);
        QSignalSpy configs(m_list.get(), &MChannelWidget::sendConfig);
        build(3, 1);
        QCOMPARE(colorsOf(buttons()), (QList<QColor> {QColor("blue"), QColor("red"), QColor("green"), QColor("yellow"), QColor("brown")}));
        for (MColorButton *b : buttons())
            QVERIFY(b->isChecked());
        // The configuration is sent once for the whole list, while states and colours are sent
        // once per row, BTotal included.
        QCOMPARE(configs.size(), 1);
        QCOMPARE(configs.at(0).at(0).value<MChannelStruct>().count, 5u);
        QCOMPARE(states.size(), 5);
        QCOMPARE(states.at(4), (QVariantList {4, true}));
        QCOMPARE(colors.size(), 5);
    }

    void colorsAndStatesStoredAndReadBack()
    {
        build(3, 1);
        buttons().at(1)->setColor(QColor(10, 20, 30)); // as the colour dialog does
        QTest::mouseClick(buttons().at(2), Qt::LeftButton);
        QVERIFY(!buttons().at(2)->isChecked());
        m_list->saveSettings();

        QSettings file(QStringLiteral("channels.ini"), QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("Channels/Channel/size")).toInt(), 5);

        // The new widget is constructed before the assignment destroys the old one, which then
        // saves the same settings once more. Only after that does build() make the new rows, so it
        // sees the finished file.
        m_list = std::make_unique<MChannelWidget>(nullptr, m_data.get());
        QSignalSpy states(m_list.get(), &MChannelWidget::sendChannelState);
        build(3, 1);
        QCOMPARE(buttons().at(1)->getColor(), QColor(10, 20, 30));
        QVERIFY(!buttons().at(2)->isChecked());
        // Restoring a hidden channel must also be announced; a button that is merely unchecked
        // would leave listeners with the channel shown.
        QVERIFY(states.contains(QVariantList {2, false}));
        QCOMPARE(buttons().at(4)->getColor(), QColor("brown"));
    }

    void shortFileLeavesRowsHidden()
    {
        // One channel and BTotal, so the file has two entries for the five rows built below. Rows
        // 2 to 4 must not fall back to the palette.
        MChannelStruct two(1);
        two.states = {true, true};
        two.colors = {Qt::cyan, Qt::magenta};
        QVERIFY(two.saveToFile(QStringLiteral("channels.ini"), QSettings::IniFormat));
        QSignalSpy states(m_list.get(), &MChannelWidget::sendChannelState);
        build(3, 1);
        QCOMPARE(colorsOf(buttons()), (QList<QColor> {Qt::cyan, Qt::magenta, Qt::black, Qt::black, Qt::black}));
        for (int row : {2, 3, 4}) {
            QVERIFY(!buttons().at(row)->isChecked());
            QVERIFY2(states.contains(QVariantList {row, false}), "the plot hides the graph");
        }
    }

    void noChannelsKeepsRows()
    {
        build(3, 1);
        // With no channels at all, the list keeps the five rows it had, whichever flag
        // updateDisplay() is given.
        setGeometry(*m_data, 0, 0);
        m_list->updateDisplay(true);
        QCOMPARE(buttons().size(), 5);
        m_list->updateDisplay(false);
        QCOMPARE(buttons().size(), 5);
    }

    void rebuildsLeaveNoDialogs()
    {
        for (int i = 0; i < 50; ++i) {
            // Cycles through one, two and three modules, so every pass changes the number of rows
            // and replaces them. The last pass has i = 49 and 49 % 3 = 1, hence two modules.
            setGeometry(*m_data, quint16(3 * (1 + i % 3)), quint16(1 + i % 3));
            m_list->updateDisplay(true);
        }
        int dialogs = 0;
        // allWidgets() also lists hidden widgets and those without a parent, so a dialog that
        // outlived its button is counted. One dialog per existing button is the limit.
        for (QWidget *w : QApplication::allWidgets())
            dialogs += qobject_cast<QColorDialog *>(w) ? 1 : 0;
        QCOMPARE(dialogs, buttons().size());
        QCOMPARE(buttons().size(), 9); // the last rebuild: 2 modules
    }

    void deviceHidesRows()
    {
        build(3, 1);
        // No device is a valid argument and must be survived. The spy is attached afterwards so
        // that it counts only the signals of the second call.
        m_list->deviceChanged(nullptr);
        QSignalSpy states(m_list.get(), &MChannelWidget::sendChannelState);
        const auto entry = listDevice(2, 3);
        m_list->deviceChanged(entry.get());
        QCOMPARE(states.size(), 2);
        // The temperature row is reported before the axis row, and the order is part of the check.
        // BTotal in row 4 stays visible.
        QCOMPARE(states.at(0), (QVariantList {3, false}));
        QCOMPARE(states.at(1), (QVariantList {2, false}));
        QVERIFY(buttons().at(3)->isHidden());
        QVERIFY(buttons().at(2)->isHidden());
        QVERIFY(!buttons().at(4)->isHidden());
    }

    void peakPeak()
    {
        build(3, 1);
        // Peak-peak is upper minus lower: 2.0 - (-1.5) = 3.5, shown with three decimals. An empty
        // range gives zero.
        m_list->calculatePeak({QCPRange(-1.5, 2.0), QCPRange(0, 0)});
        QCOMPARE(fields(0).at(1)->text(), QStringLiteral("3.500 mT"));
        QCOMPARE(fields(1).at(1)->text(), QStringLiteral("0.000 mT"));
        // Nine ranges for five rows: the surplus must be ignored, and row 4 gets its own range, 0
        // to 4.
        QList<QCPRange> tooMany;
        for (int i = 0; i < 9; ++i)
            tooMany.append(QCPRange(0, i));
        m_list->calculatePeak(tooMany);
        QCOMPARE(fields(4).at(1)->text(), QStringLiteral("4.000 mT"));
    }

    void groupToggles()
    {
        build(6, 2);
        QSignalSpy states(m_list.get(), &MChannelWidget::sendChannelState);
        // With two modules the Y rows are 1 and 5. Unchecking one of them is enough to clear both
        // the Y toggle and All, and checking it again restores both.
        QTest::mouseClick(buttons().at(1), Qt::LeftButton);
        QVERIFY2(!toggle(QStringLiteral(" Y "))->isChecked(), "row 1 moves the Y toggle");
        QVERIFY(!toggle(QStringLiteral("All"))->isChecked());
        QTest::mouseClick(buttons().at(1), Qt::LeftButton);
        QVERIFY(toggle(QStringLiteral(" Y "))->isChecked());
        QVERIFY2(toggle(QStringLiteral("All"))->isChecked(), "every row checked again");

        // Drops the signals of the clicks above, so that the count below is that of the X toggle
        // alone.
        states.clear();
        toggle(QStringLiteral(" X "))->setChecked(false); // rows 0 and 4 of two modules
        QCOMPARE(states.size(), 2);
        QVERIFY(!buttons().at(0)->isChecked());
        QVERIFY(!buttons().at(4)->isChecked());
        QVERIFY(buttons().at(8)->isChecked());
        toggle(QStringLiteral("BTotal"))->setChecked(true);
        // setChecked() emits only on a change, so the toggle is set to true first; this call is
        // then sure to be a change and to reach row 8.
        toggle(QStringLiteral("BTotal"))->setChecked(false);
        QVERIFY(!buttons().at(8)->isChecked());
    }

    void offsets_data()
    {
        QTest::addColumn<QVector<float>>("record");
        QTest::addColumn<QStringList>("shown");
        // A record with fewer values than rows, even none, shows zero in the rest. Only the four
        // channel rows are compared, as BTotal has no offset.
        QTest::newRow("empty record") << QVector<float>() << QStringList {"0.000 mT", "0.000 mT", "0.000 mT", "0.000 °C"};
        QTest::newRow("short record") << QVector<float> {1.25f, -3.0f}
                                      << QStringList {"1.250 mT", "-3.000 mT", "0.000 mT", "0.000 °C"};
        QTest::newRow("full record") << QVector<float> {1, 2, 3, 4}
                                     << QStringList {"1.000 mT", "2.000 mT", "3.000 mT", "4.000 °C"};
    }
    void offsets()
    {
        QFETCH(QVector<float>, record);
        QFETCH(QStringList, shown);
        build(3, 1);
        // The widget does not watch the data, so a new record shows only after updateOffset().
        m_data->offsets = sample(record);
        m_list->updateOffset();
        for (int row = 0; row < 4; ++row)
            QCOMPARE(fields(row).at(0)->text(), shown.at(row));
        m_list->resetOffset();
        QCOMPARE(fields(0).at(0)->text(), QStringLiteral("0.000 mT"));
    }

    void offsetEditBoundedByRecord()
    {
        build(3, 1);
        m_data->offsets = sample({1.0f, 1.0f});
        QSignalSpy edits(m_list.get(), &MChannelWidget::sendOffsetChanged);
        // The record holds two values, so only id 1 is in range: 2 is one past the end, 7 far
        // beyond and -1 before the start. The slot is called by name, and QVERIFY makes sure it
        // was found, since an ignored id would otherwise look the same as a call that never
        // happened.
        for (int id : {1, 2, 7, -1})
            QVERIFY(QMetaObject::invokeMethod(m_list.get(), "handleOffsetChange", Q_ARG(int, id), Q_ARG(double, 5.5)));
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits.at(0), (QVariantList {1, 5.5}));
        // An edit changes a value in place and must not lengthen the record. 5.5 is exact as a
        // float, so it can be compared directly.
        QCOMPARE(m_data->offsets.count, 2);
        QCOMPARE(m_data->offsets.values[1], 5.5f);
    }

    void unbuiltListKeepsStoredFile()
    {
        MChannelStruct stored(4);
        stored.loadFromFile(QStringLiteral("no-such.ini"), QSettings::IniFormat); // palette, all shown
        QVERIFY(stored.saveToFile(QStringLiteral("channels.ini"), QSettings::IniFormat));
        const QByteArray before = m_dir->readFile(QStringLiteral("channels.ini"));
        // This list never had rows made. Loading, saving and destroying it must leave the file
        // byte for byte the same, because writing out an empty list would wipe the user's colours.
        m_list->loadSettings(true);
        m_list->saveSettings();
        m_list.reset();
        QCOMPARE(m_dir->readFile(QStringLiteral("channels.ini")), before);
    }

    void germanTexts()
    {
        build(3, 1);
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(":/lang/German")));
        QCoreApplication::installTranslator(&german);
        m_list->updateLanguage();
        // The translator is needed only while updateLanguage() fetches the texts. It is removed
        // before the checks, which therefore see what the widgets hold.
        QCoreApplication::removeTranslator(&german);
        // The toggle is found by its German text, so a missing translation already stops the run
        // in toggle().
        QCOMPARE(toggle(QStringLiteral("Alle"))->toolTip(), QStringLiteral("Alle Kanäle ein-/ausschalten"));
        QCOMPARE(fields(0).at(1)->toolTip(), QStringLiteral("Spitze-Spitze-Wert des Kanals im sichtbaren Bereich"));
        QCOMPARE(buttons().at(3)->text(), QStringLiteral("t")); // row labels stay as they are
    }

    void savedWhenDestroyed()
    {
        build(3, 1);
        buttons().at(0)->setColor(Qt::darkCyan);
        // Destroying the list is the only save here; the new colour must reach the file without a
        // call to saveSettings().
        m_list.reset();
        MChannelStruct back(4);
        back.loadFromFile(QStringLiteral("channels.ini"), QSettings::IniFormat);
        QCOMPARE(back.colors.at(0), QColor(Qt::darkCyan));
    }
};

QTEST_MAIN(TstMChannelWidget)
#include "tst_mchannelwidget.moc"
