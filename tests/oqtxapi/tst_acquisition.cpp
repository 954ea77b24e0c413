/*
 * Drives the library's exported calls against a simulated device and checks return codes, detail
 * text, slot contents and the commands the device received. A test usually builds a SimFixture
 * from scenario text, initialises a serial, starts, reads or polls the state, and stops. Settings
 * belong to a slot, which a stop releases, so a further run needs a new initialisation. Library
 * state is shared by the whole process, so the tests rely on the fixture's destructor to reset it,
 * even when a failed QCOMPARE leaves the function early. Several expected counts follow from the
 * block size, which depends on the rate.
 */
#include "acquisitionhelpers.h"
#include "acquisitionslot.h"
#include "librarystate.h"
#include "thread.h"
#include "oqtxapi.h"
#include "simfixture.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

namespace {
oqtx::AcquisitionSlot *slotOf(int serial)
{
    return oqtx::LibraryState::instance().find(serial);
}

// The defaults give rate 100 and gain 1, hence blocks of 20 samples, which the sample counts in
// later tests build on. All pointers are non-null, so the requested settings are sent to the
// device. The adjusted rate and bandwidth are dropped.
int initialize(int serial, double wanted = 100, unsigned range = 0, char mode = 0)
{
    double rate = wanted;
    double bandwidth = 0;
    return DAQInitialize(serial, &rate, &bandwidth, &range, mode);
}

// The payload byte of the last command of a number that the device received.
int lastPayload(const oqtx::sim::SimulatedDevice &device, int command)
{
    // The search runs backwards so that a later command hides earlier ones of the same number.
    // Byte 4 holds the command number and byte 8 the first payload byte. The result -1 means the
    // command never reached the device.
    const auto commands = device.commandsReceived();
    for (auto it = commands.rbegin(); it != commands.rend(); ++it)
        if ((*it)[4] == command)
            return (*it)[8];
    return -1;
}
} // namespace

class TstAcquisition : public QObject
{
    Q_OBJECT

private slots:
    void rateAndDivider_data()
    {
        QTest::addColumn<double>("wanted");
        QTest::addColumn<char>("mode");
        QTest::addColumn<int>("divider");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("bandwidth");
        QTest::addColumn<int>("blockBytes");
        QTest::addColumn<int>("ioTimeoutMs");
        // The divider is 19200 / rate, rounded: 19200 / 7 = 2742.86 becomes 2743, and the rate
        // reported back is 19200 / 2743 = 6.9996. The bandwidth is 0.262 times that rate.
        QTest::newRow("7") << 7.0 << char(0) << 2743 << 6.999635435654393 << 1.8339044841414511 << 3 << 285;
        QTest::newRow("10") << 10.0 << char(0) << 1920 << 10.0 << 2.62 << 6 << 400;
        QTest::newRow("4.8") << 4.8 << char(0) << 4000 << 4.8 << 4.8 * 0.262 << 3 << 416;
        QTest::newRow("50") << 50.0 << char(0) << 384 << 50.0 << 13.1 << 30 << 400;
        // A sample takes 3 bytes and a block holds about a fifth of a second, but at least one
        // sample. Rate 100 gives 20 samples, so 60 bytes; the timeout is twice the block's
        // duration, 2 * 200 ms = 400 ms.
        QTest::newRow("100") << 100.0 << char(0) << 192 << 100.0 << 26.2 << 60 << 400;
        // In mode 1 the reported rate is a sixth of the divider's rate while the bandwidth stays
        // at 2.62. At 10 / 6 samples a second a block shrinks to one sample lasting 600 ms, so the
        // timeout is 1200 ms.
        QTest::newRow("calibration mode 10") << 10.0 << char(1) << 1920 << 10.0 / 6 << 2.62 << 3 << 1200;
    }
    void rateAndDivider()
    {
        QFETCH(double, wanted);
        QFETCH(char, mode);
        QFETCH(int, divider);
        QFETCH(double, rate);
        QFETCH(double, bandwidth);
        QFETCH(int, blockBytes);
        QFETCH(int, ioTimeoutMs);
        SimFixture sim("device 42");
        double actual = wanted;
        double width = 0;
        // Range is an exponent: code 2 means gain 1 << 2 = 4, which the slot check at the end
        // expects.
        unsigned range = 2;
        QCOMPARE(hexCode(DAQInitialize(42, &actual, &width, &range, mode)), hexCode(0));
        QCOMPARE(int(sim.device(42)->divider()), divider);
        QCOMPARE(actual, rate);
        QCOMPARE(width, bandwidth);
        QCOMPARE(int(sim.device(42)->range()), 2);
        // Mode 1 puts 5 into command 4, the same device code that calibration type 100 produces.
        // Mode 0 must send the command too, with 0, because a missing command would read as -1.
        QCOMPARE(lastPayload(*sim.device(42), 4), mode == 1 ? 5 : 0);
        const auto *slot = slotOf(42);
        QVERIFY(slot);
        QCOMPARE(int(slot->blockBytes), blockBytes);
        QCOMPARE(int(slot->ioTimeoutMs), ioTimeoutMs);
        QCOMPARE(int(slot->gain), 4);
    }

