#include "oqtxapi.h"
#include "simfixture.h"

#include <QElapsedTimer>
#include <QtTest>

// A device that does not answer costs 11 read attempts of 1000 ms each.
class TstNoReply : public QObject
{
    Q_OBJECT

private slots:
    void commandWithoutReply()
    {
        SimFixture sim("device 42\nfault 42 no_reply command=4 count=1");
        QVERIFY2(sim.isValid(), qPrintable(sim.error()));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(hexCode(DoCalibration(42, 1)), hexCode(0x0A060102));
        QCOMPARE(detailText(), QStringLiteral("Fehler beim Lesen vom Gerät. (TIMEOUT)"));
        QVERIFY2(timer.elapsed() >= 10500, "fewer than 11 bounded read attempts");
        // The next command is answered again.
        QCOMPARE(DoCalibration(42, 1), 0);
    }
};

QTEST_GUILESS_MAIN(TstNoReply)
#include "tst_noreply.moc"
