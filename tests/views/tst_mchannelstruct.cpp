/*
 * Checks how MChannelStruct keeps one colour and one shown state per channel, plus a last entry
 * for BTotal, and carries them through an INI file. The tests write channels.ini, by saveToFile or
 * as raw text, load it into a struct of the same or another size and compare entry by entry.
 * Loading into a struct keeps its own number of entries, whereas reading with >> takes the number
 * from the file. Damaged values must cost only their own entry and no large allocation.
 */
#include "mchannelstruct.h"
#include "memorylimit.h"
#include "testworkdir.h"
#include "viewsmetatypes.h"

#include <QtTest>

class TstMChannelStruct : public QObject
{
    Q_OBJECT
private slots:
    // A file that made the loader allocate without bound fails here at once.
    void initTestCase() { limitAddressSpace(qint64(1) << 30); }

    void construction()
    {
        // The default struct has four entries, black and hidden; the palette is held apart and
        // does not colour them until a load finds no file.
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
        // Has to run before the lookup by name below. A QVariant made from the type id and a null
        // pointer then holds a default-constructed struct, hence the count of 4.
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
        // 12 channels need 13 entries, more than the palette has: entry 11 starts again with the
        // blue of entry 0, and entry 12, BTotal, takes the red of entry 1.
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
        // A missing file is no failure: the load returns true, fills the colours from the palette
        // and shows every entry. TestWorkDir is made first so that the relative name finds no file
        // left by another test.
        QVERIFY(c.loadFromFile("channels.ini", QSettings::IniFormat));
        // The constructor takes channels without BTotal, so 4 channels make 5 entries and BTotal
        // has index 4.
        QCOMPARE(c.count, quint32(channels + 1));
        QCOMPARE(c.colors[entry], color);
        QVERIFY(c.states[entry]);
    }

    void shorterFileLeavesRest()
    {
        TestWorkDir work;
        // One channel and BTotal: two entries in the file against the five of c.
        MChannelStruct two(1);
        two.states = {true, true};
        two.colors = {QColor(Qt::red), QColor(Qt::green)};
        QVERIFY(two.saveToFile("channels.ini", QSettings::IniFormat));
        MChannelStruct c(4);
        QVERIFY(c.loadFromFile("channels.ini", QSettings::IniFormat));
        QCOMPARE(c.colors[1], QColor(Qt::green));
        // Once a file exists the palette no longer fills in: entries 2 to 4, which the file lacks,
        // must be black and hidden.
        for (int i = 2; i < 5; ++i) {
            QVERIFY(!c.states[i]);
            QCOMPARE(c.colors[i], QColor(0, 0, 0, 255));
        }
    }

    void longerFileIgnoresSurplus()
    {
        TestWorkDir work;
        MChannelStruct big(8);
        // No file exists yet, so this load only fills the nine entries with palette colours for
        // the save that follows.
        QVERIFY(big.loadFromFile("channels.ini", QSettings::IniFormat));
        QVERIFY(big.saveToFile("channels.ini", QSettings::IniFormat));
        MChannelStruct c(2);
        QVERIFY(c.loadFromFile("channels.ini", QSettings::IniFormat));
        // The struct's size wins over the file's: of nine stored entries the first three are read
        // and nothing grows.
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
            // The alpha of 200 shows that the file keeps transparency too, since a colour restored
            // as opaque would differ.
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
        // The stored size is taken as the number of channels and one entry is added for BTotal.
        // Five stored entries therefore give six, and the added one, index 5, is black.
        QCOMPARE(streamed.count, 6u); // stored size + 1
        QCOMPARE(streamed.colors[4], c.colors[4]);
        QCOMPARE(streamed.colors[5], QColor(0, 0, 0, 255));
    }

