/*
 * Checks how a result code becomes readable text and how the stored detail text behaves. A failing
 * API call stores that text and ErrorInformation::message appends whatever is current, so the call
 * that sets it has to come last before the message is read.
 */
#include "detailtext.h"
#include "errorinformation.h"
#include "oqtxapi.h"
#include "simfixture.h"

#include <QtTest>

using oqtx::ErrorInformation;

class TstErrorInformation : public QObject
{
    Q_OBJECT

private slots:
    // The code is split byte by byte: 0x11, 0x11, 0x01 and 0x0A give 17, 17, 1 and 10. The second
    // DAQStart fails because the first is still active, and it leaves the text that ends the
    // message.
    void messageSplitsTheCode()
    {
        SimFixture sim("device 42");
        QCOMPARE(hexCode(DAQStart()), hexCode(0));
        QCOMPARE(hexCode(DAQStart()), hexCode(0x1111010A));
        QCOMPARE(QString::fromStdString(ErrorInformation::message(0x1111010A)),
                 QStringLiteral("Bei der Ausführung ist ein Fehler aufgetreten.\n\nAusgabemodul: 17\nQuellmodul: "
                                "17\nFunktion: 1\nOrt: 10\nCode: 0\n\n Zusatz: Datenerfassung bereits aktiv."));
        QCOMPARE(QString::fromStdString(ErrorInformation::systemCaption(0x1111010A)),
                 QStringLiteral("uRZ-1 Device API Error! S[17]; M[17]; F[1]; L[10]"));
        // With its top bit set the code is a negative int, yet the first field must read 255 and
        // not -1.
        QCOMPARE(QString::fromStdString(ErrorInformation::systemCaption(int(0xFF08020Au))),
                 QStringLiteral("uRZ-1 Device API Error! S[255]; M[8]; F[2]; L[10]"));
    }

    // Without a QApplication on this thread the box goes to stderr only and
    // the call returns at once with OK (1); the system-text form returns 0.
    void showReturnsWithoutAnApplication()
    {
        QCOMPARE(ShowErrorInformation(0x1111010A, 0), 1);
        QCOMPARE(ShowErrorInformation(0x1111010A, 1), 0);
    }

    void detailTextIsCutAfter299()
    {
        // The limit counts UTF-16 units. A euro sign takes three bytes in UTF-8, so 299 of them
        // need 897 bytes in the message.
        oqtx::DetailText::set(std::u16string(400, u'€'));
        QCOMPARE(detailText(), QString(299, QChar(u'€')));
        const QString message = QString::fromStdString(ErrorInformation::message(0x1111010A));
        QVERIFY2(message.endsWith(QStringLiteral(" Zusatz: ") + QString(299, QChar(u'€'))),
                 "the longest detail text does not reach the message whole");
        // A shorter text must replace the long one without leaving its tail behind.
        oqtx::DetailText::set(u"kurz");
        QCOMPARE(detailText(), QStringLiteral("kurz"));
    }

    void successLeavesTheText()
    {
        SimFixture sim("device 42");
        char connected = 0;
        QCOMPARE(hexCode(IsDeviceConnected(43, &connected)), hexCode(0x1D1D0100));
        // Success does not clear the text, so it says something only after a failing code.
        QCOMPARE(IsDeviceConnected(42, &connected), 0);
        QCOMPARE(detailText(), QStringLiteral("Interface unbekannt."));
    }
};

QTEST_GUILESS_MAIN(TstErrorInformation)
#include "tst_errorinformation.moc"
