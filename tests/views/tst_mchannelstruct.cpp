#include "mchannelstruct.h"
#include "testworkdir.h"
#include "viewsmetatypes.h"

#include <QtTest>

class TstMChannelStruct : public QObject
{
    Q_OBJECT
private slots:
    void construction()
    {
        const MChannelStruct d;
        QCOMPARE(d.count, 4u);
        QCOMPARE(d.colors.size(), 4);
        QCOMPARE(d.states.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(d.colors[i], QColor(0, 0, 0, 255));
            QVERIFY(!d.states[i]);
        }
        QCOMPARE(d.palette[0], QColor(Qt::blue));
        QCOMPARE(d.palette[10], QColor(QStringLiteral("darkGreen")));
        registerViewsMetaTypes();
        QCOMPARE(QVariant(QMetaType::type("MChannelStruct"), nullptr).value<MChannelStruct>().count, 4u);
    }

    void noFileUsesPalette_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QColor>("color");
        QTest::newRow("4 channels, first") << 4 << 0 << QColor(Qt::blue);
        QTest::newRow("4 channels, BTotal") << 4 << 4 << QColor(QStringLiteral("brown"));
        QTest::newRow("12 channels, wraps") << 12 << 11 << QColor(Qt::blue);
        QTest::newRow("12 channels, BTotal") << 12 << 12 << QColor(Qt::red);
    }
    void noFileUsesPalette()
    {
        QFETCH(int, channels);
        QFETCH(int, entry);
        QFETCH(QColor, color);
        TestWorkDir work;
        MChannelStruct c(channels);
        QVERIFY(c.loadFromFile("channels.ini", QSettings::IniFormat));
        QCOMPARE(c.count, quint32(channels + 1));
        QCOMPARE(c.colors[entry], color);
        QVERIFY(c.states[entry]);
    }

    void shorterFileLeavesRest()
    {
        TestWorkDir work;
        MChannelStruct two(1);
        two.states = {true, true};
        two.colors = {QColor(Qt::red), QColor(Qt::green)};
        QVERIFY(two.saveToFile("channels.ini", QSettings::IniFormat));
        MChannelStruct c(4);
        QVERIFY(c.loadFromFile("channels.ini", QSettings::IniFormat));
        QCOMPARE(c.colors[1], QColor(Qt::green));
        for (int i = 2; i < 5; ++i) {
            QVERIFY(!c.states[i]);
            QCOMPARE(c.colors[i], QColor(0, 0, 0, 255));
        }
    }

    void longerFileIgnoresSurplus()
    {
        TestWorkDir work;
        MChannelStruct big(8);
        QVERIFY(big.loadFromFile("channels.ini", QSettings::IniFormat));
        QVERIFY(big.saveToFile("channels.ini", QSettings::IniFormat));
        MChannelStruct c(2);
        QVERIFY(c.loadFromFile("channels.ini", QSettings::IniFormat));
        QCOMPARE(c.count, 3u);
        QCOMPARE(c.colors.size(), 3);
        QCOMPARE(c.colors[2], QColor(QStringLiteral("green")));
    }

    void roundTrip()
    {
        TestWorkDir work;
        MChannelStruct c(4);
        for (int i = 0; i < 5; ++i) {
            c.states[i] = (i % 2) == 0;
            c.colors[i] = QColor::fromRgb(10 * i, 20 * i, 30 * i, 200);
        }
        QVERIFY(c.saveToFile("channels.ini", QSettings::IniFormat));
        MChannelStruct back(4);
        QVERIFY(back.loadFromFile("channels.ini", QSettings::IniFormat));
        QCOMPARE(back.states, c.states);
        QCOMPARE(back.colors, c.colors);

        QSettings raw("channels.ini", QSettings::IniFormat);
        MChannelStruct streamed(1);
        raw >> streamed;
        QCOMPARE(streamed.count, 6u); // stored size + 1
        QCOMPARE(streamed.colors[4], c.colors[4]);
        QCOMPARE(streamed.colors[5], QColor(0, 0, 0, 255));
    }

    void garbageValues()
    {
        TestWorkDir work;
        QVERIFY(work.writeFile("channels.ini",
                               "[Channels]\nChannel\\size=2\nChannel\\1\\state=maybe\nChannel\\1\\color=notacolor\n"
                               "Channel\\2\\color=@Variant(\\0\\0\\0)\n"));
        MChannelStruct c(3);
        QVERIFY(c.loadFromFile("channels.ini", QSettings::IniFormat));
        QVERIFY(!c.colors[0].isValid());
        QCOMPARE(c.colors.size(), 4);
        QVERIFY(work.writeFile("channels.ini", "[Channels]\nChannel\\size=-7\n"));
        MChannelStruct d(3);
        QVERIFY(d.loadFromFile("channels.ini", QSettings::IniFormat));
        QCOMPARE(d.colors[0], QColor(0, 0, 0, 255));
        QSettings raw("channels.ini", QSettings::IniFormat);
        raw >> d;
        QCOMPARE(d.count, 1u);
    }
};

QTEST_GUILESS_MAIN(TstMChannelStruct)
#include "tst_mchannelstruct.moc"