    // Entry 2 of three is crafted; entries 1 and 3 are colours as the program
    // writes them and must survive. A colour key keeps only a serialized
    // QColor; everything else serialized reads as missing (black, hidden).
    void craftedFiles_data()
    {
        // The doubled backslashes are for C++ only; the file gets single ones, which QSettings
        // turns into bytes when it reads the value. The address space limit from initTestCase()
        // makes an allocation of the claimed size fail.
        const QByteArray listBomb = "@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xf0)";
        const QByteArray black(QColor(0, 0, 0, 255).name(QColor::HexArgb).toLatin1());
        QTest::addColumn<QByteArray>("entry2");
        QTest::addColumn<QByteArray>("color2"); // as "#aarrggb", "invalid"
        QTest::addColumn<bool>("state2");
        QTest::newRow("2^31-entry list as colour") << "Channel\\2\\color=" + listBomb << black << false;
        // No colour key is written in this row, so black is expected because it is missing. In the
        // same way, rows that give no state expect false.
        QTest::newRow("2^31-entry list as state") << "Channel\\2\\state=" + listBomb << black << false;
        QTest::newRow("2^31-entry list, other key") << "Port=" + listBomb << black << false;
        QTest::newRow("huge string list") << QByteArray("Channel\\2\\color=@Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xf0)")
                                          << black << false;
        QTest::newRow("colour then a list") << QByteArray("Channel\\2\\state=true\nChannel\\2\\color=@Variant(\\0\\0\\0\\x43"
                                                          "\\x1\\xff\\xff\\xff\\xff\\0\\0\\0\\0\\0\\0\\0\\0\\0\\t\\x7f\\xff\\xff\\xf0)")
                                            << black << true;
        QTest::newRow("truncated colour") << QByteArray("Channel\\2\\color=@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff\\xff\\xff)")
                                          << black << false;
        QTest::newRow("bad colour spec") << QByteArray("Channel\\2\\color=@Variant(\\0\\0\\0\\x43\\t\\xff\\xff\\xff\\xff\\0\\0\\0\\0\\0\\0)")
                                         << black << false;
        QTest::newRow("colour as a list") << QByteArray("Channel\\2\\color=@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff\\xff\\xff\\0\\0\\0\\0\\0\\0), x")
                                          << black << false;
        // The state is true here to show that a rejected colour does not take the readable state
        // of its entry with it.
        QTest::newRow("plain text colour") << QByteArray("Channel\\2\\state=true\nChannel\\2\\color=red") << black << true;
        QTest::newRow("escaped at in state") << "Channel\\2\\state=\\q" + listBomb << black << false;
        QTest::newRow("quote across lines") << "Channel\\2\\state=true\nk\"\nChannel\\2\\color=b\"=" + listBomb << black << true;
        // Another spelling of a good colour is read as the colour.
        QTest::newRow("octal spelling of blue") << QByteArray("Channel\\2\\state=true\nChannel\\2\\color=@Variant(\\0\\0\\0\\103"
                                                              "\\1\\377\\377\\0\\0\\0\\0\\377\\377\\0\\0)")
                                                << QByteArray("#ff0000ff") << true;
        QTest::newRow("invalid colour kept") << QByteArray("Channel\\2\\color=@Variant(\\0\\0\\0\\x43\\0\\xff\\xff\\0\\0\\0\\0\\0\\0\\0\\0)")
                                             << QByteArray("invalid") << false;
    }
    void craftedFiles()
    {
        QFETCH(QByteArray, entry2);
        QFETCH(QByteArray, color2);
        QFETCH(bool, state2);
        TestWorkDir work;
        // Red and green as QSettings writes them.
        QVERIFY(work.writeFile("channels.ini",
                               "[Channels]\nChannel\\1\\color=@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff\\xff\\xff\\0\\0\\0\\0\\0\\0)\n"
                               "Channel\\1\\state=true\n" + entry2 + "\n"
                               "Channel\\3\\color=@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff\\0\\0\\xff\\xff\\0\\0\\0\\0)\n"
                               "Channel\\3\\state=true\nChannel\\size=3\n"));
        // Two channels and BTotal match the three entries of the file. QSettings numbers arrays
        // from 1, so the crafted Channel\2 is index 1 here and its good neighbours are 0 and 2.
        MChannelStruct c(2);
        QVERIFY(c.loadFromFile("channels.ini", QSettings::IniFormat));
        QCOMPARE(c.colors[0], QColor(Qt::red));
        QCOMPARE(c.colors[2], QColor(Qt::green));
        QVERIFY(c.states[0] && c.states[2]);
        // Validity is asked first because name() gives an invalid QColor the same text as opaque
        // black, which would make the two outcomes look alike.
        QCOMPARE(c.colors[1].isValid() ? c.colors[1].name(QColor::HexArgb).toLatin1() : QByteArray("invalid"), color2);
        QCOMPARE(c.states[1], state2);
        // Saving over the file keeps the good colours and drops the rest.
        QVERIFY(c.saveToFile("channels.ini", QSettings::IniFormat));
        MChannelStruct back(2);
        QVERIFY(back.loadFromFile("channels.ini", QSettings::IniFormat));
        // Equality with c, not with the crafted text, is the rule: whatever the first load made of
        // entry 2, even an invalid colour, must be stable from then on.
        QCOMPARE(back.colors, c.colors);
        QCOMPARE(back.states, c.states);
    }

