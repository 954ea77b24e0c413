/*
 * Checks the three calls that find devices: the test for one serial number, the count and the list
 * of numbers. Each test sets up simulated devices, calls the API and compares the code with the
 * expected one, mostly along with the output and the detail text. Outputs start from marker values
 * such as 7, 99 or -1, so that a missing or unwanted write shows. The calls judge devices
 * differently: number 150 is counted but left out of the list.
 */
#include "oqtxapi.h"
#include "simfixture.h"

#include <QtTest>

class TstDiscovery : public QObject
{
    Q_OBJECT

private slots:
    // The serial number is written with four characters and looked for inside the device's
    // identifier: 42 gives KVT-OQT1-0042-09. A number that needs more than four is refused with
    // 0x1D020100 instead of being reported as absent.
    void isDeviceConnected_data()
    {
        QTest::addColumn<QByteArray>("scenario");
        QTest::addColumn<int>("serial");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("connected");
        QTest::addColumn<QString>("text");
        const QString unknown = QStringLiteral("Interface unbekannt.");
        QTest::newRow("present") << QByteArray("device 42") << 42 << 0 << 1 << QString();
        QTest::newRow("absent") << QByteArray("device 42") << 43 << 0x1D1D0100 << 0 << unknown;
        QTest::newRow("no device at all") << QByteArray() << 42 << 0x1D1D0100 << 0 << unknown;
        QTest::newRow("pattern in the middle of the identifier")
            << QByteArray("device 42 serialtext=XYKVT-OQT1-0042-09ZZ") << 42 << 0 << 1 << QString();
        QTest::newRow("pattern is case-sensitive")
            << QByteArray("device 42 serialtext=kvt-oqt1-0042-09") << 42 << 0x1D1D0100 << 0 << unknown;
        // The minus takes one of the four places: -5 becomes -005, which explains the double
        // hyphen.
        QTest::newRow("negative serial is zero-padded after the minus")
            << QByteArray("device -5 serialtext=KVT-OQT1--005-09") << -5 << 0 << 1 << QString();
        QTest::newRow("-999 still fits") << QByteArray("device -999") << -999 << 0 << 1 << QString();
        QTest::newRow("9999 still fits") << QByteArray("device 9999") << 9999 << 0 << 1 << QString();
        QTest::newRow("10000 does not fit") << QByteArray("device 42") << 10000 << 0x1D020100 << 0
                                            << QStringLiteral("Datenfehler.");
        QTest::newRow("-1000 does not fit") << QByteArray("device 42") << -1000 << 0x1D020100 << 0
                                            << QStringLiteral("Datenfehler.");
        // INT_MIN needs 11 characters and has no positive counterpart in int, so the conversion
        // must neither negate it nor assume a short result.
        QTest::newRow("large negative serial") << QByteArray("device 42") << INT_MIN << 0x1D020100 << 0
                                               << QStringLiteral("Datenfehler.");
        QTest::newRow("no device list") << QByteArray("device 42\nlistfail") << 42 << 0x1D1D0101 << 0
                                        << QStringLiteral("Hardware-Info nicht ermittelt.");
        // The identifier has 240 + 16 = 256 characters and ends in the wanted pattern. It is
        // passed over like a foreign device, without an error of its own.
        QTest::newRow("identifier too long to read")
            << QByteArray("device 42 serialtext=" + QByteArray(240, 'x') + "KVT-OQT1-0042-09") << 42 << 0x1D1D0100
            << 0 << unknown;
        QTest::newRow("second of two devices") << QByteArray("device 3\ndevice 17") << 17 << 0 << 1 << QString();
    }
    void isDeviceConnected()
    {
        QFETCH(QByteArray, scenario);
        QFETCH(int, serial);
        QFETCH(int, expected);
        QFETCH(int, connected);
        QFETCH(QString, text);
        SimFixture sim(scenario.constData());
        QVERIFY2(sim.isValid(), qPrintable(sim.error()));
        // 7 is neither answer, so the comparison below proves that the flag is written on failure
        // too, as 0.
        char flag = 7;
        QCOMPARE(hexCode(IsDeviceConnected(serial, &flag)), hexCode(expected));
        QCOMPARE(int(flag), connected);
        if (!text.isEmpty())
            QCOMPARE(detailText(), text);
        // The flag is optional: a null pointer changes nothing about the search or its code.
        QCOMPARE(hexCode(IsDeviceConnected(serial, nullptr)), hexCode(expected));
    }

