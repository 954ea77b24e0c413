/*
 * Runs the sensor library's USB calls against a simulated device described by a short text
 * scenario, and checks return codes, replies and the log of transfers. Most tests create a
 * SimFixture, count or open devices, exchange text or blocks through a slot, then compare
 * sim.trace() or sim.commands(). The open slots and the device list outlive each test function, so
 * the slots are closed after every test. Scenario read numbers count from the first transfer, and
 * opening a device already uses two reads.
 */
#include "simfixture.h"
#include "sonalib.h"

#include <QRegularExpression>
#include <QtEndian>
#include <QtTest>

namespace {

// Pads the 23-character reply with NULs to the 48 bytes the device sends, as lower-case hex pairs
// with blanks between, the form the trace uses. The first pair, 63, is the command letter "c"
// echoed back.
QByteArray handshakeHex()
{
    return QByteArray("cOrvex sensor simulator").leftJustified(48, '\0').toHex(' ');
}

// The answer to "l" ("l" + serial) of the device open in slot 0; empty when
// the exchange fails.
QByteArray serialReply()
{
    unsigned char command[] = "l";
    if (sendText(0, command) != 0)
        return {};
    unsigned char reply[41] = {};
    // Goes in as the capacity of the buffer and comes back as the number of bytes received, so it
    // must be set again before each receive.
    unsigned long len = sizeof reply;
    if (receiveText(0, reply, len) != 0)
        return {};
    return QByteArray(reinterpret_cast<char *>(reply), int(len));
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test: it
// supplies the rows for the test of the same name.
class TstUsbTransport : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test and every data row, even when a failed comparison left the test early,
    // so no slot stays open for the next one.
    void cleanup() { closedev(); }

    void openingSequenceByteForByte();
    void staleDataIsDrained();
    void noDeviceCountsZero_data();
    void noDeviceCountsZero();
    void listThatCannotBeBuiltIsMinusOne();
    void busyDeviceReturnsTwoAndRetrySucceeds();
    void secondSlotOnTheSameDeviceIsInUse();
    void closedevForgetsTheListUntilTheNextCount();
    void countingKeepsTheOpenSlot();
    void emptyTextWritesZeroBytes();
    void deviceNamesFromStringDescriptors();
    void blockReadFailureReopensOnce();
    void blockReadFailingTwiceReturnsTheSecondStatus();
    void tooSmallReadCapacityFails();
    void vanishedDeviceIsNotAvailableAndReappears();
    void reopenAfterAFailedReadKeepsTheDevice();
    void allDevicesOpenInTheirSlots();
    void statusesAreNeverOneOrTwo();
    void libusbWithoutBusCountsZero();
    void singleByteAndTimedWrites();
    void initallOpensSlotZero_data();
    void initallOpensSlotZero();
    void sampleScenarioRuns();
    void unusableScenarioGivesNoList_data();
    void unusableScenarioGivesNoList();
};

void TstUsbTransport::openingSequenceByteForByte()
{
    SimFixture sim("");
    QVERIFY(sim.isValid());
    QCOMPARE(usedev(0), 0);
    // Opening first drains the input with a 15000-byte read; with nothing waiting, it times out as
    // e0000007 and that is no failure. Then "c" (63) goes out and the 48-byte reply comes in. The
    // len field is bytes moved / bytes asked for.
    const QList<QByteArray> expected = {
        "IN ep=81 timeout=900 len=0/15000 status=e0000007 :",
        "OUT ep=02 timeout=600 len=1/1 status=00000000 : 63",
        "IN ep=81 timeout=900 len=48/48 status=00000000 : " + handshakeHex(),
    };
    QCOMPARE(sim.trace(), expected);
}

void TstUsbTransport::staleDataIsDrained()
{
    SimFixture sim("stale = 62 00 00 00 0a\n");
    QCOMPARE(usedev(0), 0);
    // value(0) gives an empty array when nothing was logged, so the test fails here instead of
    // crashing.
    QVERIFY(sim.trace().value(0).startsWith("IN ep=81 timeout=900 len=5/15000 status=00000000 : 62 00 00 00 0a"));
    sim.clearTrace();
    unsigned char command[] = "a0";
    QCOMPARE(sendText(0, command), 0);
    unsigned char reply[4] = {};
    unsigned long len = sizeof reply;
    QCOMPARE(receiveText(0, reply, len), 0);
    // The reply starts with the echoed command. Had the drain left the five stale bytes behind, 62
    // would come first.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(reply), int(len)), QByteArray("a018"));
}

void TstUsbTransport::noDeviceCountsZero_data()
{
    QTest::addColumn<QByteArray>("scenario");
    QTest::newRow("no device") << QByteArray("devices = 0\n");
    QTest::newRow("device unplugged") << QByteArray("unplug-after = c\n");
}

void TstUsbTransport::noDeviceCountsZero()
{
    QFETCH(QByteArray, scenario);
    SimFixture sim(scenario);
    if (scenario.startsWith("unplug")) {
        // The device leaves on the handshake: its reply never comes.
        QCOMPARE(usedev(0), int(0xE0000004));
        closedev();
    }
    QCOMPARE(cntDevs(), 0);
    // 1 means that the device is not available, as opposed to 2 for one in use.
    QCOMPARE(usedev(0), 1);
    sim.clearTrace();
    unsigned char command[] = "s";
    QVERIFY2(sendText(0, command) != 0, "no slot may be open");
    // A send on a closed slot is still logged, as one transfer with its own status; the trace was
    // cleared so that this is the only entry.
    QCOMPARE(sim.trace().size(), 1);
    QVERIFY(sim.trace().first().contains("status=e0001002"));
}

void TstUsbTransport::listThatCannotBeBuiltIsMinusOne()
{
    SimFixture sim("list-fails = 1\n");
    // -1 keeps a list that could not be built apart from an empty one, which counts 0. usedev
    // answers 1 in both cases.
    QCOMPARE(cntDevs(), -1);
    QCOMPARE(getdevname(0), QString());
    QCOMPARE(usedev(0), 1);
}

void TstUsbTransport::busyDeviceReturnsTwoAndRetrySucceeds()
{
    // The simulator refuses one opening and grants the next.
    SimFixture sim("busy = 1\n");
    QCOMPARE(usedev(0), 2);
    // The failed opening left the slot closed: nothing can be sent.
    unsigned char command[] = "s";
    QVERIFY(sendText(0, command) != 0);
    QCOMPARE(usedev(0), 0);
    QCOMPARE(sendText(0, command), 0);
}

void TstUsbTransport::secondSlotOnTheSameDeviceIsInUse()
{
    SimFixture sim("");
    QCOMPARE(usedev(0), 0);
    // Slot 1 bound to the device that slot 0 holds: its pipes are taken.
    QCOMPARE(receiveContrMagCheck(1), 2);
    unsigned char command[] = "s";
    // The refused opening of slot 1 must leave slot 0 working.
    QCOMPARE(sendText(0, command), 0);
}

void TstUsbTransport::closedevForgetsTheListUntilTheNextCount()
{
    SimFixture sim("product = Array 24\nserial = A1\n");
    QCOMPARE(cntDevs(), 1);
    QCOMPARE(getdevname(0), QStringLiteral("Array 24 A1"));
    closedev();
    // QString() compares equal to any empty string, so this checks for no text, not for a null
    // string.
    QCOMPARE(getdevname(0), QString());
    QCOMPARE(cntDevs(), 1);
    QCOMPARE(getdevname(0), QStringLiteral("Array 24 A1"));
}

void TstUsbTransport::countingKeepsTheOpenSlot()
{
    SimFixture sim("");
    QCOMPARE(usedev(0), 0);
    // Counting with a slot open must neither close the slot nor lose track of it: the send below
    // still works, and closedev still finds it.
    QCOMPARE(cntDevs(), 1);
    unsigned char command[] = "s";
    QCOMPARE(sendText(0, command), 0);
    closedev();
    QVERIFY2(sendText(0, command) != 0, "closedev must still close the slot opened before the count");
}

void TstUsbTransport::emptyTextWritesZeroBytes()
{
    SimFixture sim("");
    QCOMPARE(usedev(0), 0);
    sim.clearTrace();
    unsigned char empty[] = "";
    QCOMPARE(sendText(0, empty), 0);
    // The terminating NUL is not sent, so empty text has length 0, yet a transfer still goes out.
    QCOMPARE(sim.trace(), QList<QByteArray>{"OUT ep=02 timeout=600 len=0/0 status=00000000 :"});
}

void TstUsbTransport::deviceNamesFromStringDescriptors()
{
    // \xc3\x84 is the UTF-8 form of U+00C4. The escape ends at "r" because that is not a hex
    // digit; a letter from a to f there would be taken into it.
    SimFixture sim("devices = 2\nproduct = Sensor \xc3\x84rray\nserial = S7\n");
    QCOMPARE(cntDevs(), 2);
    QCOMPARE(getdevname(0), QStringLiteral("Sensor \u00c4rray S7"));
    // Devices after the first get their number appended to the serial: S7, then S7-1.
    QCOMPARE(getdevname(1), QStringLiteral("Sensor \u00c4rray S7-1"));
    // A number beyond the list has no descriptors: one blank.
    QCOMPARE(getdevname(2), QStringLiteral(" "));
}

void TstUsbTransport::blockReadFailureReopensOnce()
{
    // Reads: 1 drain, 2 handshake, 3 the block that fails.
    SimFixture sim("measurements = 1\nfail-read = 3\n");
    QCOMPARE(usedev(0), 0);
    sim.clearTrace();
    QByteArray block(133, '\0');
    QCOMPARE(getvalues(0, reinterpret_cast<unsigned char *>(block.data()), block.size()), 0);
    // The first "b" loses its reply, "c" is the handshake of the re-opening, and the second "b"
    // asks again. The parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(sim.commands(), (QList<QByteArray>{"b", "c", "b"}));
    QCOMPARE(block.at(0), 'b');
    // The lost block took the first measurement with it.
    QCOMPARE(block.mid(1, 4), QByteArray::fromHex("00000014"));
}

void TstUsbTransport::blockReadFailingTwiceReturnsTheSecondStatus()
{
    // 3 fails, then the re-open reads 4 (drain) and 5 (handshake); 6 fails.
    SimFixture sim("fail-read = 3,6\n");
    QCOMPARE(usedev(0), 0);
    sim.clearTrace();
    QByteArray block(133, '\0');
    // The caller gets the status of the second failed read; the commands below show that no third
    // attempt follows.
    QCOMPARE(getvalues(0, reinterpret_cast<unsigned char *>(block.data()), block.size()), int(0xE0000001));
    QCOMPARE(sim.commands(), (QList<QByteArray>{"b", "c", "b"}));
}

// A device that left is not "in use"; plugged in again, it opens without a
// restart of the program.
void TstUsbTransport::vanishedDeviceIsNotAvailableAndReappears()
{
    SimFixture sim("measurements = 1\nunplug-after = b\n");
    QCOMPARE(usedev(0), 0);
    QByteArray block(133, '\0');
    // The device leaves on "b", so the re-opening finds nothing and the result is 1, not a
    // transfer status.
    QCOMPARE(getvalues(0, reinterpret_cast<unsigned char *>(block.data()), block.size()), 1);
    QCOMPARE(usedev(0), 1);
    // Plugged in again: a fresh simulated device.
    QVERIFY(sim.dir().writeFile("again.scenario", "serial = BACK\n"));
    // The simulator is chosen through this variable, so a new path stands for plugging in another
    // device. The serial BACK below proves that the new scenario answers.
    qputenv("SONALIB_USB_SIM", sim.dir().filePath("again.scenario").toLocal8Bit());
    int n = 0;
    initall(n);
    QCOMPARE(n, 1);
    QCOMPARE(serialReply(), QByteArray("lBACK"));
}

// Two devices, the second in use, its block read failing: the re-open
// takes the second device again, not the first.
void TstUsbTransport::reopenAfterAFailedReadKeepsTheDevice()
{
    SimFixture sim("devices = 2\nserial = S\nmeasurements = 1\nfail-read = 3\n");
    QCOMPARE(cntDevs(), 2);
    // The argument is a device number, not a slot: device 1 opens in slot 0, which is why the
    // calls below pass 0. Its serial is S-1, so a re-opening that fell back to device 0 would
    // answer "lS".
    QCOMPARE(usedev(1), 0);
    QByteArray block(133, '\0');
    QCOMPARE(getvalues(0, reinterpret_cast<unsigned char *>(block.data()), block.size()), 0);
    QCOMPARE(serialReply(), QByteArray("lS-1"));
}

void TstUsbTransport::tooSmallReadCapacityFails()
{
    SimFixture sim("");
    QCOMPARE(usedev(0), 0);
    unsigned char command[] = "a0";
    QCOMPARE(sendText(0, command), 0);
    // One byte short: the reply to "a0" is the four bytes "a018". The read then fails as a whole
    // and len becomes 0, so no partial reply is reported.
    unsigned char reply[3];
    unsigned long len = sizeof reply;
    QCOMPARE(receiveText(0, reply, len), int(0xE0000008));
    QCOMPARE(len, 0ul);
}

void TstUsbTransport::allDevicesOpenInTheirSlots()
{
    SimFixture sim("devices = 3\nserial = X\n");
    QCOMPARE(cntDevs(), 3);
    // Takes the number of devices; device n lands in slot n, so the replies are lX, lX-1 and lX-2.
    QCOMPARE(usealldev(3), 0);
    for (int slot = 0; slot < 3; ++slot) {
        unsigned char command[] = "l";
        QCOMPARE(sendText(slot, command), 0);
        unsigned char reply[41] = {};
        unsigned long len = sizeof reply;
        QCOMPARE(receiveText(slot, reply, len), 0);
        const QByteArray expected = slot == 0 ? "lX" : "lX-" + QByteArray::number(slot);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(reply), int(len)), expected);
    }
    closedev();
    unsigned char command[] = "l";
    // The last slot is tried because closedev must close them all, not just slot 0.
    QVERIFY(sendText(2, command) != 0);
}