    void initializeRefuses_data()
    {
        QTest::addColumn<QByteArray>("scenario");
        QTest::addColumn<int>("serial");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("text");
        const QString invalid = QStringLiteral("Ungültiges Argument.");
        // These rates lie just outside the accepted limits; 4.8 and 100 themselves pass in
        // rateAndDivider. NaN needs its own row because every ordered comparison with it is false,
        // so a check written as "too small or too large" would let it through.
        QTest::newRow("rate 4.79") << QByteArray() << 42 << 4.79 << 0 << 0x1A1A0103 << invalid;
        QTest::newRow("rate 100.01") << QByteArray() << 42 << 100.01 << 0 << 0x1A1A0103 << invalid;
        QTest::newRow("rate NaN") << QByteArray() << 42 << qQNaN() << 0 << 0x1A1A0103 << invalid;
        QTest::newRow("range 8") << QByteArray() << 42 << 10.0 << 8 << 0x1A1A0104 << invalid;
        QTest::newRow("absent device") << QByteArray() << 43 << 10.0 << 0 << 0x1A1A0101
                                       << QStringLiteral("Seriennummer unbekannt.");
        // The device's own status value ends up in the low byte of the code: value 9 gives
        // 0x1A080209, and value 3 in the next row gives 0x1A080203. Command 6 carries the range
        // and command 5 the divider.
        QTest::newRow("range refused by the device") << QByteArray("fault 42 error_status command=6 value=9") << 42
                                                     << 10.0 << 0 << 0x1A080209 << QStringLiteral("Gerätefehler");
        QTest::newRow("divider refused by the device")
            << QByteArray("fault 42 error_status command=5 value=3") << 42 << 10.0 << 0 << 0x1A080203
            << QStringLiteral("Gerätefehler");
    }
    void initializeRefuses()
    {
        QFETCH(QByteArray, scenario);
        QFETCH(int, serial);
        QFETCH(double, rate);
        QFETCH(int, range);
        QFETCH(int, expected);
        QFETCH(QString, text);
        SimFixture sim(("device 42\n" + scenario).constData());
        QVERIFY2(sim.isValid(), qPrintable(sim.error()));
        double actual = rate;
        double width = 0;
        unsigned code = unsigned(range);
        QCOMPARE(hexCode(DAQInitialize(serial, &actual, &width, &code, 0)), hexCode(expected));
        QCOMPARE(detailText(), text);
        // Even when the device refuses after some commands have gone through, no slot may remain,
        // or a later start would find a half-configured one.
        QVERIFY2(!slotOf(serial), "a refused initialisation left a slot");
    }

