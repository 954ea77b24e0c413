/*
 * Checks the platform layer below the API, namely events, the timed mutex, threads and pipe names,
 * and the parser for simulation scenarios. The waiting tests use two kinds of time-out: 0 to look
 * at a state without blocking, and 5000 ms as a limit that a working build does not reach. Where a
 * second thread takes part, it is joined or waited for before the test ends normally.
 */
#include "event.h"
#include "pipefile.h"
#include "simfixture.h"
#include "simscenario.h"
#include "thread.h"
#include "timedmutex.h"

#include <QElapsedTimer>
#include <QtTest>

#include <thread>

using oqtx::platform::Event;

class TstPlatform : public QObject
{
    Q_OBJECT

private slots:
    // isSet only looks, so asking twice changes nothing, while a successful wait on an auto-reset
    // event uses up the signal. A manual-reset event stays set through both waits until reset is
    // called.
    void eventResets()
    {
        Event automatic(Event::Reset::Auto);
        automatic.set();
        QVERIFY(automatic.isSet());
        QVERIFY(automatic.isSet());
        QVERIFY(automatic.wait(0));
        QVERIFY2(!automatic.wait(0), "an auto-reset event released two waits");
        Event manual(Event::Reset::Manual);
        manual.set();
        QVERIFY(manual.wait(0));
        QVERIFY(manual.wait(0));
        manual.reset();
        QVERIFY(!manual.isSet());
    }

    // A time-out of 0 looks and returns; it never waits for ever.
    void zeroTimeoutNeverWaits()
    {
        Event event(Event::Reset::Auto);
        oqtx::platform::TimedMutex mutex;
        QVERIFY(mutex.lockFor(0));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!event.wait(0));
        // The thread that holds the mutex is refused as well, so the lock is not recursive. The
        // refused attempt does not count: a single unlock makes the mutex available again.
        QVERIFY(!mutex.lockFor(0));
        QVERIFY(timer.elapsed() < 500);
        mutex.unlock();
        QVERIFY(mutex.lockFor(0));
        mutex.unlock();
    }

    void eventWakesAnotherThread()
    {
        Event event(Event::Reset::Auto);
        // The delay normally lets the wait begin first. If set should come earlier, the signal is
        // kept and the wait still succeeds.
        std::thread setter([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            event.set();
        });
        QVERIFY(event.wait(5000));
        setter.join();
    }

    void timedLockWaitsForRelease()
    {
        oqtx::platform::TimedMutex mutex;
        QVERIFY(mutex.lockFor(0));
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            mutex.unlock();
        });
        // Success means that this thread now holds the mutex again, which is why a second unlock
        // follows after the join.
        QVERIFY(mutex.lockFor(5000));
        releaser.join();
        mutex.unlock();
    }

    void threadExitCode()
    {
        oqtx::platform::Thread thread;
        QVERIFY(!thread.started());
        Event go(Event::Reset::Manual);
        // The function is held back by go, so the checks of the running state cannot race with its
        // end. Its own limit of 5 seconds lets it finish even if go is never set.
        QVERIFY(thread.start([&] {
            go.wait(5000);
            return 103u;
        }));
        QVERIFY(thread.isRunning());
        QCOMPARE(thread.exitCode(), oqtx::platform::Thread::kStillActive);
        QVERIFY(!thread.waitFinished(0));
        go.set();
        QVERIFY(thread.waitFinished(5000));
        // The value returned by the function becomes the exit code; it is read after waitFinished
        // because until then kStillActive is reported.
        QCOMPARE(thread.exitCode(), 103u);
        QCOMPARE(oqtx::platform::Thread::detachedRunning(), 0);
    }

    // 0 and 16 lie just outside 1 to 15, the endpoint numbers USB has besides its control
    // endpoint. sim-0 is the one simulated device, so sim-9 names none.
    void pipeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("opens");
        QTest::newRow("endpoint 1") << QStringLiteral("sim-0\\MCHP_EP1") << true;
        QTest::newRow("endpoint 2") << QStringLiteral("sim-0\\MCHP_EP2") << true;
        QTest::newRow("no endpoint number") << QStringLiteral("sim-0\\MCHP_EP") << false;
        QTest::newRow("endpoint 0") << QStringLiteral("sim-0\\MCHP_EP0") << false;
        QTest::newRow("endpoint 16") << QStringLiteral("sim-0\\MCHP_EP16") << false;
        QTest::newRow("not a number") << QStringLiteral("sim-0\\MCHP_EPx") << false;
        QTest::newRow("no suffix") << QStringLiteral("sim-0") << false;
        QTest::newRow("unknown device") << QStringLiteral("sim-9\\MCHP_EP1") << false;
    }
    void pipeNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, opens);
        SimFixture sim("device 42");
        // QString already holds UTF-16, so its units are copied without conversion.
        const std::u16string text(reinterpret_cast<const char16_t *>(name.utf16()), std::size_t(name.size()));
        QCOMPARE(oqtx::platform::PipeFile::open(text, oqtx::platform::PipeFile::Access::Read) != nullptr, opens);
    }

    // Text without any device is valid. A fault has to follow the device it names, so swapping two
    // good lines makes the scenario invalid.
    void scenarioLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("comments and blanks") << QByteArray("# nothing\n\n   \n") << true;
        QTest::newRow("device with settings") << QByteArray("device 3 timing=realtime divider=384 range=7") << true;
        QTest::newRow("fault with settings") << QByteArray("device 3\nfault 3 error_status command=5 value=9 count=2")
                                             << true;
        QTest::newRow("fault before its device") << QByteArray("fault 3 unplug at=2\ndevice 3") << false;
        QTest::newRow("unknown fault") << QByteArray("device 3\nfault 3 explode") << false;
        QTest::newRow("unknown statement") << QByteArray("devices 3") << false;
        QTest::newRow("serial not a number") << QByteArray("device three") << false;
        // 70000 is above 65535, the most that a two-byte divider can hold.
        QTest::newRow("divider too large") << QByteArray("device 3 divider=70000") << false;
        QTest::newRow("timing unknown") << QByteArray("device 3 timing=slow") << false;
        QTest::newRow("setting without value") << QByteArray("device 3 range") << false;
    }
    void scenarioLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        oqtx::sim::SimScenario scenario;
        std::string error;
        QCOMPARE(oqtx::sim::SimScenario::parse(text.toStdString(), scenario, error), valid);
        // The error text must be filled exactly when parsing fails, so a caller can rely on it for
        // the reason.
        QCOMPARE(error.empty(), valid);
    }
};

QTEST_GUILESS_MAIN(TstPlatform)
#include "tst_platform.moc"