void TstUsbTransport::statusesAreNeverOneOrTwo()
{
    SimFixture sim("fail-write = 2\n"); // write 1 is the handshake
    QCOMPARE(usedev(0), 0);
    unsigned char command[] = "s";
    const int failedWrite = sendText(0, command);
    // 1 and 2 already mean "not available" and "in use" when opening, so a transfer status must
    // never take those values.
    QVERIFY(failedWrite != 0 && failedWrite != 1 && failedWrite != 2);
    unsigned char reply[16];
    unsigned long len = sizeof reply;
    // The failed write never reached the device, so there is no reply to read and the receive
    // times out.
    const int timedOut = receiveText(0, reply, len);
    QCOMPARE(timedOut, int(0xE0000007));
    QCOMPARE(sendText(42, command), int(0xE0000002));
    QCOMPARE(PrintError(0xE0000007), QString());
}

void TstUsbTransport::libusbWithoutBusCountsZero()
{
    // The real backend: with no matching device (or no bus at all) the list
    // is empty, never a failure.
    qunsetenv("SONALIB_USB_SIM");
    // The middle entry is not valid hex; it must not turn the count into -1.
    qputenv("SONALIB_USB_IDS", "1d6b:0002,zz:1,ffff:ffff");
    QCOMPARE(cntDevs(), 0);
    QCOMPARE(usedev(0), 1);
    qunsetenv("SONALIB_USB_IDS");
    QCOMPARE(cntDevs(), 0);
}