    void nullPointersTakeTheDeviceSettings()
    {
        SimFixture sim("device 42 divider=1920 range=3");
        double rate = 100;
        unsigned range = 7;
        // One null argument, here the bandwidth, is enough to switch to the device's settings. The
        // valid rate and range are then ignored, and rate still holds 100 afterwards.
        QCOMPARE(hexCode(DAQInitialize(42, &rate, nullptr, &range, 0)), hexCode(0));
        for (const auto &packet : sim.device(42)->commandsReceived())
            QVERIFY2(packet[1] == 0, "a set command was sent although an argument was null");
        const auto *slot = slotOf(42);
        QVERIFY(slot);
        // The rate comes from the device's divider, 19200 / 1920 = 10, and the gain from its
        // range, 1 << 3 = 8.
        QCOMPARE(slot->rate, 10.0);
        QCOMPARE(int(slot->gain), 8);
        // These are the two ends and the middle of the 24-bit range at gain 8. The top value falls
        // one step short of +0.000015625 because 16777215 lies only 8388607 above the zero point.
        QCOMPARE(slot->convert(0), -0.000015625);
        QCOMPARE(slot->convert(8388608), 0.0);
        QCOMPARE(slot->convert(16777215), 0.00001562499813735485);
        QCOMPARE(rate, 100.0);
    }

    void deviceDividerZeroIsRefused()
    {
        SimFixture sim("device 42 divider=0");
        double rate = 10;
        unsigned range = 0;
        // The null bandwidth makes the library take the divider from the device. With 0 there is
        // no rate to derive from 19200 / divider, so the call must fail instead of dividing.
        QCOMPARE(hexCode(DAQInitialize(42, &rate, nullptr, &range, 0)), hexCode(0x1A0C010A));
        QCOMPARE(detailText(), QStringLiteral("Argument Fehler"));
    }

    void eleventhSlotIsRefused()
    {
        SimFixture sim("device 42");
        // The table has ten slots, and initialising the same serial again takes a further slot
        // instead of reusing the first. One device is therefore enough to fill it.
        for (int i = 0; i < 10; ++i)
            QCOMPARE(hexCode(initialize(42)), hexCode(0));
        QCOMPARE(hexCode(initialize(42)), hexCode(0x1A140104));
        QCOMPARE(detailText(), QStringLiteral("Speicherfehler."));
    }

    void calibration_data()
    {
        QTest::addColumn<unsigned>("type");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("deviceCode");
        // Types 0 to 4 go to the device unchanged. Types 5 and 6 are shifted up by one, because
        // device code 5 belongs to type 100.
        for (unsigned type : {0u, 1u, 2u, 3u, 4u})
            QTest::addRow("type %u", type) << type << 0 << int(type);
        QTest::newRow("type 5") << 5u << 0 << 6;
        QTest::newRow("type 6") << 6u << 0 << 7;
        QTest::newRow("type 100") << 100u << 0 << 5;
        // A refused type must be caught before anything is sent: lastPayload gives -1 only when
        // the device saw no command 4.
        QTest::newRow("type 7") << 7u << 0x0A0A0102 << -1;
        QTest::newRow("type 99") << 99u << 0x0A0A0102 << -1;
    }
    void calibration()
    {
        QFETCH(unsigned, type);
        QFETCH(int, expected);
        QFETCH(int, deviceCode);
        SimFixture sim("device 42");
        QCOMPARE(hexCode(DoCalibration(42, type)), hexCode(expected));
        QCOMPARE(lastPayload(*sim.device(42), 4), deviceCode);
    }

    void deviceCommandsRefuse()
    {
        SimFixture sim("device 42");
        QCOMPARE(hexCode(DoCalibration(43, 0)), hexCode(0x0A0A0101));
        QCOMPARE(hexCode(DoBootMode(43)), hexCode(0x0A0A0101));
        QCOMPARE(DoBootMode(42), 0);
        QVERIFY(sim.device(42)->bootMode());
        // Starting succeeds with no slot initialised. From here on the acquisition flag alone
        // makes the calls below fail, although the same serial was accepted a moment ago.
        QCOMPARE(DAQStart(), 0);
        QCOMPARE(hexCode(DoCalibration(42, 0)), hexCode(0x0A0A0100));
        QCOMPARE(hexCode(DoBootMode(42)), hexCode(0x0A0A0100));
        QCOMPARE(hexCode(initialize(42)), hexCode(0x1A1A0100));
        QCOMPARE(detailText(), QStringLiteral("Datenerfassung aktiv."));
    }

