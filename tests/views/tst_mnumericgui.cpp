/*
 * Checks the page that averages samples into numbers for Bx, By, Bz, temperature and BTotal, and
 * that holds extremes, shows offsets and raises alarms. The tests mostly act as a user would,
 * through widgets found by object name plus channel number 0 to 4, and read back texts, style
 * sheets, timers and signals. Samples go in through feed(): once the chosen amount has arrived,
 * the window closes and the labels, holds and alarms follow from its means. Overloads are the
 * exception and show at once. Page and tests share one CData, which carries the unit and the
 * offset record.
 */
#include "mnumericgui.h"
#include "numericfixture.h"
#include "testworkdir.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QSpinBox>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace NumericFixture;

namespace {

// Counts style changes, that is every style sheet actually applied.
class StyleChangeCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange)
            ++count;
        // False lets the event go on to the widget, so counting does not alter its behaviour.
        return false;
    }
};

// Globals, because a Qt message handler is a plain function and cannot capture state. They outlive
// a data row, so the test sets them again each time.
int g_soundWarnings = 0;
QtMessageHandler g_previousHandler = nullptr;
void countSoundWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("alarm sound"))
        && message.contains(QLatin1String("cannot be played")))
        ++g_soundWarnings;
    // Every message is passed on, counted or not, so the log stays complete while this handler is
    // installed.
    g_previousHandler(type, context, message);
}

} // namespace

