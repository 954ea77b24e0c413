#include "sonalib.h"
#include "sonalibguard.h"

#include <QThread>
#include <QtTest>

#include <atomic>

// The registry's calls into a worker's USB facade wait for the worker's
// device lock, so that they never run inside one of the worker's calls.
class TstSonaLibGuard : public QObject
{
    Q_OBJECT
private slots:
    void callWaitsForTheAttachedLock()
    {
        SonaLib lib;
        QMutex deviceLock;
        SonaLibGuard::attach(&lib, &deviceLock);
        std::atomic_bool called{false};
        deviceLock.lock();
        QThread *caller = QThread::create([&] {
            SonaLibGuard::call(&lib, [](SonaLib &l) { return l.getDevNumber(); });
            called = true;
        });
        caller->start();
        QTest::qWait(200);
        QVERIFY2(!called, "the call ran while the worker held its device lock");
        deviceLock.unlock();
        QVERIFY(caller->wait(5000));
        QVERIFY(called);
        delete caller;
        SonaLibGuard::detach(&lib);
    }

    void detachedObjectIsCalledWithoutLock()
    {
        SonaLib lib;
        QMutex deviceLock;
        SonaLibGuard::attach(&lib, &deviceLock);
        SonaLibGuard::detach(&lib);
        QMutexLocker held(&deviceLock);
        QCOMPARE(SonaLibGuard::call(&lib, [](SonaLib &) { return 7; }), 7);
    }
};

QTEST_MAIN(TstSonaLibGuard)
#include "tst_sonalibguard.moc"