    void startAndStopOrder()
    {
        SimFixture sim("device 42");
        // Both misuses are errors with their own codes: stopping while idle, and starting twice.
        // The second start must leave the running acquisition intact, which the successful stop
        // afterwards shows.
        QCOMPARE(hexCode(DAQStop()), hexCode(0x1212010A));
        QCOMPARE(detailText(), QStringLiteral("Datenerfassung inaktiv."));
        QCOMPARE(DAQStart(), 0);
        QCOMPARE(hexCode(DAQStart()), hexCode(0x1111010A));
        QCOMPARE(detailText(), QStringLiteral("Datenerfassung bereits aktiv."));
        QCOMPARE(DAQStop(), 0);
        QVERIFY(!oqtx::LibraryState::instance().acquiring);
    }

    void startWithUnpluggedDevice()
    {
        SimFixture sim("device 42");
        QCOMPARE(initialize(42), 0);
        // The device goes away after its slot exists, so the failure arises in the start itself.
        // The acquiring flag must be back to false afterwards, otherwise later calls would be
        // refused as if data were still running.
        sim.device(42)->setPlugged(false);
        QCOMPARE(hexCode(DAQStart()), hexCode(0x110D0100));
        // The detail text is not checked: the slot's thread, already in data
        // mode, records its own failed pipe opens there at the same time.
        QVERIFY(!oqtx::LibraryState::instance().acquiring);
    }

    void readAndStateArguments_data()
    {
        QTest::addColumn<int>("serial");
        QTest::addColumn<bool>("values");
        QTest::addColumn<unsigned>("maxSamples");
        QTest::addColumn<bool>("count");
        QTest::addColumn<int>("read");
        QTest::addColumn<int>("state");
        QTest::newRow("max 0") << 42 << true << 0u << true << 0x18180103 << 0;
        // The limit is 1000 samples per read. The buffer holds 1001 so that the call would stay
        // within bounds even if the library accepted this row.
        QTest::newRow("max 1001") << 42 << true << 1001u << true << 0x18180103 << 0;
        QTest::newRow("null values") << 42 << false << 10u << true << 0x18180102 << 0;
        QTest::newRow("null count") << 42 << true << 10u << false << 0x18180104 << 0;
        QTest::newRow("serial 0") << 0 << true << 10u << true << 0x18180101 << 0x22220101;
        // A serial that is on the bus but was never initialised gets a different code from one
        // that is not there at all.
        QTest::newRow("present, no slot") << 17 << true << 10u << true << 0x1818020A << 0x2222020A;
        QTest::newRow("absent") << 43 << true << 10u << true << 0x18180101 << 0x22220101;
    }
    void readAndStateArguments()
    {
        QFETCH(int, serial);
        QFETCH(bool, values);
        QFETCH(unsigned, maxSamples);
        QFETCH(bool, count);
        QFETCH(int, read);
        QFETCH(int, state);
        SimFixture sim("device 42 timing=realtime\ndevice 17");
        QCOMPARE(initialize(42), 0);
        QCOMPARE(DAQStart(), 0);
        double buffer[1001];
        // The starting value 5 makes a count that was left untouched visible: each refusal must
        // still set it to 0 when the pointer is given.
        int n = 5;
        QCOMPARE(hexCode(DAQReadData(serial, values ? buffer : nullptr, maxSamples, count ? &n : nullptr, 10)),
                 hexCode(read));
        if (count)
            QCOMPARE(n, 0);
        int samples = 5;
        QCOMPARE(hexCode(DAQGetState(serial, &samples, 10)), hexCode(state));
        // Zero is right for serial 42 as well: at rate 100 the first block covers 200 ms, and this
        // call comes well before that. For the refused serials it shows that the output is
        // cleared.
        QCOMPARE(samples, 0);
        // The sample count is optional here, and leaving it out must not change the code.
        QCOMPARE(hexCode(DAQGetState(serial, nullptr, 10)), hexCode(state));
    }