class TstMNumericGui : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkDir> m_dir;
    std::unique_ptr<CData> m_data;
    std::unique_ptr<MNumericGui> m_page;

    // Ends the whole run when a widget is missing, so callers use the result without testing it.
    // An object name is the base name with the id appended, such as "value3" for the temperature.
    template <class T>
    T *child(const QString &name, int id) const
    {
        T *w = m_page->findChild<T *>(name + QString::number(id));
        if (!w)
            qFatal("no widget %s%d", qPrintable(name), id);
        return w;
    }
    QLabel *value(int id) const { return child<QLabel>(QStringLiteral("value"), id); }
    QPushButton *alarmMax(int id) const { return child<QPushButton>(QStringLiteral("alarmMax"), id); }
    QPushButton *alarmMin(int id) const { return child<QPushButton>(QStringLiteral("alarmMin"), id); }
    // One timer per channel, shared by its max and min alarms.
    QTimer *beepTimer(int id) const { return child<QTimer>(QStringLiteral("beepTimer"), id); }
    // Goes through the spin box, so the page reacts as it does to a user. Setting the number the
    // box already has emits no change.
    void setAmount(int amount) { m_page->findChild<QSpinBox *>(QStringLiteral("averageAmount"))->setValue(amount); }
    void setMethod(int index) { m_page->findChild<QComboBox *>(QStringLiteral("averageMethod"))->setCurrentIndex(index); }
    // With no statuses given, the values count as valid. The temperature defaults to 20, which the
    // averaging test reads back.
    void feed(float x, float y, float z, float t = 20.0f, const QVector<qint16> &status = {})
    {
        m_page->updateDisplay(sample({x, y, z, t}, status));
    }
    // One complete window (amount 1) whose Bx mean is x.
    void window(float x)
    {
        // By and Bz stay at 1, so BTotal is sqrt(x * x + 2): 7.141 for x = 7. With a larger amount
        // this is just one sample of the window.
        feed(x, 1.0f, 1.0f);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<TestWorkDir>();
        // A failure here makes Qt Test skip the test function, so no test runs without its own
        // directory.
        QVERIFY(m_dir->isValid());
        m_data = std::make_unique<CData>();
        setGeometry(*m_data, 3, 1);
        m_page = std::make_unique<MNumericGui>(nullptr, m_data.get());
    }
    void cleanup()
    {
        // The page goes on reading m_data after construction, in updateOffset() for one, so it
        // must be destroyed before the data.
        m_page.reset();
        m_data.reset();
        m_dir.reset();
    }

    void startsOnBxPanel()
    {
        QVERIFY(child<QPushButton>(QStringLiteral("channel"), 0)->isChecked());
        // isHidden() tells whether a widget itself was hidden. isVisible() would be false for all
        // of them here, since the page is never shown.
        QVERIFY(!child<QGroupBox>(QStringLiteral("panel"), 0)->isHidden());
        for (int id = 1; id < 5; ++id)
            QVERIFY2(child<QGroupBox>(QStringLiteral("panel"), id)->isHidden(), "only Bx's panel is shown");
        QCOMPARE(child<QPushButton>(QStringLiteral("channel"), 0)->text(), QStringLiteral("Bx [mT]"));
        // The interval in force before any alarm settings have been given.
        QCOMPARE(beepTimer(0)->interval(), 1000);
    }

    void averaging_data()
    {
        QTest::addColumn<int>("method"); // selector index
        QTest::addColumn<int>("amount");
        QTest::addColumn<double>("expected"); // mean of 1, 2, ..., amount
        // The squares of 1 to n add up to n(n + 1)(2n + 1)/6, so their mean is (n + 1)(2n + 1)/6.
        // For n = 10 this is 38.5, with root 6.205.
        const auto rms = [](double n) { return std::sqrt((n + 1) * (2 * n + 1) / 6); };
        QTest::newRow("arithmetic, 1") << 0 << 1 << 1.0;
        QTest::newRow("arithmetic, 10") << 0 << 10 << 5.5;
        QTest::newRow("arithmetic, 1000") << 0 << 1000 << 500.5;
        QTest::newRow("rms, 1") << 1 << 1 << 1.0;
        QTest::newRow("rms, 10") << 1 << 10 << rms(10);
        QTest::newRow("rms, 1000") << 1 << 1000 << rms(1000);
    }
    void averaging()
    {
        QFETCH(int, method);
        QFETCH(int, amount);
        QFETCH(double, expected);
        setMethod(method);
        setAmount(amount);
        // Stops one sample short of a full window. For amount 1 the loop does not run, and the
        // label still has its initial "0".
        for (int i = 1; i < amount; ++i)
            feed(i, -i, i);
        QVERIFY2(value(0)->text() == QLatin1String("0"), "no number before the window is complete");
        feed(amount, -amount, amount);
        const float mean = float(expected);
        const float by = method == 0 ? -mean : mean; // the square root loses the sign
        // The window sums in 32-bit floats, so long RMS windows drift a little.
        const auto near = [](const QLabel *label, double expect) {
            bool ok = false;
            const double shown = label->text().toDouble(&ok);
            // 0.0005 allows for the rounding to three decimals and 1e-5 for the drift: at a mean
            // of 500.5 the limit is about 0.0055. Text that is no number, such as "OL", fails
            // through ok.
            return ok && qAbs(shown - expect) <= 1e-5 * qAbs(expect) + 0.0005;
        };
        QVERIFY2(near(value(0), mean), qPrintable(value(0)->text()));
        QVERIFY2(near(value(1), by), qPrintable(value(1)->text()));
        QCOMPARE(value(3)->text(), QStringLiteral("20.000"));
        // All three components have the same size, and squaring drops By's sign, so the total is
        // sqrt(3) times the mean.
        QVERIFY2(near(value(4), std::sqrt(3.0) * mean), qPrintable(value(4)->text()));
    }

    void pauseKeepsPartialWindow()
    {
        setAmount(4);
        feed(1, 1, 1);
        feed(2, 2, 2);
        m_page->stopUpdate();
        // Ten samples would fill a window of four twice over if the pause let them in.
        for (int i = 0; i < 10; ++i)
            feed(100, 100, 100);
        QCOMPARE(value(0)->text(), QStringLiteral("0"));
        m_page->startUpdate();
        feed(3, 3, 3);
        QCOMPARE(value(0)->text(), QStringLiteral("0"));
        // (1 + 2 + 3 + 6) / 4 = 3: the two samples from before the pause count, the hundreds do
        // not.
        feed(6, 6, 6);
        QCOMPARE(value(0)->text(), QStringLiteral("3.000"));
    }

    void methodChangeRestartsWindow()
    {
        QSignalSpy types(m_page.get(), &MNumericGui::sendAverageType);
        setAmount(2);
        // Half a window, which the change of method must drop. If it were kept, the next sample
        // would complete the window and show a number.
        feed(100, 100, 100);
        setMethod(1);
        QCOMPARE(types.size(), 1);
        // Selector index 1 is sent out as the code 3, along with the method's name.
        QCOMPARE(types.at(0).at(0).value<short>(), short(3));
        QCOMPARE(types.at(0).at(1).toString(), QStringLiteral("Root Mean Square"));
        feed(3, 3, 3);
        QCOMPARE(value(0)->text(), QStringLiteral("0"));
        feed(4, 4, 4);
        // (9 + 16) / 2 = 12.5, whose root is shown as 3.536.
        QCOMPARE(value(0)->text(), QString::number(std::sqrt(12.5f), 'f', 3));
    }

    void overloadShowsOl_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("status");
        QTest::newRow("Bx positive") << 0 << int(RawDllData::PositiveOverload);
        QTest::newRow("Bz negative") << 2 << int(RawDllData::NegativeOverload);
        QTest::newRow("temperature") << 3 << int(RawDllData::PositiveOverload);
    }
    void overloadShowsOl()
    {
        QFETCH(int, channel);
        QFETCH(int, status);
        setAmount(4);
        window(1); // not complete yet: one sample of four
        QVector<qint16> statuses(4, RawDllData::Valid);
        statuses[channel] = qint16(status);
        feed(2, 2, 2, 20, statuses);
        // BTotal is marked along with the overloaded channel in every row, the temperature's
        // included.
        for (int id : {channel, 4}) {
            QCOMPARE(value(id)->text(), QStringLiteral("OL"));
            QVERIFY2(value(id)->styleSheet().contains(QLatin1String("red")), "an overload is shown in red at once");
        }
        feed(3, 3, 3); // valid again: the colour returns, the text waits for the window
        QCOMPARE(value(channel)->text(), QStringLiteral("OL"));
        QVERIFY(!value(channel)->styleSheet().contains(QLatin1String("red")));
        QVERIFY(!value(4)->styleSheet().contains(QLatin1String("red")));
    }

    // While no sample comes the values are greyed; they keep their numbers.
    void staleValuesAreGreyed()
    {
        setAmount(1);
        window(1.5f);
        m_page->setStale(true);
        for (int id = 0; id < 5; ++id)
            QVERIFY2(value(id)->styleSheet().contains(QLatin1String("gray")), qPrintable(value(id)->styleSheet()));
        QCOMPARE(value(0)->text(), QStringLiteral("1.500"));
        m_page->setStale(false);
        // Leaving the stale state restores exactly the normal style, with no trace of the grey.
        for (int id = 0; id < 5; ++id)
            QCOMPARE(value(id)->styleSheet(), QStringLiteral("font-size: 40px;"));
        // An overload shown while fresh is red again with its next sample.
        feed(1, 1, 1, 20, {RawDllData::PositiveOverload, 1, 1, 1});
        m_page->setStale(true);
        QVERIFY(value(0)->styleSheet().contains(QLatin1String("gray")));
        m_page->setStale(false);
        // Grey took the place of the red, so this sample has to restyle the label even though the
        // channel was already overloaded before.
        feed(1, 1, 1, 20, {RawDllData::PositiveOverload, 1, 1, 1});
        QVERIFY(value(0)->styleSheet().contains(QLatin1String("red")));
    }

    void overloadedThroughoutKeepsOl()
    {
        setAmount(2);
        // Status 1 counts as valid: By, fed with it, gets its mean of 1.000 below.
        const QVector<qint16> bxOver {RawDllData::PositiveOverload, 1, 1, 1};
        feed(1, 1, 1, 20, bxOver);
        feed(1, 1, 1, 20, bxOver); // By's count completes the window
        QCOMPARE(value(0)->text(), QStringLiteral("OL"));
        QCOMPARE(value(1)->text(), QStringLiteral("1.000"));
        QCOMPARE(value(4)->text(), QStringLiteral("OL"));
        QVERIFY2(value(4)->styleSheet().contains(QLatin1String("red")), "BTotal keeps its red");
        // With no BTotal mean there is nothing to write, so even the dash that a first window
        // leaves is missing.
        QCOMPARE(child<QLabel>(QStringLiteral("maxReadout"), 4)->text(), QString());
    }

    void meanOfFewerValidSamples()
    {
        setAmount(3);
        feed(2, 1, 1);
        feed(99, 1, 1, 20, {RawDllData::NegativeOverload, 1, 1, 1});
        feed(4, 1, 1);
        // (2 + 4) / 2 = 3: the sum is divided by Bx's own two valid samples, not by the amount of
        // 3, and the overloaded 99 is left out. By's three samples close the window.
        QCOMPARE(value(0)->text(), QStringLiteral("3.000"));
        QCOMPARE(value(1)->text(), QStringLiteral("1.000"));
    }

    void overloadStyleSetOnce()
    {
        // Large enough that the 21 samples never complete a window, which keeps the effects of a
        // closing window out of the count.
        setAmount(1000);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        StyleChangeCounter counter;
        value(0)->installEventFilter(&counter);
        const QVector<qint16> over {RawDllData::PositiveOverload, 1, 1, 1};
        feed(1, 1, 1, 20, over);
        const int afterFirst = counter.count;
        // Without this check, a counter that never fired would pass the comparison below.
        QVERIFY2(afterFirst > 0, "the first overload restyles the label");
        for (int i = 0; i < 20; ++i)
            feed(1, 1, 1, 20, over);
        QCOMPARE(counter.count, afterFirst);
    }

    void shortSampleLeavesMissingLabels()
    {
        setAmount(1);
        // Two values still complete a window of one. Bz, the temperature and BTotal, which lacks a
        // component, keep their initial "0".
        m_page->updateDisplay(sample({4.0f, 5.0f}));
        QCOMPARE(value(0)->text(), QStringLiteral("4.000"));
        QCOMPARE(value(1)->text(), QStringLiteral("5.000"));
        QCOMPARE(value(2)->text(), QStringLiteral("0"));
        QCOMPARE(value(3)->text(), QStringLiteral("0"));
        QCOMPARE(value(4)->text(), QStringLiteral("0"));
        // A sample without any values leaves the last numbers standing.
        m_page->updateDisplay(RawDllData());
        QCOMPARE(value(0)->text(), QStringLiteral("4.000"));
    }

    void holds()
    {
        setAmount(1);
        auto *holdMax = child<QPushButton>(QStringLiteral("holdMax"), 0);
        auto *holdMin = child<QPushButton>(QStringLiteral("holdMin"), 2);
        auto *max0 = child<QLabel>(QStringLiteral("maxReadout"), 0);
        auto *max4 = child<QLabel>(QStringLiteral("maxReadout"), 4);
        auto *min0 = child<QLabel>(QStringLiteral("minReadout"), 0);
        window(5);
        QCOMPARE(max0->text(), QStringLiteral("-"));
        QCOMPARE(min0->text(), QStringLiteral("-"));
        window(6);
        QVERIFY2(max0->text() == QLatin1String("-"), "only the first window writes the dash");

        // Max is switched from channel 0 and min from channel 2, yet both reach all five channels.
        // Starting a hold also empties the readouts, dashes included.
        holdMax->setChecked(true);
        holdMin->setChecked(true); // one button of five switches all of them
        for (int id = 0; id < 5; ++id) {
            QVERIFY(child<QPushButton>(QStringLiteral("holdMax"), id)->isChecked());
            QVERIFY(child<QPushButton>(QStringLiteral("holdMin"), id)->isChecked());
            QCOMPARE(child<QLabel>(QStringLiteral("maxReadout"), id)->text(), QString());
        }
        // The extremes lie in the middle of the series, so the last window cannot pass for either.
        // The 7 also gives BTotal's maximum, sqrt(49 + 1 + 1) = 7.141.
        for (float x : {5.0f, 7.0f, 3.0f, 6.0f})
            window(x);
        QCOMPARE(max0->text(), QStringLiteral("7.000"));
        QCOMPARE(min0->text(), QStringLiteral("3.000"));
        QCOMPARE(max4->text(), QString::number(std::sqrt(49.0f + 2.0f), 'f', 3));

        holdMax->setChecked(false);
        // Releasing the hold freezes the readout: 7.000 stays although 100 is larger.
        window(100);
        QCOMPARE(max0->text(), QStringLiteral("7.000"));
        QVERIFY(!child<QPushButton>(QStringLiteral("holdMax"), 3)->isChecked());
    }

    void offsets_data()
    {
        QTest::addColumn<QVector<float>>("offsets");
        QTest::addColumn<QStringList>("shown");
        // Entries beyond the end of the record read 0.000, so an empty or short record must not be
        // indexed blindly.
        QTest::newRow("empty record") << QVector<float>() << QStringList {"0.000", "0.000", "0.000"};
        QTest::newRow("short record") << QVector<float> {1.5f, -2.0f}
                                      << QStringList {"1.500", "-2.000", "0.000"};
        QTest::newRow("full record") << QVector<float> {0.25f, 0.5f, 0.75f, 21.0f}
                                     << QStringList {"0.250", "0.500", "0.750"};
    }
    void offsets()
    {
        QFETCH(QVector<float>, offsets);
        QFETCH(QStringList, shown);
        {
            // updateOffset() takes this same lock itself, so the block has to release it before
            // the call.
            QMutexLocker lock(&m_data->offsetLock);
            m_data->offsets = sample(offsets);
        }
        m_page->updateOffset();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(child<QLabel>(QStringLiteral("offset"), i)->text(), shown.at(i));
    }

    void offsetReadTakesLock()
    {
        m_data->offsets = sample({9.0f, 9.0f, 9.0f, 9.0f});
        QSemaphore held;
        QThread *writer = QThread::create([this, &held] {
            QMutexLocker lock(&m_data->offsetLock);
            // Released only once the lock is taken, so the main thread cannot reach updateOffset()
            // first and read 9.000.
            held.release();
            // Leaves time for a read that ignored the lock to show the old 9.000.
            QThread::msleep(100);
            m_data->offsets = sample({7.0f, 7.0f, 7.0f, 7.0f});
        });
        writer->start();
        held.acquire();
        m_page->updateOffset(); // must wait for the writer's record
        // A QThread must have finished before it is deleted.
        writer->wait();
        delete writer;
        QCOMPARE(child<QLabel>(QStringLiteral("offset"), 0)->text(), QStringLiteral("7.000"));
    }

    void alarmThreshold_data()
    {
        QTest::addColumn<bool>("isMax");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<float>("mean");
        QTest::addColumn<bool>("triggers");
        QTest::newRow("above max") << true << 5.0 << 5.001f << true;
        // Both limits are strict: a mean equal to the threshold raises nothing, here and in the
        // min rows.
        QTest::newRow("equal max") << true << 5.0 << 5.0f << false;
        QTest::newRow("below max") << true << 5.0 << 4.0f << false;
        QTest::newRow("below min") << false << -1.0 << -1.001f << true;
        QTest::newRow("equal min") << false << -1.0 << -1.0f << false;
        QTest::newRow("above min") << false << -1.0 << 0.0f << false;
    }
    void alarmThreshold()
    {
        QFETCH(bool, isMax);
        QFETCH(double, threshold);
        QFETCH(float, mean);
        QFETCH(bool, triggers);
        setAmount(1);
        const int id = 2; // not the channel on display
        child<QDoubleSpinBox>(isMax ? QStringLiteral("maxThreshold") : QStringLiteral("minThreshold"), id)
            ->setValue(threshold);
        QPushButton *button = isMax ? alarmMax(id) : alarmMin(id);
        button->setChecked(true);
        feed(1, 1, mean);
        QCOMPARE(button->styleSheet().contains(QLatin1String("red")), triggers);
        QCOMPARE(beepTimer(id)->isActive(), triggers);
        // An alarm on a channel out of view brings up its panel and checks its selector button.
        // Without an alarm the page stays where it was.
        QCOMPARE(!child<QGroupBox>(QStringLiteral("panel"), id)->isHidden(), triggers);
        QCOMPARE(child<QPushButton>(QStringLiteral("channel"), id)->isChecked(), triggers);
    }

    // A red button records that its limit was crossed until that alarm is switched off, while the
    // beeping follows the current mean. Both alarms of a channel use one timer, which may stop
    // only when neither needs it.
    void alarmLifecycle()
    {
        setAmount(1);
        child<QDoubleSpinBox>(QStringLiteral("maxThreshold"), 0)->setValue(5);
        child<QDoubleSpinBox>(QStringLiteral("minThreshold"), 0)->setValue(-5);
        alarmMax(0)->setChecked(true);
        alarmMin(0)->setChecked(true);
        window(6);
        QVERIFY2(alarmMax(0)->styleSheet().contains(QLatin1String("red")), "above max raises the max alarm");
        QVERIFY2(alarmMin(0)->styleSheet().isEmpty(), "only the max button turns red");
        QVERIFY(beepTimer(0)->isActive());
        window(0);
        QVERIFY2(!beepTimer(0)->isActive(), "back within limits the beeping stops");
        QVERIFY2(alarmMax(0)->styleSheet().contains(QLatin1String("red")), "the button stays red");
        window(-6);
        QVERIFY(alarmMin(0)->styleSheet().contains(QLatin1String("red")));
        QVERIFY(beepTimer(0)->isActive());
        // The last mean was -6, so the max alarm has no claim on the timer any more and switching
        // it off must not stop the beeping.
        alarmMax(0)->setChecked(false);
        QVERIFY2(beepTimer(0)->isActive(), "the min alarm still owns the shared timer");
        QVERIFY(alarmMax(0)->styleSheet().isEmpty());
        alarmMin(0)->setChecked(false);
        QVERIFY(!beepTimer(0)->isActive());
    }

    void alarmStyleSetOnce()
    {
        // With an amount of 1 each window repeats the alarm check, so the 20 further means of 6
        // would reveal any needless restyling.
        setAmount(1);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        child<QDoubleSpinBox>(QStringLiteral("maxThreshold"), 0)->setValue(5);
        alarmMax(0)->setChecked(true);
        StyleChangeCounter counter;
        alarmMax(0)->installEventFilter(&counter);
        window(6);
        const int afterFirst = counter.count;
        QVERIFY2(afterFirst > 0, "the raised alarm restyles its button");
        for (int i = 0; i < 20; ++i)
            window(6);
        QCOMPARE(counter.count, afterFirst);
    }

    void twoChannelsAlarmTogether()
    {
        setAmount(1);
        for (int id : {1, 4}) {
            child<QDoubleSpinBox>(QStringLiteral("maxThreshold"), id)->setValue(1);
            alarmMax(id)->setChecked(true);
        }
        // By's mean of 3 and BTotal's sqrt(27) = 5.196 both exceed 1 in the same window.
        feed(3, 3, 3);
        QVERIFY(beepTimer(1)->isActive());
        QVERIFY(beepTimer(4)->isActive());
        QVERIFY2(!child<QGroupBox>(QStringLiteral("panel"), 4)->isHidden(), "ends on the higher channel's panel");
    }

    void thresholdLineSentOnToggle()
    {
        QSignalSpy maxLines(m_page.get(), &MNumericGui::setThresholdMax);
        QSignalSpy minLines(m_page.get(), &MNumericGui::setThresholdMin);
        auto *threshold = child<QDoubleSpinBox>(QStringLiteral("maxThreshold"), 1);
        threshold->setValue(3.5);
        alarmMax(1)->setChecked(true);
        QCOMPARE(maxLines.size(), 1);
        QCOMPARE(maxLines.at(0), (QVariantList {1, true, 3.5}));
        // Editing a threshold while the alarm is armed sends no line; the new number goes out with
        // the next toggle.
        threshold->setValue(4.0);
        QCOMPARE(maxLines.size(), 1);
        setAmount(1);
        // 3.9 lies between the old threshold of 3.5 and the new 4.0, so a check against the old
        // number would raise the alarm.
        feed(1, 3.9f, 1);
        QVERIFY2(!beepTimer(1)->isActive(), "the check reads the edited threshold");
        alarmMax(1)->setChecked(false);
        QCOMPARE(maxLines.at(1), (QVariantList {1, false, 4.0}));
        // A threshold that was never edited is sent as 0.
        alarmMin(3)->setChecked(true);
        QCOMPARE(minLines.size(), 1);
        QCOMPARE(minLines.at(0), (QVariantList {3, true, 0.0}));
    }

    void offsetResetSilencesEveryChannel()
    {
        QSignalSpy maxLines(m_page.get(), &MNumericGui::setThresholdMax);
        QSignalSpy minLines(m_page.get(), &MNumericGui::setThresholdMin);
        setAmount(1);
        // This threshold is left at 0, so the mean of 1 lies above it. For channel 2 the same mean
        // lies below the minimum of 10.
        alarmMax(0)->setChecked(true);
        alarmMin(2)->setChecked(true);
        child<QDoubleSpinBox>(QStringLiteral("minThreshold"), 2)->setValue(10);
        feed(1, 1, 1); // both channels alarm; the page ends on channel 2's panel
        QVERIFY(beepTimer(0)->isActive());
        QVERIFY(beepTimer(2)->isActive());
        // Arming has already sent one line on each signal, so the spies are emptied to count just
        // what updateOffset() sends.
        maxLines.clear();
        minLines.clear();

        m_page->updateOffset();
        for (int id = 0; id < 5; ++id) {
            QVERIFY2(!beepTimer(id)->isActive(), qPrintable(QStringLiteral("channel %1 still beeps").arg(id)));
            QVERIFY(!alarmMax(id)->isChecked());
            QVERIFY(alarmMin(id)->styleSheet().isEmpty());
        }
        // Unchecking a button that is not checked emits nothing, so just the two armed alarms, max
        // of channel 0 and min of channel 2, withdraw their lines.
        QCOMPARE(maxLines.size(), 1);
        QCOMPARE(maxLines.at(0).at(0).toInt(), 0);
        QCOMPARE(maxLines.at(0).at(1).toBool(), false);
        QCOMPARE(minLines.size(), 1);
        QCOMPARE(minLines.at(0).at(0).toInt(), 2);
        QCOMPARE(minLines.at(0).at(1).toBool(), false);
    }

    void beepIntervalFollowsSettings()
    {
        // The third setting is the beep interval in milliseconds, and it reaches the timers of all
        // five channels.
        m_page->setSettings(MAlarmSettingsStruct(true, QString(), 300));
        for (int id = 0; id < 5; ++id)
            QCOMPARE(beepTimer(id)->interval(), 300);
    }

    void unplayableSoundWarnsOnce_data()
    {
        QTest::addColumn<bool>("audioOutput");
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("soundObjects");
        // Without an audio server no sound object is made, so none asks it again.
        QTest::newRow("no audio output") << false << "there is no audio output" << 0;
        QTest::newRow("missing sound file") << true << "missing.wav cannot be played" << 2; // one per alarming channel
    }
    void unplayableSoundWarnsOnce()
    {
        QFETCH(bool, audioOutput);
        QFETCH(QString, told);
        QFETCH(int, soundObjects);
        int probes = 0;
        // Replaces the page's question to the audio system, so both rows run the same with or
        // without a sound device, and counts how often it is asked.
        m_page->setAudioOutputProbe([&probes, audioOutput] {
            ++probes;
            return audioOutput;
        });
        QSignalSpy warnings(m_page.get(), &MNumericGui::sendWarning);
        g_soundWarnings = 0;
        g_previousHandler = qInstallMessageHandler(countSoundWarnings);
        m_page->setSettings(MAlarmSettingsStruct(false, m_dir->filePath(QStringLiteral("missing.wav")), 5));
        setAmount(1);
        for (int id : {0, 1}) {
            // Well below the means of 1, so Bx and By both alarm in the same window.
            child<QDoubleSpinBox>(QStringLiteral("maxThreshold"), id)->setValue(-100);
            alarmMax(id)->setChecked(true);
        }
        window(1);
        // A sound file can fail to load some time after the first beep, so the event loop runs
        // until the warning comes, for at most 10 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(warnings.count(), 1, 10000);
        QTest::qWait(300); // dozens of beeps more on two channels
        // Restored before the checks below, as a failed QCOMPARE leaves the function at once.
        qInstallMessageHandler(g_previousHandler);
        QCOMPARE(m_page->findChildren<QSoundEffect *>().size(), soundObjects);
        QCOMPARE(g_soundWarnings, 1);
        QCOMPARE(warnings.count(), 1);
        QVERIFY2(warnings.at(0).at(0).toString().contains(told), qPrintable(warnings.at(0).at(0).toString()));
        // The answer is kept: two channels and many beeps ask just once.
        QCOMPARE(probes, 1);
    }

    void loadAndSaveAmount_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("emitted");
        // Loading sends the amount once in both rows, and once more when the stored number changes
        // the box from its 10.
        QTest::newRow("changed amount") << 25 << 2;
        QTest::newRow("same amount") << 10 << 1;
    }
    void loadAndSaveAmount()
    {
        QFETCH(int, stored);
        QFETCH(int, emitted);
        QVERIFY(m_dir->writeFile(QStringLiteral("conf.ini"),
                                 QStringLiteral("[Average]\nnumeric=%1\nplot=7\n").arg(stored).toLatin1()));
        QSignalSpy averages(m_page.get(), &MNumericGui::sendAverage);
        m_page->loadConfig();
        QCOMPARE(averages.size(), emitted);
        QCOMPARE(averages.last().at(0).toInt(), stored);
        setAmount(40);
        // The page puts its own amount into the caller's record and writes that record out. The
        // plot number comes from the record, so the 7 in the file gives way to 3.
        MSaveConfigStruct record;
        record.plot = 3;
        m_page->saveConfig(&record);
        MSaveConfigStruct back;
        QVERIFY(back.loadFromFile(QStringLiteral("conf.ini"), QSettings::IniFormat));
        QCOMPARE(back.numeric, 40);
        QCOMPARE(back.plot, 3);
    }

    void deviceHidesMissingChannels_data()
    {
        QTest::addColumn<int>("sensors");
        QTest::addColumn<int>("perTemperature");
        QTest::addColumn<QList<bool>>("visible"); // Bx, By, Bz, T, BTotal
        // BTotal needs at least two sensors. T needs a full group of perTemperature sensors: 3 of
        // 3 shows it, 2 of 3 does not, and 0 means there is no temperature.
        QTest::newRow("one sensor with temperature") << 1 << 1 << QList<bool> {true, false, false, true, false};
        QTest::newRow("two sensors, no temperature") << 2 << 0 << QList<bool> {true, true, false, false, true};
        QTest::newRow("three sensors per temperature") << 3 << 3 << QList<bool> {true, true, true, true, true};
        QTest::newRow("two sensors, three per temperature") << 2 << 3 << QList<bool> {true, true, false, false, true};
    }
    void deviceHidesMissingChannels()
    {
        QFETCH(int, sensors);
        QFETCH(int, perTemperature);
        QFETCH(QList<bool>, visible);
        m_page->deviceChanged(nullptr); // no device: everything stays
        for (int id = 0; id < 5; ++id)
            QVERIFY(!value(id)->isHidden());
        // The test owns the entry and keeps it alive through the checks; the page is handed a bare
        // pointer.
        const auto entry = listDevice(quint16(sensors), quint16(perTemperature));
        m_page->deviceChanged(entry.get());
        for (int id = 0; id < 5; ++id) {
            QCOMPARE(!value(id)->isHidden(), visible.at(id));
            QCOMPARE(!child<QPushButton>(QStringLiteral("channel"), id)->isHidden(), visible.at(id));
        }
    }

    void germanTexts()
    {
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(":/lang/German")));
        QCoreApplication::installTranslator(&german);
        // The texts are fetched during this call and kept by the widgets. The translator can
        // therefore go before the checks, and a failing check cannot leave it installed for later
        // tests.
        m_page->updateLanguage();
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(m_page->findChild<QComboBox *>(QStringLiteral("averageMethod"))->itemText(1),
                 QStringLiteral("Quadratisches Mittel"));
        QCOMPARE(child<QPushButton>(QStringLiteral("holdMax"), 2)->text(), QStringLiteral("Max halten"));
        // The channel name and unit read the same in German.
        QCOMPARE(child<QGroupBox>(QStringLiteral("panel"), 0)->title(), QStringLiteral("Bx [mT]"));
    }

    void unitChangeClearsHoldsAndThresholds()
    {
        setAmount(1);
        // A window without a hold writes a dash into the readout, so the empty text below shows
        // that it was cleared.
        window(2);
        child<QDoubleSpinBox>(QStringLiteral("maxThreshold"), 1)->setValue(7);
        alarmMax(1)->setChecked(true);
        m_page->unitChanged();
        QCOMPARE(child<QLabel>(QStringLiteral("maxReadout"), 0)->text(), QString());
        QCOMPARE(child<QDoubleSpinBox>(QStringLiteral("maxThreshold"), 1)->value(), 0.0);
        QVERIFY2(alarmMax(1)->isChecked(), "the alarm stays armed");
        // The unit value selects the label: 1 gives µT and 100 gives G. updateLanguage() builds
        // the labels anew, so it picks up a unit changed just before.
        m_data->setUnitValue(1);
        m_page->updateLanguage();
        QCOMPARE(child<QPushButton>(QStringLiteral("channel"), 0)->text(), QStringLiteral("Bx [µT]"));
        QCOMPARE(child<QGroupBox>(QStringLiteral("panel"), 4)->title(), QStringLiteral("BTotal [µT]"));
        // The labels follow a unit change at once, and no value of the old
        // unit stays beside them.
        m_data->setUnitValue(100);
        m_page->unitChanged();
        QCOMPARE(child<QPushButton>(QStringLiteral("channel"), 0)->text(), QStringLiteral("Bx [G]"));
        QCOMPARE(child<QGroupBox>(QStringLiteral("panel"), 4)->title(), QStringLiteral("BTotal [G]"));
        // Empty, unlike the "0" that a new page starts with.
        QCOMPARE(child<QLabel>(QStringLiteral("value"), 0)->text(), QString());
    }
};

QTEST_MAIN(TstMNumericGui)
#include "tst_mnumericgui.moc"