void TstUsbTransport::singleByteAndTimedWrites()
{
    SimFixture sim("");
    QCOMPARE(usedev(0), 0);
    sim.clearTrace();
    unsigned char text[] = "xyz";
    // Sends just the first byte of the text and waits without limit: "xyz" gives 78.
    QCOMPARE(sendText2(0, text), 0);
    unsigned char reply[8];
    unsigned long len = sizeof reply;
    QCOMPARE(receiveText2(0, reply, len), 0);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(reply), int(len)), QByteArray("x"));
    QCOMPARE(loggedwrite(0, text, 2, 100), 0);
    // A negative timeout means no limit and is logged as inf.
    QCOMPARE(loggedwrite(0, text, 2, -1), 0);
    const QList<QByteArray> lines = sim.trace();
    // Three writes and the read by receiveText2, which is lines[1].
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QByteArray("OUT ep=02 timeout=inf len=1/1 status=00000000 : 78"));
    QCOMPARE(lines[2], QByteArray("OUT ep=02 timeout=100 len=2/2 status=00000000 : 78 79"));
    QCOMPARE(lines[3], QByteArray("OUT ep=02 timeout=inf len=2/2 status=00000000 : 78 79"));
}

void TstUsbTransport::initallOpensSlotZero_data()
{
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<int>("opened");
    QTest::newRow("free device") << QByteArray("") << 1;
    // After a failed attempt the device list is built again, so the next
    // attempt finds the device once it is free.
    QTest::newRow("device in use once") << QByteArray("busy = 1\n") << 1;
}