    void numberOfDevices_data()
    {
        QTest::addColumn<QByteArray>("scenario");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("count");
        QTest::newRow("none") << QByteArray() << 0 << 0;
        // Counting ignores the serial number and its format, so this device and the foreign string
        // in the next row both count.
        QTest::newRow("serial 150 is counted") << QByteArray("device 3\ndevice 150") << 0 << 2;
        QTest::newRow("foreign serial string is counted") << QByteArray("device 3 serialtext=OTHER") << 0 << 1;
        // A failed enumeration is an error here and sets the count to 0, whereas
        // GetAviableSerialNumbers reports it as no devices attached.
        QTest::newRow("no device list") << QByteArray("device 3\nlistfail") << 0x10100100 << 0;
    }
    void numberOfDevices()
    {
        QFETCH(QByteArray, scenario);
        QFETCH(int, expected);
        QFETCH(int, count);
        SimFixture sim(scenario.constData());
        QVERIFY2(sim.isValid(), qPrintable(sim.error()));
        unsigned n = 99;
        QCOMPARE(hexCode(GetNumberOfDevices(&n)), hexCode(expected));
        QCOMPARE(int(n), count);
        QCOMPARE(hexCode(GetNumberOfDevices(nullptr)), hexCode(expected));
    }

    // An expected -1 means that the element was left untouched. The numbers come out in ascending
    // order: 17 is declared before 3, yet the array reads 3, 17.
    void availableSerialNumbers_data()
    {
        QTest::addColumn<QByteArray>("scenario");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QVector<int>>("array");
        QTest::addColumn<QString>("text");
        QTest::newRow("3 and 17 into 2") << QByteArray("device 17\ndevice 3") << 2 << 0 << QVector<int>{3, 17}
                                         << QString();
        QTest::newRow("3 and 17 into 4 keeps the rest")
            << QByteArray("device 17\ndevice 3") << 4 << 0 << QVector<int>{3, 17, -1, -1} << QString();
        // Two numbers do not fit into one element, and no partial list is written. The code equals
        // that for no devices; only the detail text tells the two cases apart.
        QTest::newRow("3 and 17 into 1 writes nothing")
            << QByteArray("device 17\ndevice 3") << 1 << 0x1E1E0101 << QVector<int>{-1}
            << QStringLiteral("Übergebener Speicherbereich zu klein.");
        QTest::newRow("none") << QByteArray() << 4 << 0x1E1E0101 << QVector<int>{-1, -1, -1, -1}
                              << QStringLiteral("Keine Geräte angeschlossen.");
        // Leaving out 150 is no error: the call returns 0 with one element filled.
        QTest::newRow("150 is never listed") << QByteArray("device 150\ndevice 100") << 2 << 0
                                             << QVector<int>{100, -1} << QString();
        QTest::newRow("no device list is no device") << QByteArray("device 3\nlistfail") << 2 << 0x1E1E0101
                                                     << QVector<int>{-1, -1}
                                                     << QStringLiteral("Keine Geräte angeschlossen.");
    }
    void availableSerialNumbers()
    {
        QFETCH(QByteArray, scenario);
        QFETCH(int, capacity);
        QFETCH(int, expected);
        QFETCH(QVector<int>, array);
        QFETCH(QString, text);
        SimFixture sim(scenario.constData());
        QVERIFY2(sim.isValid(), qPrintable(sim.error()));
        QVector<int> serials(capacity, -1);
        QCOMPARE(hexCode(GetAviableSerialNumbers(serials.data(), unsigned(capacity))), hexCode(expected));
        QCOMPARE(serials, array);
        if (!text.isEmpty())
            QCOMPARE(detailText(), text);
    }

    void nullArrayIsNeverWritten()
    {
        SimFixture sim("device 3");
        QVERIFY2(sim.isValid(), qPrintable(sim.error()));
        // One device would fit into the stated four elements, so the error comes from the null
        // pointer alone.
        QCOMPARE(hexCode(GetAviableSerialNumbers(nullptr, 4)), hexCode(0x1E1E0101));
    }

    void unplugIsSeenAtTheNextSearch()
    {
        SimFixture sim("device 3");
        QVERIFY2(sim.isValid(), qPrintable(sim.error()));
        char flag = 0;
        QCOMPARE(IsDeviceConnected(3, &flag), 0);
        // The device changes while the fixture stays in place, so an answer kept from the previous
        // call would be caught here and again after plugging back in.
        sim.device(3)->setPlugged(false);
        QCOMPARE(hexCode(IsDeviceConnected(3, &flag)), hexCode(0x1D1D0100));
        sim.device(3)->setPlugged(true);
        QCOMPARE(IsDeviceConnected(3, &flag), 0);
    }
};

QTEST_GUILESS_MAIN(TstDiscovery)
#include "tst_discovery.moc"
