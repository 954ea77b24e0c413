/*
 * Checks the splash screen's fade, its skipping by mouse and keys, and its head label. The fade
 * advances one step per call of refreshOpacity, normally from a timer; the tests that count steps
 * stop that timer and make the calls themselves, so the results do not depend on machine speed.
 * However a splash ends, sendFinished must come exactly once, so the spy is connected before
 * show() and counted again after extra ticks or a pause.
 */
#include "msplashscreen.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {
// A function and not a static object, because a QPixmap may only be created once the application
// object exists.
QPixmap picture()
{
    QPixmap p(40, 20);
    p.fill(Qt::blue);
    return p;
}

// Runs the splash tick by tick instead of on its timer; returns the tick on
// which it finished, or 0 when it had not finished after maxTicks.
int ticksUntilFinished(MSplashScreen &splash, QSignalSpy &finished, int maxTicks = 200)
{
    // Call this after show(): a timer that starts later would add ticks of its own to the count.
    splash.findChild<QTimer *>()->stop();
    for (int tick = 1; tick <= maxTicks; ++tick) {
        // The slot is called by name, so it need not be public, but renaming it breaks only at run
        // time: the call then does nothing and the result is 0.
        QMetaObject::invokeMethod(&splash, "refreshOpacity");
        if (finished.count() > 0)
            return tick;
    }
    return 0;
}
} // namespace

class TestSplashScreen : public QObject
{
    Q_OBJECT
private slots:
    void finishesAfterItsPhases_data();
    void finishesAfterItsPhases();
    void startUpSplashFadesInSixtyTicks();
    void skipFinishesOnce_data();
    void skipFinishesOnce();
    void skipOffIgnoresClicksAndKeys();
    void headLabelFollowsItsText();
};

void TestSplashScreen::finishesAfterItsPhases_data()
{
    QTest::addColumn<bool>("fadeWindow");
    QTest::addColumn<int>("pictures");
    // The columns are float, so the rows need the f suffix: the type of the data must match the
    // column exactly.
    QTest::addColumn<float>("fadeStart");
    QTest::addColumn<float>("fadeStop");
    QTest::addColumn<int>("ticks");
    // Window in, picture, window out, at 20 ticks each: 60. Without a picture 40 remain, and a
    // second picture adds 20 to make 80.
    QTest::newRow("window and one picture") << true << 1 << 0.0f << 1.0f << 60;
    QTest::newRow("window only") << true << 0 << 0.0f << 1.0f << 40;
    // With nothing to fade, the first tick already finishes.
    QTest::newRow("no window fade, no pictures") << false << 0 << 0.0f << 1.0f << 1;
    QTest::newRow("no window fade, one picture") << false << 1 << 0.0f << 1.0f << 20;
    // 20 ticks of window fade-in, 20 of the picture fading out, then the
    // window fades out from the opacity the picture reached.
    QTest::newRow("falling picture") << true << 1 << 1.0f << 0.0f << 41;
    QTest::newRow("two pictures") << true << 2 << 0.0f << 1.0f << 80;
}

void TestSplashScreen::finishesAfterItsPhases()
{
    QFETCH(bool, fadeWindow);
    QFETCH(int, pictures);
    QFETCH(float, fadeStart);
    QFETCH(float, fadeStop);
    QFETCH(int, ticks);
    MSplashScreen splash;
    splash.setFadeWindow(fadeWindow);
    for (int i = 0; i < pictures; ++i)
        splash.addPixmap(picture(), fadeStart, fadeStop);
    QSignalSpy finished(&splash, &MSplashScreen::sendFinished);
    splash.show();
    QCOMPARE(ticksUntilFinished(splash, finished), ticks);
    QVERIFY(!splash.isVisible());
    // Further ticks (a late timer) never report again.
    QMetaObject::invokeMethod(&splash, "refreshOpacity");
    QCOMPARE(finished.count(), 1);
}