void TstUsbTransport::initallOpensSlotZero()
{
    QFETCH(QByteArray, scenario);
    SimFixture sim(scenario);
    // Slot 0's device number is 0: its default, and every test here uses 0.
    QCOMPARE(cntDevs(), 1);
    // Starts at a value initall should not give, so an untouched n shows up.
    int n = -1;
    initall(n);
    QTEST(n, "opened");
    QCOMPARE(reinitall(), 0);
}

void TstUsbTransport::sampleScenarioRuns()
{
    qputenv("SONALIB_USB_SIM", ORVEX_FIXTURES_DIR "/sonalib-sim.scenario");
    QCOMPARE(cntDevs(), 1);
    QCOMPARE(getdevname(0), QStringLiteral("Orvex Sim Array SIM0001"));
    QCOMPARE(usedev(0), 0);
    unsigned char record[252] = {};
    QCOMPARE(readrom1(0, 1, record, sizeof record, 0), 0);
    QCOMPARE(int(record[0]), 1);
    // Bytes 4 to 7 hold a little-endian number, 02 00 00 00 for 2; converting it keeps the check
    // independent of the host's byte order.
    QCOMPARE(qFromLittleEndian<qint32>(record + 4), 2);
    qunsetenv("SONALIB_USB_SIM");
}