    void readWithoutAcquisition()
    {
        SimFixture sim("device 42");
        double buffer[4];
        int n = 5;
        // Without a running acquisition serial 0 gives the code for a missing slot, whereas
        // readAndStateArguments expects 0x18180101 for it while data is running.
        QCOMPARE(hexCode(DAQReadData(0, buffer, 4, &n, 10)), hexCode(0x1818020A));
        QCOMPARE(detailText(), QStringLiteral("Datenstrukturen nicht ermittelbar."));
        QCOMPARE(n, 0);
        // Serial 42 has no slot yet, but the null pointers are still reported with their own
        // codes, so they take precedence over the missing slot.
        QCOMPARE(hexCode(DAQReadData(42, nullptr, 4, &n, 10)), hexCode(0x18180102));
        QCOMPARE(hexCode(DAQReadData(42, buffer, 4, nullptr, 10)), hexCode(0x18180104));
        QCOMPARE(initialize(42), 0);
        // An initialised slot can be read before the start; that is a success with no samples, not
        // an error.
        QCOMPARE(DAQReadData(42, buffer, 4, &n, 10), 0);
        QCOMPARE(n, 0);
    }

    void startReadStop()
    {
        SimFixture sim("device 42 timing=realtime");
        // Range 3 means gain 8, the value firstMismatch needs below to scale its expected samples.
        QCOMPARE(initialize(42, 100, 3), 0);
        QVERIFY(!sim.device(42)->acquiring());
        QCOMPARE(DAQStart(), 0);
        QVERIFY(sim.device(42)->acquiring());
        // At rate 100 these are three blocks of 20 samples, so the comparison also covers the
        // joins between blocks.
        const QVector<double> values = readSamples(42, 60, 5000);
        QCOMPARE(values.size(), 60);
        QCOMPARE(firstMismatch(values, 8), -1);
        int samples = -1;
        QCOMPARE(DAQGetState(42, &samples, 100), 0);
        QVERIFY(samples >= 0 && samples <= 1000);
        // Byte 0 of an acknowledgement is 1 for an accepted block and 0 for a request to resend.
        // An undisturbed run must contain no resends.
        for (const auto &ack : sim.device(42)->acknowledgements())
            QCOMPARE(int(ack[0]), 1);
        QCOMPARE(hexCode(DAQStop()), hexCode(0));
        QVERIFY(!sim.device(42)->acquiring());
        QVERIFY(!slotOf(42));
        QVERIFY(!oqtx::LibraryState::instance().acquiring);
        // A new run needs a new initialisation.
        QCOMPARE(hexCode(DAQGetState(42, &samples, 10)), hexCode(0x2222020A));
    }

    void twoDevices()
    {
        SimFixture sim("device 3 timing=realtime\ndevice 17 timing=realtime");
        // The ranges differ, giving gains 1 and 2, so samples that ended up in the other device's
        // slot would fail the comparison. Device 17 is read second and must still begin at sample
        // 0, its data having waited in its own ring.
        QCOMPARE(initialize(3, 100, 0), 0);
        QCOMPARE(initialize(17, 100, 1), 0);
        QCOMPARE(DAQStart(), 0);
        QCOMPARE(firstMismatch(readSamples(3, 40, 5000), 1), -1);
        QCOMPARE(firstMismatch(readSamples(17, 40, 5000), 2), -1);
        QCOMPARE(DAQStop(), 0);
        QVERIFY(!sim.device(3)->acquiring() && !sim.device(17)->acquiring());
    }

