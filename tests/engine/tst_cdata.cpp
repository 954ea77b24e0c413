/*
 * Checks how CData converts between its lists of sensors and blocks and the fixed records and
 * tables behind them, and how it bounds counts and indexes on the way. A typical test fills a
 * list, calls a set method to write moduleRom, compares single record fields, then calls the
 * matching get method to rebuild the list. The start state, unit and settings texts, channel names
 * and offsets are covered too, the offsets also with a second thread writing them. The tests each
 * work on a CData of their own, so they share no state.
 */
#include "cdata.h"
#include "tblockconfig.h"
#include "tsensorpara.h"

#include <QtTest>

#include <cstring>

namespace {

// Builds a sensor whose three axes differ, so that a mixed-up axis shows: empf 1.5, 2.5 and 3.5,
// dk 100 to 102, and ones on the diagonal of direction. The object is allocated here and handed on
// through replaceSensorList; the tests do not delete it.
TSensorPara *sensor(const QString &sn, float tk = 0)
{
    auto *p = new TSensorPara;
    p->sn = sn;
    p->tkal = 23;
    for (int j = 0; j < 3; ++j) {
        p->empf[j] = 1.5f + float(j);
        p->direction[j][j] = 1.0f;
        p->dk[j] = quint16(100 + j);
        p->tk[j] = tk;
    }
    return p;
}

} // namespace

class TstCData : public QObject
{
    Q_OBJECT
private slots:
    void startValues()
    {
        CData data;
        QCOMPARE(data.unitText, QStringLiteral("mT"));
        QCOMPARE(data.rateText, QStringLiteral("Not set"));
        QCOMPARE(data.defaultFileNamePart, QStringLiteral("5KLV"));
        QCOMPARE(data.saveSettings.fileNamePart, QStringLiteral("5KLV"));
        QCOMPARE(data.saveSettings.typePatterns[1], QStringLiteral("*.xls"));
        QCOMPARE(data.saveSettings.prefixNames[1], QStringLiteral("Counter"));
        QCOMPARE(data.blockGeometry.sampleMultiplier, quint16(1));
        QCOMPARE(data.blockGeometry.measurementsPerBlock, quint16(8));
        QCOMPARE(data.offsets.count, 0);
        QCOMPARE(data.plotStartTime, -1);
        // The comparison is byte by byte, so the whole record has to be zero and not just the
        // fields in use.
        const TSlaveRom zero{};
        for (const TSlaveRom &rom : data.moduleRom)
            QVERIFY(std::memcmp(&rom, &zero, sizeof zero) == 0);
    }

    void unitValue_data()
    {
        QTest::addColumn<double>("divisor");
        QTest::addColumn<QString>("unit");
        QTest::newRow("1") << 1.0 << QString::fromUtf8("\u00B5T");
        QTest::newRow("100") << 100.0 << "G";
        QTest::newRow("1000") << 1000.0 << "mT";
        // A divisor without a unit gives an empty text. As a new CData starts with mT, this row
        // also shows that the old unit is dropped rather than kept.
        QTest::newRow("10") << 10.0 << "";
    }

    void unitValue()
    {
        QFETCH(double, divisor);
        QFETCH(QString, unit);
        CData data;
        data.setUnitValue(divisor);
        QCOMPARE(data.unitText, unit);
    }