void TestSplashScreen::startUpSplashFadesInSixtyTicks()
{
    QWidget owner;
    MSplashScreen splash(&owner);
    splash.setBorderRadius(20);
    splash.setBackgroundColor(QColor(255, 0, 255, 0));
    splash.addPixmap(QStringLiteral(":/Pictures/splash"), 0.0f, 1.0f);
    // The head label is the first QLabel found, so the label of the picture just added is the
    // last.
    QLabel *label = splash.findChildren<QLabel *>().last();
    QVERIFY2(!label->pixmap(Qt::ReturnByValue).isNull(), "the splash picture is missing from the resources");
    QSignalSpy finished(&splash, &MSplashScreen::sendFinished);
    splash.show();
    QTimer *timer = splash.findChild<QTimer *>();
    QVERIFY(timer->isActive());
    // 60 ticks of 50 ms make a start-up splash of 3 seconds.
    QCOMPARE(timer->interval(), 50);
    timer->stop();
    for (int tick = 1; tick <= 20; ++tick)
        QMetaObject::invokeMethod(&splash, "refreshOpacity");
    // A tick applies the current opacity and then raises it by 0.05, so tick 20 shows 19 * 0.05 =
    // 0.95. Qt keeps the window opacity in 8 bits, hence the tolerance of 1/255.
    QVERIFY(qAbs(splash.windowOpacity() - 0.95) < 1.0 / 255 + 1e-6);
    for (int tick = 21; tick <= 59; ++tick)
        QMetaObject::invokeMethod(&splash, "refreshOpacity");
    // Nothing may be reported at tick 59; the next call is the sixtieth and has to finish.
    QCOMPARE(finished.count(), 0);
    QMetaObject::invokeMethod(&splash, "refreshOpacity");
    QCOMPARE(finished.count(), 1);
    // The picture keeps the opacity of its last painting, 0.95.
    const QImage shown = label->pixmap(Qt::ReturnByValue).toImage();
    const int alpha = qAlpha(shown.pixel(shown.width() / 2, shown.height() / 2));
    // 0.95 * 255 is 242.25, rounded to 242; a difference of 2 is left for rounding while painting.
    QVERIFY2(qAbs(alpha - qRound(0.95 * 255)) <= 2, qPrintable(QString::number(alpha)));
}

void TestSplashScreen::skipFinishesOnce_data()
{
    QTest::addColumn<QString>("skip");
    QTest::newRow("click") << "click";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("duplicate skip keys") << "duplicate";
    QTest::newRow("click then key") << "click+key";
}

void TestSplashScreen::skipFinishesOnce()
{
    QFETCH(QString, skip);
    MSplashScreen splash;
    splash.addPixmap(picture());
    splash.appendSkipKey(Qt::Key_Space);
    // The key is now registered three times, yet one press may report only once.
    if (skip == "duplicate") {
        splash.appendSkipKey(Qt::Key_Space);
        splash.appendSkipKey(Qt::Key_Space);
    }
    QSignalSpy finished(&splash, &MSplashScreen::sendFinished);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    if (skip == "click" || skip == "click+key")
        QTest::mouseClick(&splash, Qt::LeftButton);
    // Escape was not appended above, so it has to work as a skip key by default.
    if (skip == "Escape")
        QTest::keyClick(&splash, Qt::Key_Escape);
    // In the click+key row the splash has already finished when the key arrives, and the key must
    // not report a second time.
    if (skip == "duplicate" || skip == "click+key")
        QTest::keyClick(&splash, Qt::Key_Space);
    QCOMPARE(finished.count(), 1);
    QVERIFY(!splash.findChild<QTimer *>()->isActive());
    // Spans two timer intervals of 50 ms, enough for a timer that is still running to send a
    // second report.
    QTest::qWait(120);
    QCOMPARE(finished.count(), 1);
}

void TestSplashScreen::skipOffIgnoresClicksAndKeys()
{
    MSplashScreen splash;
    splash.setSkipAble(false);
    QSignalSpy finished(&splash, &MSplashScreen::sendFinished);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QTest::mouseClick(&splash, Qt::LeftButton);
    QTest::keyClick(&splash, Qt::Key_Escape);
    QCOMPARE(finished.count(), 0);
    QVERIFY(splash.findChild<QTimer *>()->isActive());
    // Its own fade still ends it.
    QVERIFY(finished.wait(15000));
    QCOMPARE(finished.count(), 1);
}

void TestSplashScreen::headLabelFollowsItsText()
{
    MSplashScreen splash;
    // A child of a hidden window is never visible, so the splash has to be shown for the label's
    // own state to count.
    splash.show();
    QLabel *head = splash.findChild<QLabel *>();
    QVERIFY(!head->isVisible());
    splash.setHead(QStringLiteral("Orvex"));
    QVERIFY(head->isVisible());
    QCOMPARE(head->text(), QString("Orvex"));
    // An empty text hides the label again; it does not stay as a blank area.
    splash.setHead(QString());
    QVERIFY(!head->isVisible());
}

QTEST_MAIN(TestSplashScreen)
#include "tst_splashscreen.moc"