    // Blocks 1..255, then 0, 1, ...: 260 blocks of 2 samples fit the ring.
    void sequenceWrapsToZero()
    {
        SimFixture sim("device 42");
        QCOMPARE(initialize(42, 10), 0);
        QCOMPARE(DAQStart(), 0);
        // Rate 10 gives 2 samples a block, so 520 samples need 260 blocks. Block 256 carries
        // number 0, and the run reaches number 4 of the second round.
        const QVector<double> values = readSamples(42, 520, 10000);
        QCOMPARE(values.size(), 520);
        QCOMPARE(firstMismatch(values, 1), -1);
        int samples = 0;
        QCOMPARE(hexCode(DAQGetState(42, &samples, 100)), hexCode(0));
        QCOMPARE(DAQStop(), 0);
    }

    void dataFaults_data()
    {
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("goodSamples");
        // Blocks hold 20 samples at rate 100, so a fault in block 3 leaves 2 * 20 = 40 good ones
        // and a fault in block 4 leaves 60. A fault in the first block leaves none.
        QTest::newRow("header error in block 3") << QByteArray("header_error at=3") << 0x22220164 << 40;
        QTest::newRow("first block numbered 2") << QByteArray("wrong_sequence at=1") << 0x22220166 << 0;
        QTest::newRow("wrong sequence in block 4") << QByteArray("wrong_sequence at=4") << 0x22220166 << 60;
    }
    void dataFaults()
    {
        QFETCH(QByteArray, fault);
        QFETCH(int, state);
        QFETCH(int, goodSamples);
        SimFixture sim(("device 42\nfault 42 " + fault).constData());
        QVERIFY2(sim.isValid(), qPrintable(sim.error()));
        QCOMPARE(initialize(42), 0);
        QCOMPARE(DAQStart(), 0);
        QCOMPARE(hexCode(waitForState(42, 5000)), hexCode(state));
        QCOMPARE(detailText(), QStringLiteral("Fehler bei der Datenerfassung."));
        QVERIFY2(!sim.device(42)->acquiring(), "the error stop did not switch the device off");
        // Samples stored before the fault must stay readable after the error stop. Asking for 1000
        // makes the read run until its time is up, so any sample from the faulty block would show
        // up in the size.
        const QVector<double> values = readSamples(42, 1000, 300);
        QCOMPARE(values.size(), goodSamples);
        QCOMPARE(firstMismatch(values, 1), -1);
        QCOMPARE(hexCode(DAQStop()), hexCode(0));
    }

    // The thread's error stop sends its own command while the start still
    // waits for its reply: each gets its own answer.
    void errorStopDuringTheStartReply()
    {
        // Block 2 has the wrong number while the reply to command 2 on endpoint 0x81 is held back
        // for 300 ms, so the slot's thread meets the error before the start has its answer. The
        // start must still return 0, and the fault appears only in the state.
        SimFixture sim("device 42\nfault 42 wrong_sequence at=2\nfault 42 stall ep=0x81 command=2 ms=300 count=1");
        QVERIFY2(sim.isValid(), qPrintable(sim.error()));
        QCOMPARE(initialize(42), 0);
        QCOMPARE(hexCode(DAQStart()), hexCode(0));
        QCOMPARE(hexCode(waitForState(42, 5000)), hexCode(0x22220166));
        QVERIFY2(!sim.device(42)->acquiring(), "the error stop did not switch the device off");
        QCOMPARE(hexCode(DAQStop()), hexCode(0));
    }