    void settingsData_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("range");
        // The text before the semicolon is the rate, the text after it the range; a part that is
        // missing or empty reads "Not set".
        QTest::newRow("both") << "10 ms;5 mT" << "10 ms" << "5 mT";
        QTest::newRow("rate and an empty range") << "10 ms;" << "10 ms" << "Not set";
        QTest::newRow("no separator") << "20 ms" << "20 ms" << "Not set";
        QTest::newRow("range only") << ";2 mT" << "Not set" << "2 mT";
        QTest::newRow("empty") << "" << "Not set" << "Not set";
    }

    void settingsData()
    {
        QFETCH(QString, text);
        QFETCH(QString, rate);
        QFETCH(QString, range);
        CData data;
        data.getSettingsData(text);
        QCOMPARE(data.rateText, rate);
        QCOMPARE(data.rangeText, range);
    }

    void channelNames_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("cpt");
        QTest::addColumn<QStringList>("names");
        // With 3 channels per temperature the last of four names is T; with 0 there is no
        // temperature channel and the names start over at X.
        QTest::newRow("with temperature") << 4 << 3 << QStringList{"X", "Y", "Z", "T"};
        QTest::newRow("without temperature") << 4 << 0 << QStringList{"X", "Y", "Z", "X"};
        QTest::newRow("one channel") << 1 << 3 << QStringList{"T"};
        // A negative count is stored as it came, here -2, while the name and value lists are
        // empty. Code that loops over the channels has to allow for the difference.
        QTest::newRow("negative count") << -2 << 0 << QStringList{};
    }

    void channelNames()
    {
        QFETCH(int, cpt);
        QFETCH(QStringList, names);
        QFETCH(int, count);
        CData data;
        // Set before the count, because the names expected after setChannelCount depend on it.
        data.channelsPerTemperature = cpt;
        data.setChannelCount(count);
        QCOMPARE(data.channelNames, names);
        QCOMPARE(data.channelCount, count);
        QCOMPARE(data.channelValues.size(), qMax(0, count));
    }

    void channelNameAccessorsAreBounded()
    {
        CData data;
        data.setChannelCount(3);
        QCOMPARE(data.getChannelName(2), QStringLiteral("Z"));
        QCOMPARE(data.getChannelName(3), QString());
        QCOMPARE(data.getChannelName(-1), QString());
        QVERIFY(!data.setChannelName(3, "W"));
        QVERIFY(!data.setChannelName(-1, "W"));
        QVERIFY(data.setChannelName(1, "W"));
        QCOMPARE(data.getChannelNames(), (QStringList{"X", "W", "Z"}));
        // Four names for three channels are refused, while a shorter list is accepted and replaces
        // the old names: W does not survive at index 1.
        QVERIFY(!data.setChannelNames({"a", "b", "c", "d"}));
        QVERIFY(data.setChannelNames({"a"}));
        QCOMPARE(data.getChannelName(1), QString());
        // Values follow another rule than names: a surplus is cut off, so 11 is dropped, and a
        // short list overwrites the front and leaves -7 and 9 in place.
        data.setChannelValues({5, -7, 9, 11});
        QCOMPARE(data.channelValues, (QList<double>{5, -7, 9}));
        data.setChannelValues({1});
        QCOMPARE(data.channelValues, (QList<double>{1, -7, 9}));
    }

    void resetOffset()
    {
        CData data;
        RawDllData off;
        off.resize(6);
        for (int i = 0; i < 6; ++i)
            off.values[i] = float(i + 1);
        data.setOffsets(off);
        data.resetOffset(); // no geometry yet: nothing to zero
        QCOMPARE(data.getOffsets().values[0], 1.0f);

        // Three field channels and one temperature channel with the starting multiplier 1 give 4
        // channels per sample, so values 0 to 3 are zeroed and the 5 at index 4 stays.
        data.blockGeometry.fieldChannels = 3;
        data.blockGeometry.temperatureChannels = 1;
        data.resetOffset();
        const RawDllData after = data.getOffsets();
        for (int i = 0; i < 4; ++i)
            QCOMPARE(after.values[i], 0.0f);
        QCOMPARE(after.values[4], 5.0f);

        // (3 + 1) * 5 is 20 channels for 6 offsets; the zeroing has to stop at the last offset
        // held.
        data.blockGeometry.sampleMultiplier = 5; // more channels than offsets
        data.resetOffset();
        QCOMPARE(data.getOffsets().values[5], 0.0f);
    }

    void geometryChannelsIn16Bits()
    {
        TBlockGeometry g;
        g.fieldChannels = 3;
        g.temperatureChannels = 1;
        g.sampleMultiplier = 2;
        QCOMPARE(g.channelsPerSample(), quint16(8));
        // (3 + 1) * 16384 is 65536, one more than the largest 16-bit number, so the result wraps
        // to 0.
        g.sampleMultiplier = 16384;
        QCOMPARE(g.channelsPerSample(), quint16(0));
    }

    void sensorParametersToRecords()
    {
        CData data;
        QList<TSensorPara *> list;
        list << sensor("ABCDEFGH") << sensor("12X", -2.7f);
        for (int i = 2; i < 10; ++i)
            list << sensor(QString::number(i), 1e12f);
        // Filled beforehand to show that setSensorParameters leaves the later bytes of kalibDat
        // and this part of the pose as they were.
        data.moduleRom[0].kalibDat[9] = 'q';
        data.moduleRom[0].modulePose[4] = 7.5f;
        data.replaceSensorList(list);
        data.setSensorParameters();
        QCOMPARE(data.getModuleCount(), 10);

        const TSlaveRom &r0 = data.moduleRom[0];
        // Eight characters fill snr completely and leave no room for a terminator, hence memcmp in
        // place of a string comparison.
        QVERIFY(std::memcmp(r0.snr, "ABCDEFGH", 8) == 0);
        QCOMPARE(r0.moduleCountField, 10);
        // busadresse is a character that counts up with the record, not a number: the first record
        // gets '1', the tenth '0' + 10, which is ':' and no longer a digit.
        QCOMPARE(r0.busadresse, '1');
        QCOMPARE(r0.anzSens, 3);
        QCOMPARE(r0.anzTemp, 1);
        QCOMPARE(r0.kaltemp, 23);
        QCOMPARE(r0.kalibDat[0], '\0');
        QCOMPARE(r0.kalibDat[9], 'q');
        QCOMPARE(r0.modulePose[4], 7.5f);
        QCOMPARE(r0.axis[1].empf, 2.5f);
        QCOMPARE(r0.axis[1].dir[1], 1.0f);
        QCOMPARE(r0.axis[2].pos[0], 0.0177f);
        QCOMPARE(r0.axis[0].pos[2], -0.0018f);
        QCOMPARE(r0.axis[2].tempempf, 102);

        const TSlaveRom &r1 = data.moduleRom[1];
        QVERIFY(std::memcmp(r1.snr, "12X\0\0\0\0\0", 8) == 0);
        // The fraction is cut off toward zero: -2.7 becomes -2, not -3.
        QCOMPARE(r1.axis[0].nullp, -2);
        QCOMPARE(data.moduleRom[9].busadresse, ':');
        // 1e12 does not fit into a qint32 and is held at the maximum; a plain cast of such a float
        // would be undefined behaviour.
        QCOMPARE(data.moduleRom[9].axis[0].nullp, std::numeric_limits<qint32>::max());

        // Now back from the records to the list. tk returns as -2, since its fraction was lost on
        // the way in, and the eight-character serial number has to be read without running past
        // snr.
        data.getSensorParameters();
        QCOMPARE(data.sensorList.size(), 10);
        QCOMPARE(data.sensorList.at(0)->sn, QStringLiteral("ABCDEFGH"));
        QCOMPARE(data.sensorList.at(1)->sn, QStringLiteral("12X"));
        QCOMPARE(data.sensorList.at(1)->tk[0], -2.0f);
        QCOMPARE(data.sensorList.at(0)->dk[2], quint16(102));
        QCOMPARE(data.sensorList.at(0)->tkal, quint16(23));
        QCOMPARE(data.sensorList.at(0)->empf[1], 2.5f);
        QCOMPARE(data.sensorList.at(0)->direction[2][2], 1.0f);
    }

    void serialNumberStopsAtHighOrZeroByte()
    {
        CData data;
        // The literal is split because a hex escape takes in the hex digits that follow it, and C
        // and D are such digits. Reading stops at 0xB5, so the CD behind it is ignored.
        std::memcpy(data.moduleRom[0].snr, "AB\xB5" "CD", 5);
        std::memcpy(data.moduleRom[1].snr, "XYZ\xB5" "CDEF", 8);
        // Both numbers are cut to 16 bits on reading: 0x12345 keeps 0x2345, and -1 becomes 65535.
        data.moduleRom[2].axis[0].tempempf = 0x12345;
        data.moduleRom[2].kaltemp = -1;
        // The records were written directly, without touching the count, and getSensorParameters
        // needs the count to know how many to read.
        data.setModuleCount(3);
        data.getSensorParameters();
        QCOMPARE(data.sensorList.at(0)->sn, QStringLiteral("AB"));
        QCOMPARE(data.sensorList.at(1)->sn, QStringLiteral("XYZ"));
        QCOMPARE(data.sensorList.at(2)->sn, QString());
        QCOMPARE(data.sensorList.at(2)->dk[0], quint16(0x2345));
        QCOMPARE(data.sensorList.at(2)->tkal, quint16(65535));
    }

    void countsAreBoundedToTheRecords()
    {
        CData data;
        QList<TSensorPara *> list;
        // 120 sensors meet 100 records: the surplus 20 are left out, and the records carry the
        // bounded count 100, not 120.
        for (int i = 0; i < 120; ++i)
            list << sensor("S");
        data.replaceSensorList(list);
        data.setSensorParameters();
        QCOMPARE(data.getModuleCount(), 100);
        QCOMPARE(data.moduleRom[99].moduleCountField, 100);

        // Writing the field directly bypasses the limits of setModuleCount, so getModuleLayout has
        // to bound the count itself.
        data.moduleCount = 5000; // as a device could report it
        data.getModuleLayout();
        QCOMPARE(data.blockList.size(), 100);
        data.setModuleCount(-3);
        QCOMPARE(data.getModuleCount(), 0);

        TSlaveRom rom{};
        QVERIFY(!data.getModuleRom(100, rom));
        QVERIFY(!data.getModuleRom(-1, rom));
        QVERIFY(!data.setModuleRom(100, rom));
        rom.kaltemp = 17;
        // The index is checked against the 100 records, not against the module count: that is 0 by
        // now, yet record 99 can be written and read back.
        QVERIFY(data.setModuleRom(99, rom));
        TSlaveRom back{};
        QVERIFY(data.getModuleRom(99, back));
        QCOMPARE(back.kaltemp, 17);
    }

    void layoutAfterSensorParameters()
    {
        CData data;
        QList<TSensorPara *> sensors;
        for (int i = 0; i < 5; ++i)
            sensors << sensor(QString("S%1").arg(i));
        data.replaceSensorList(sensors);
        data.setSensorParameters();
        QList<TBlockConfig *> blocks;
        for (int i = 0; i < 3; ++i) {
            auto *b = new TBlockConfig;
            b->posx = float(i);
            b->posy = 0.5f;
            b->posz = -1;
            b->w1 = 10;
            b->w2 = 20;
            b->w3 = 30.0f + float(i);
            blocks << b;
        }
        data.replaceBlockList(blocks);
        // Three blocks after five sensors lower the module count from 5 to 3. Positions go to the
        // front of modulePose and w3 to index 5, while the serial numbers stay, even S4 in a
        // record now past the count.
        data.setModuleLayout();
        QCOMPARE(data.getModuleCount(), 3);
        QCOMPARE(data.moduleRom[2].modulePose[0], 2.0f);
        QCOMPARE(data.moduleRom[2].modulePose[5], 32.0f);
        QCOMPARE(data.moduleRom[1].serialNumber(), QStringLiteral("S1"));
        QVERIFY(std::memcmp(data.moduleRom[4].snr, "S4", 2) == 0);

        data.getModuleLayout();
        QCOMPARE(data.blockList.size(), 3);
        const TBlockConfig *b = data.blockList.at(1);
        QCOMPARE(b->snr, QStringLiteral("S1"));
        QCOMPARE(b->posx, 1.0f);
        QCOMPARE(b->w3, 31.0f);
        // The pose comes back in posx to posz and w1 to w3; boxx, rotation and angles stay at 0 on
        // this path, unlike in blockListFromTable.
        QCOMPARE(b->boxx, 0.0f);
        QCOMPARE(b->rotation[0], 0.0f);
        QCOMPARE(b->angles[2], 0.0f);
    }

    void blockTableRoundTrip()
    {
        CData data;
        QList<TBlockConfig *> blocks;
        // Sixty blocks meet a table of 50 rows: the last ten are dropped, so the highest posx
        // stored is 49.
        for (int i = 0; i < 60; ++i) {
            auto *b = new TBlockConfig;
            b->snr = "S";
            b->posx = float(i);
            b->w2 = 90;
            b->boxz = 0.02f;
            blocks << b;
        }
        data.replaceBlockList(blocks);
        data.blockTableFromList();
        QCOMPARE(data.blockTable.count, quint16(50));
        QCOMPARE(data.blockTable.blocks[49][0], 49.0f);
        // blockTableFromList fills the working table and leaves the saved one alone until
        // saveBlockTable is called.
        QCOMPARE(data.savedBlockTable.count, quint16(0));
        data.saveBlockTable();
        // Emptying the working table shows that blockListFromTable reads the saved one.
        data.blockTable.count = 0;
        data.blockListFromTable();
        QCOMPARE(data.blockList.size(), 50);
        const TBlockConfig *b = data.blockList.at(7);
        QCOMPARE(b->posx, 7.0f);
        QCOMPARE(b->boxz, 0.02f);
        QCOMPARE(b->angles[1], 90.0f);
        QCOMPARE(b->rotation[2], 1.0f); // computed from the angles
        // The serial number S set above does not make the trip through the table.
        QVERIFY(b->snr.isEmpty());
    }

    void emptySensorListOnlyClearsTheCount()
    {
        CData data;
        data.moduleRom[0].kaltemp = 5;
        data.setModuleCount(2);
        // With no sensors the records keep their old content, so a reader has to go by the count,
        // which drops from 2 to 0.
        data.setSensorParameters();
        QCOMPARE(data.getModuleCount(), 0);
        QCOMPARE(data.moduleRom[0].kaltemp, 5);
    }

    // One thread replaces the offsets while this one zeroes and copies them. The writer's counts
    // run from 0 to 63, so a copy with a count outside that range would be a damaged one.
    void offsetsAcrossThreads()
    {
        CData data;
        std::atomic<bool> stop{false};
        QThread *writer = QThread::create([&] {
            RawDllData off;
            for (int n = 0; !stop; n = (n + 1) % 64) {
                off.resize(n);
                data.setOffsets(off);
            }
        });
        writer->start();
        for (int i = 0; i < 2000; ++i) {
            // Up to 69 field channels against at most 63 offsets, so resetOffset also meets fewer
            // offsets than channels, with the size changing between passes.
            data.blockGeometry.fieldChannels = quint16(i % 70);
            data.resetOffset();
            const RawDllData copy = data.getOffsets();
            QVERIFY(copy.count >= 0 && copy.count < 64);
        }
        // Set before wait, as the writer loops until it sees the flag.
        stop = true;
        writer->wait();
        delete writer;
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TstCData)
#include "tst_cdata.moc"