    // Colours of every spec, as the program writes them, read back the same.
    void everyColourSpecReadsBack()
    {
        TestWorkDir work;
        // Seven channels give eight entries, one for each colour in the list below. The
        // assignments replace the whole list, so its length has to match the count.
        MChannelStruct c(7);
        c.colors = {QColor::fromRgb(0x3b, 0x2c, 0x22, 0x0a), QColor::fromHsv(100, 20, 30), QColor::fromHsl(300, 40, 50, 60),
                    QColor::fromCmyk(1, 2, 3, 4, 5), QColor(), QColor::fromRgbF(1.5, -0.25, 0.5),
                    QColor(QRgba64::fromRgba64(0x3b3b, 0x2c2c, 0x2222, 0x0909)), QColor(0x30, 0x31, 0x61)};
        // Components outside 0 to 1, such as 1.5 and -0.25, make fromRgbF choose the extended
        // spec. Checked here so that the list goes on covering that spec.
        QVERIFY(c.colors[5].spec() == QColor::ExtendedRgb);
        for (int i = 0; i < 8; ++i)
            c.states[i] = true;
        QVERIFY(c.saveToFile("channels.ini", QSettings::IniFormat));
        MChannelStruct back(7);
        QVERIFY(back.loadFromFile("channels.ini", QSettings::IniFormat));
        for (int i = 0; i < 8; ++i) {
            // The spec is compared as well as the colour, so an HSV colour that came back as its
            // RGB equivalent would fail.
            QVERIFY2(back.colors[i] == c.colors[i] && back.colors[i].spec() == c.colors[i].spec(),
                     qPrintable(QString::number(i)));
        }
    }

    void garbageValues()
    {
        TestWorkDir work;
        QVERIFY(work.writeFile("channels.ini",
                               "[Channels]\nChannel\\size=2\nChannel\\1\\state=maybe\nChannel\\1\\color=notacolor\n"
                               "Channel\\2\\color=@Variant(\\0\\0\\0)\n"));
        MChannelStruct c(3);
        QVERIFY(c.loadFromFile("channels.ini", QSettings::IniFormat));
        QCOMPARE(c.colors[0], QColor(0, 0, 0, 255));
        // The stored size of 2 does not shrink the struct: three channels and BTotal remain four
        // entries.
        QCOMPARE(c.colors.size(), 4);
        QVERIFY(work.writeFile("channels.ini", "[Channels]\nChannel\\size=-7\n"));
        MChannelStruct d(3);
        QVERIFY(d.loadFromFile("channels.ini", QSettings::IniFormat));
        QCOMPARE(d.colors[0], QColor(0, 0, 0, 255));
        QSettings raw("channels.ini", QSettings::IniFormat);
        raw >> d;
        // Unlike loadFromFile, >> resizes: a negative size counts as no stored entries, so d goes
        // from four entries to the one for BTotal.
        QCOMPARE(d.count, 1u);
    }
};

// No window is needed, since QColor and QSettings work with the plain core application that this
// macro creates.
QTEST_GUILESS_MAIN(TstMChannelStruct)
#include "tst_mchannelstruct.moc"