    // The resend is matched against the block's own sequence number.
    void shortBlockIsResent()
    {
        SimFixture sim("device 42\nfault 42 short_block at=2");
        QCOMPARE(initialize(42, 10), 0);
        QCOMPARE(DAQStart(), 0);
        // The 40 samples are 20 blocks of 2. The comparison fails if the short block's samples
        // were lost or stored twice, since either would shift all later values.
        const QVector<double> values = readSamples(42, 40, 5000);
        QCOMPARE(values.size(), 40);
        QCOMPARE(firstMismatch(values, 1), -1);
        int samples = 0;
        QCOMPARE(hexCode(DAQGetState(42, &samples, 100)), hexCode(0));
        const auto acks = sim.device(42)->acknowledgements();
        QVERIFY(acks.size() >= 3);
        // Block 1 is accepted, the short block 2 is answered with 0 to ask for it again, and the
        // third answer accepts the resend. Byte 2 of that answer names sequence number 2, so the
        // resend did not advance the count.
        QCOMPARE(int(acks[0][0]), 1);
        QCOMPARE(int(acks[1][0]), 0);
        QCOMPARE(int(acks[2][0]), 1);
        QCOMPARE(int(acks[2][2]), 2);
        QCOMPARE(DAQStop(), 0);
    }

    void pipeThatWillNotOpen()
    {
        // Five failed opens of the data pipe, endpoint 0x82, must be retried without losing the
        // beginning: the samples still start at 0.
        SimFixture sim("device 42\nfault 42 pipe_fail ep=0x82 count=5");
        QCOMPARE(initialize(42, 10), 0);
        QCOMPARE(DAQStart(), 0);
        const QVector<double> values = readSamples(42, 40, 5000);
        QCOMPARE(values.size(), 40);
        QCOMPARE(firstMismatch(values, 1), -1);
        // The flag keeps a record that opening failed, yet the state below is 0, because a pipe
        // error that was overcome does not end the acquisition.
        QVERIFY(slotOf(42)->pipeError.isSet());
        int samples = 0;
        QCOMPARE(hexCode(DAQGetState(42, &samples, 100)), hexCode(0));
        QCOMPARE(DAQStop(), 0);
    }

    // A caller that stops reading: the ring fills, nothing is overwritten, and
    // the overflow is reported until the stop.
    void overflowStaysVisible()
    {
        SimFixture sim("device 42");
        QCOMPARE(initialize(42, 100), 0);
        QCOMPARE(DAQStart(), 0);
        QElapsedTimer timer;
        timer.start();
        int samples = 0;
        // Polling the state does not take samples out, so the ring fills to 1000, which is 50
        // blocks of 20. The timer is not restarted, so this loop and the next share one limit of 5
        // seconds.
        while (DAQGetState(42, &samples, 10) == 0 && samples < 1000 && timer.elapsed() < 5000)
            QThread::msleep(5);
        QCOMPARE(samples, 1000);
        // Read only once the next block has met the full ring.
        while (!slotOf(42)->ringOverflow.isSet() && timer.elapsed() < 5000)
            QThread::msleep(5);
        QVERIFY(slotOf(42)->ringOverflow.isSet());
        // Taking out the full 1000 makes room for the waiting block 51. The values must still run
        // from sample 0 without a gap, which shows that nothing old was overwritten.
        const QVector<double> values = readSamples(42, 1000, 2000);
        QCOMPARE(values.size(), 1000);
        QCOMPARE(firstMismatch(values, 1), -1);
        QCOMPARE(hexCode(waitForState(42, 5000)), hexCode(0x22220165));
        // The second look after a pause checks that the overflow code stays, although reading has
        // emptied the ring of its first 1000 samples.
        QThread::msleep(50);
        QCOMPARE(hexCode(DAQGetState(42, &samples, 10)), hexCode(0x22220165));
        QVERIFY(!sim.device(42)->acquiring());
        // The block that waited for room went in whole after the full ring.
        const QVector<double> rest = readSamples(42, 1000, 300);
        QCOMPARE(rest.size(), 20);
        QCOMPARE(hexCode(DAQStop()), hexCode(0));
    }

    void stopWhileTheRingIsFull()
    {
        SimFixture sim("device 42");
        QCOMPARE(initialize(42, 100), 0);
        QCOMPARE(DAQStart(), 0);
        int samples = 0;
        QElapsedTimer timer;
        timer.start();
        while (DAQGetState(42, &samples, 10) == 0 && samples < 1000 && timer.elapsed() < 5000)
            QThread::msleep(5);
        QCOMPARE(samples, 1000);
        // The pause gives the slot's thread time to fetch the next block and wait for room. Nobody
        // reads here, so the stop itself has to end that wait.
        QThread::msleep(50);
        timer.restart();
        QCOMPARE(hexCode(DAQStop()), hexCode(0));
        QVERIFY2(timer.elapsed() < 2000, "the stop waited for a block that found no room");
        QVERIFY(!sim.device(42)->acquiring());
    }