void TstUsbTransport::unusableScenarioGivesNoList_data()
{
    QTest::addColumn<QByteArray>("scenario");
    QTest::newRow("unknown key") << QByteArray("colour = red\n");
    QTest::newRow("no value") << QByteArray("sensors\n");
    QTest::newRow("count out of range") << QByteArray("sensors = 4096\n");
    QTest::newRow("width 3") << QByteArray("width = 3\n");
    QTest::newRow("odd hex") << QByteArray("rom.1 = 0\n");
    QTest::newRow("bank 10") << QByteArray("rom.10 = 00\n");
    // 4095 is one below the count refused above, so here it is the product that is too large: 4095
    // sensors times 4095 measurements is 16,769,025 values.
    QTest::newRow("block beyond the simulator")
        << QByteArray("sensors = 4095\nchanpertemp = 1\nmeasurements = 4095\n");
}

void TstUsbTransport::unusableScenarioGivesNoList()
{
    QFETCH(QByteArray, scenario);
    SimFixture sim(scenario);
    // Must come before the count that triggers the warning. The test also fails if no such message
    // appears, so a silent refusal is caught.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("simulated USB device: .*"));
    QCOMPARE(cntDevs(), -1);
}

// Needs no display: this main creates a QCoreApplication.
QTEST_GUILESS_MAIN(TstUsbTransport)
#include "tst_usbtransport.moc"
