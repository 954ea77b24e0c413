/*
 * Runs a CSampleWatch in real time and counts its silent and resumed signals with QSignalSpy. Each
 * test starts the watch with a period, feeds it samples through sampleArrived() or withholds them,
 * and lets the event loop run while it waits. After stop() neither signal may come.
 */
#include "csamplewatch.h"

#include <QSignalSpy>
#include <QtTest>

class TstSampleWatch : public QObject
{
    Q_OBJECT
private slots:
    void silenceIsToldOnceAndTheReturnToo();
    void deviceThatNeverSendsIsTold();
    void stoppedWatchTellsNothing();
    void slowDataRateIsNoSilence();
};

void TstSampleWatch::silenceIsToldOnceAndTheReturnToo()
{
    CSampleWatch watch;
    QSignalSpy silent(&watch, &CSampleWatch::silent);
    QSignalSpy resumed(&watch, &CSampleWatch::resumed);
    watch.start(10);
    for (int i = 0; i < 5; ++i) {
        watch.sampleArrived();
        QTest::qWait(20);
    }
    // Taken just before the last sample, as the lower bound for the time that silent carries. The
    // check allows 1000 ms below it, and the upper bound is the moment of the check.
    const QDateTime beforeLast = QDateTime::currentDateTime();
    watch.sampleArrived();
    QTRY_COMPARE_WITH_TIMEOUT(silent.count(), 1, 10000);
    const QDateTime last = silent.first().first().toDateTime();
    QVERIFY2(last >= beforeLast.addMSecs(-1000) && last <= QDateTime::currentDateTime(),
             qPrintable(last.toString(Qt::ISODateWithMs)));
    QVERIFY(watch.isSilent());
    QTest::qWait(600);
    QCOMPARE(silent.count(), 1);

    // The first sample after a silence gives resumed and clears isSilent(). The second finds no
    // silence to end, so the count stays at 1.
    watch.sampleArrived();
    watch.sampleArrived();
    QCOMPARE(resumed.count(), 1);
    QVERIFY(!watch.isSilent());
    QTRY_COMPARE_WITH_TIMEOUT(silent.count(), 2, 10000);
}

void TstSampleWatch::deviceThatNeverSendsIsTold()
{
    CSampleWatch watch;
    QSignalSpy silent(&watch, &CSampleWatch::silent);
    watch.start(1);
    QTRY_COMPARE_WITH_TIMEOUT(silent.count(), 1, 10000);
}

void TstSampleWatch::stoppedWatchTellsNothing()
{
    CSampleWatch watch;
    QSignalSpy silent(&watch, &CSampleWatch::silent);
    QSignalSpy resumed(&watch, &CSampleWatch::resumed);
    watch.start(1);
    QTRY_COMPARE_WITH_TIMEOUT(silent.count(), 1, 10000);
    watch.stop();
    QVERIFY(!watch.isWatching());
    watch.sampleArrived();
    QCOMPARE(resumed.count(), 0);
    QTest::qWait(2500);
    QCOMPARE(silent.count(), 1);
}

// Three periods of a slow rate pass before a silence counts.
void TstSampleWatch::slowDataRateIsNoSilence()
{
    CSampleWatch watch;
    QSignalSpy silent(&watch, &CSampleWatch::silent);
    watch.start(3000);
    watch.sampleArrived();
    QTest::qWait(2500);
    QCOMPARE(silent.count(), 0);
}

QTEST_GUILESS_MAIN(TstSampleWatch)
#include "tst_samplewatch.moc"