    void unplugDuringAcquisition()
    {
        SimFixture sim("device 42 timing=realtime\nfault 42 unplug at=3");
        QCOMPARE(initialize(42, 100), 0);
        QCOMPARE(DAQStart(), 0);
        // The low bytes are those of an unknown serial, not of a data fault: a state call for a
        // device that left the bus reports it as absent even though its slot still exists.
        QCOMPARE(hexCode(waitForState(42, 5000)), hexCode(0x22220101));
        // The detail text is the reporting call's own, though the slot
        // thread keeps failing to reopen its pipe meanwhile.
        QCOMPARE(detailText(), QStringLiteral("Seriennummer unbekannt."));
        QThread::msleep(20);
        QCOMPARE(detailText(), QStringLiteral("Seriennummer unbekannt."));
        double buffer[10];
        int n = 0;
        QCOMPARE(hexCode(DAQReadData(42, buffer, 10, &n, 10)), hexCode(0x18180101));
        QElapsedTimer timer;
        timer.start();
        // The code equals the one for stopping without an acquisition, so only the detail text
        // tells the two apart. Despite the error the slot is released and the acquiring flag
        // cleared, as the checks below require.
        QCOMPARE(hexCode(DAQStop()), hexCode(0x1212010A));
        QCOMPARE(detailText(), QStringLiteral("thread nicht gestoppt."));
        QVERIFY2(timer.elapsed() < 3000, "the stop waited for a device that is gone");
        QVERIFY(!slotOf(42));
        QVERIFY(!oqtx::LibraryState::instance().acquiring);
        // Plugged in again, it can be listed and used anew.
        sim.device(42)->setPlugged(true);
        char connected = 0;
        QCOMPARE(IsDeviceConnected(42, &connected), 0);
    }

    // A thread stuck in a transfer that ignores every request is let go, not
    // killed: it keeps its slot and ends by itself later.
    void threadThatWillNotEndIsLetGo()
    {
        SimFixture sim("device 42\nfault 42 stall ep=0x82 ms=3000 count=1");
        QCOMPARE(initialize(42, 100), 0);
        QCOMPARE(DAQStart(), 0);
        // The slot's thread needs this time to enter the stalled transfer on endpoint 0x82; a
        // release before that would find a thread that can still end normally.
        QThread::msleep(100);
        QElapsedTimer timer;
        timer.start();
        auto &table = oqtx::LibraryState::instance().slotTable;
        // The slot is freed directly to see the release code itself. It sits at index 0 because it
        // is the first one initialised in an empty table, and freeSlot must leave that entry
        // empty.
        QCOMPARE(hexCode(int(oqtx::SlotLifecycle::freeSlot(table[0]))), hexCode(0x00140100));
        QCOMPARE(detailText(), QStringLiteral("thread hart terminiert."));
        QVERIFY(!table[0]);
        // About 100 of the 3000 ms stall have passed before the timer starts, so waiting for the
        // transfer would take roughly 2900 ms. Staying under 2800 ms shows that the release gave
        // up earlier.
        QVERIFY2(timer.elapsed() < 2800, "the release waited for the stuck transfer");
        QCOMPARE(oqtx::platform::Thread::detachedRunning(), 1);
        // The thread has to finish before the fixture goes, since it still works with its slot and
        // the simulated bus. Waiting here also keeps it from running into a later test.
        QVERIFY2(oqtx::platform::Thread::waitDetached(5000), "the thread that was let go never ended");
    }
};

QTEST_GUILESS_MAIN(TstAcquisition)
#include "tst_acquisition.moc"
