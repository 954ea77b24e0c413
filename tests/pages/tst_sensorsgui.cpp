/*
 * Checks the page that shows and edits the ROM records of the sensor modules held in CData.
 * updateData() fills the tables from the records, and an edited text cell goes straight into the
 * record of the module on view. Most tests use records made up by SensorsPage. The last one sends
 * Read and Write through a CScan in its own thread to a simulated device, so it has to wait for
 * queued work before it looks at results.
 */
#include "cdata.h"
#include "cdevices.h"
#include "cscan.h"
#include "enginemetatypes.h"
#include "msensorsgui.h"
#include "pagetest.h"
#include "testworkdir.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QThread>
#include <QtTest>

#include <cstring>

namespace {
// The page is declared after the store it is given, so it is destroyed first. The tables are told
// apart by child order alone: the module table is first, the sensor table second.
struct SensorsPage
{
    SensorsPage() { page.setData(&data); }
    QComboBox *selector() { return page.findChild<QComboBox *>(); }
    QTableWidget *moduleTable() { return page.findChildren<QTableWidget *>().at(0); }
    QTableWidget *sensorTable() { return page.findChildren<QTableWidget *>().at(1); }
    QString cell(int row) { return moduleTable()->item(row, 0)->text(); }
    // Setting an item's text raises the table's change signal just as typing does, so this takes
    // the same way as a user's edit.
    void edit(int row, const QString &text) { moduleTable()->item(row, 0)->setText(text); }
    TSlaveRom rom(int i)
    {
        TSlaveRom r{};
        data.getModuleRom(i, r);
        return r;
    }
    // Gives each module its own address and temperature: module 0 has A and 20, module 2 has C and
    // 22. The serial fills 7 bytes of a zeroed field, so it ends in a zero byte.
    void setModules(int count)
    {
        for (int i = 0; i < count; ++i) {
            TSlaveRom r{};
            r.busadresse = char('A' + i);
            r.anzSens = 3;
            r.kaltemp = 20 + i;
            std::memcpy(r.snr, "1234567", 7);
            data.setModuleRom(i, r);
        }
        data.setModuleCount(count);
    }

    TestWorkDir dir;
    CData data{nullptr};
    MSensorsGui page{nullptr};
};

// The explicit length keeps zero bytes inside the data. Built from the pointer alone, the array
// would end at the first of them.
QByteArray field(const char *bytes, int n)
{
    return QByteArray(bytes, n);
}
} // namespace

class TstSensorsGui : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerEngineMetaTypes(); }

    void textFields_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        // A field that is full has no closing zero, so reading has to stop at the field's size.
        QTest::newRow("eight digits, no zero") << 1 << field("87654321", 8) << "87654321";
        QTest::newRow("two letters and a zero") << 1 << field("ab\0cdefg", 8) << "ab";
        // The literal is split because a hex escape takes in every hex digit that follows, and the
        // e and f would become part of it.
        QTest::newRow("0xE4 at position 3") << 5 << field("abc\xe4" "efghij", 10) << "abc";
        QTest::newRow("full calibration text") << 7 << field("0123456789", 10) << "0123456789";
    }
    void textFields()
    {
        QFETCH(int, row);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        SensorsPage p;
        p.setModules(1);
        TSlaveRom r = p.rom(0);
        // Row 1 is the serial. Rows 5 to 7 are consecutive slices of kalibDat, so row 7 starts at
        // 2 * kKalibSize.
        std::memcpy(row == 1 ? r.snr : r.kalibDat + (row - 5) * TSlaveRom::kKalibSize, bytes.constData(),
                    size_t(bytes.size()));
        p.data.setModuleRom(0, r);
        p.page.updateData();
        QCOMPARE(p.cell(row), shown);
        // Showing a record writes nothing back.
        const TSlaveRom after = p.rom(0);
        // Filling the cells raises the same change signal as an edit, so the page has to tell the
        // two apart. Otherwise "ab", shown for "ab\0cdefg", would be written back and wipe the
        // bytes after the zero.
        QVERIFY(std::memcmp(&r, &after, sizeof r) == 0);
    }

    void numbersShown()
    {
        SensorsPage p;
        p.setModules(1);
        TSlaveRom r = p.rom(0);
        r.modulePose[0] = 0.0187f;
        r.modulePose[1] = -0.0018f;
        // Too small for the four decimals shown, so it reads 0.0000 rather than in exponent form.
        r.modulePose[3] = 0.00001f;
        r.axis[1].dir[2] = 1.0f;
        r.axis[2].empf = 12.5f;
        r.axis[0].tempempf = -7;
        r.axis[2].nullp = 123456;
        p.data.setModuleRom(0, r);
        p.page.updateData();
        QCOMPARE(p.cell(0), QString("A"));
        QCOMPARE(p.cell(2), QString("3"));
        QCOMPARE(p.cell(4), QString("20"));
        QCOMPARE(p.cell(8), QString("0.0187"));
        QCOMPARE(p.cell(9), QString("-0.0018"));
        QCOMPARE(p.cell(11), QString("0.0000"));
        // In the sensor table the column is the axis and the row is the quantity, so
        // axis[1].dir[2] is found at row 5, column 1.
        QCOMPARE(p.sensorTable()->item(5, 1)->text(), QString("1.0000"));
        QCOMPARE(p.sensorTable()->item(6, 2)->text(), QString("12.5000"));
        QCOMPARE(p.sensorTable()->item(7, 0)->text(), QString("-7"));
        QCOMPARE(p.sensorTable()->item(8, 2)->text(), QString("123456"));
    }

    void editsGoIntoTheRecord_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("12 characters keep 10") << 5 << "ABCDEFGHIJKL" << field("ABCDEFGHIJ", 10);
        QTest::newRow("shorter serial zero-fills") << 1 << "XY" << field("XY\0\0\0\0\0\0", 8);
        QTest::newRow("a-umlaut stored as Latin-1") << 6 << QString::fromUtf8("Mä") << field("M\xe4\0\0\0\0\0\0\0\0", 10);
        QTest::newRow("outside Latin-1 is ?") << 7 << QString::fromUtf8("Ω1") << field("?1\0\0\0\0\0\0\0\0", 10);
    }
    void editsGoIntoTheRecord()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QByteArray, stored);
        SensorsPage p;
        p.setModules(1);
        TSlaveRom r = p.rom(0);
        // Fills all three slices with z, so a byte that an edit fails to overwrite or zero shows
        // up in the comparison.
        std::memcpy(r.kalibDat, "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", 30);
        p.data.setModuleRom(0, r);
        p.page.updateData();
        p.edit(row, text);
        const TSlaveRom after = p.rom(0);
        const char *f = row == 1 ? after.snr : after.kalibDat + (row - 5) * TSlaveRom::kKalibSize;
        QCOMPARE(QByteArray(f, stored.size()), stored);
        // The cell keeps what was typed even when the record holds less: all 12 letters stay
        // visible though 10 were stored.
        QCOMPARE(p.cell(row), text);
    }

    void otherEditsChangeNothing()
    {
        SensorsPage p;
        p.setModules(1);
        p.page.updateData();
        const TSlaveRom before = p.rom(0);
        // Rows 1, 5, 6 and 7 are the ones that store edits. These three rows and the sensor table
        // accept new text in the cell, but it never reaches the record.
        p.edit(2, "99");
        p.edit(0, "Q");
        p.edit(8, "5.0");
        p.sensorTable()->item(6, 0)->setText("3.3");
        const TSlaveRom after = p.rom(0);
        QVERIFY(std::memcmp(&before, &after, sizeof before) == 0);
    }

    void modulesSelected()
    {
        SensorsPage p;
        p.setModules(3);
        p.page.updateData();
        QCOMPARE(p.selector()->count(), 3);
        QCOMPARE(p.selector()->itemText(2), QString("3"));
        QCOMPARE(p.selector()->currentIndex(), 0);
        QCOMPARE(p.cell(0), QString("A"));
        // viewModule() counts from 0 while the selector's texts count from 1, so this is the entry
        // named "3".
        p.page.viewModule(2);
        QCOMPARE(p.cell(0), QString("C"));
        p.edit(1, "M3");
        // The third byte held a 3 from the old serial and has to be zero now. The edit goes to the
        // module on view, and module 0 keeps its serial.
        QCOMPARE(QByteArray(p.rom(2).snr, 3), field("M3\0", 3));
        QCOMPARE(QByteArray(p.rom(0).snr, 7), QByteArray("1234567"));
    }

    void noModulesLeavesTables()
    {
        SensorsPage p;
        p.setModules(2);
        p.page.updateData();
        // With no modules the selector is emptied, but the tables keep the text of the module
        // shown last.
        p.data.setModuleCount(0);
        p.page.updateData();
        QCOMPARE(p.selector()->count(), 0);
        QCOMPARE(p.cell(0), QString("A"));
    }

    void buttonsAskTheirActions()
    {
        SensorsPage p;
        QSignalSpy load(&p.page, &MSensorsGui::sendSensorLoad);
        QSignalSpy save(&p.page, &MSensorsGui::sendSensorSave);
        QSignalSpy read(&p.page, &MSensorsGui::sendSensorRead);
        QSignalSpy write(&p.page, &MSensorsGui::sendSensorWrite);
        for (const char *text : {"Load", "Save", "Read", "Write"})
            PageTest::button(&p.page, text)->click();
        QCOMPARE(load.count() + save.count() + read.count() + write.count(), 4);
        QCOMPARE(read.count(), 1);
    }

    // Read, edit and Write through the simulated USB device, wired as the
    // main window wires the page; a second Read shows what the bank holds.
    void romBankEditedOnDevice()
    {
        SensorsPage p;
        QVERIFY(p.dir.writeFile("scenario.sim", "devices=1\nsensors=9\nmodules=2\nrom.1=4100000002000000\n"));
        // Set before the scan for devices, so that the scan finds the simulated one.
        qputenv("SONALIB_USB_SIM", p.dir.filePath("scenario.sim").toLocal8Bit());
        CDevices::clearList();
        // Created without a parent, since Qt does not move an object that has one to another
        // thread. The thread's finished signal deletes it.
        auto *scan = new CScan(nullptr, &p.data);
        CDevices root;
        root.sonaLib = &scan->sonaLib;
        root.scanDevices();
        QCOMPARE(CDevices::count(), 1);
        QCOMPARE(scan->sonaLib.DriverUseDev(0), 0);
        scan->sonaLib.DriverInitDev(0);
        scan->stopProcess();
        QThread thread;
        scan->moveToThread(&thread);
        connect(&thread, &QThread::finished, scan, &QObject::deleteLater);
        thread.start();
        // Queued both ways: the ROM work runs in the scan's thread, and updateData() runs back in
        // this one, where the widgets live. The results therefore arrive only while QTRY_COMPARE
        // runs the event loop.
        connect(&p.page, &MSensorsGui::sendSensorRead, scan, &CScan::readAllSlavesRom, Qt::QueuedConnection);
        connect(&p.page, &MSensorsGui::sendSensorWrite, scan, &CScan::writeAllSlavesRom, Qt::QueuedConnection);
        connect(scan, &CScan::updateSensorData, &p.page, &MSensorsGui::updateData, Qt::QueuedConnection);

        QTest::mouseClick(p.page.findChildren<QPushButton *>().at(2), Qt::LeftButton); // Read
        QTRY_COMPARE(p.selector()->count(), 2);
        QCOMPARE(p.cell(0), QString("A"));
        p.page.viewModule(1);
        p.edit(1, "SN-2");
        p.edit(6, "Tester");
        QTest::mouseClick(p.page.findChildren<QPushButton *>().at(3), Qt::LeftButton); // Write
        // Forget the records, then read the banks again.
        QMetaObject::invokeMethod(scan, [] {}, Qt::BlockingQueuedConnection); // the write has run
        // Blanked only after the write, or the blank record could be what is written. Clearing the
        // selector makes the wait below depend on the new read; the old count of 2 would satisfy
        // it at once.
        p.data.setModuleRom(1, TSlaveRom{});
        p.selector()->clear();
        QTest::mouseClick(p.page.findChildren<QPushButton *>().at(2), Qt::LeftButton);
        QTRY_COMPARE(p.selector()->count(), 2);
        p.page.viewModule(1);
        QCOMPARE(p.cell(1), QString("SN-2"));
        QCOMPARE(p.cell(6), QString("Tester"));

        // The device is released in the scan's own thread while that still runs. After wait()
        // returns, the scan has been deleted and must not be used.
        QMetaObject::invokeMethod(scan, [scan] { scan->sonaLib.DriverUnuseDev(); }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
        CDevices::clearList();
        qunsetenv("SONALIB_USB_SIM");
    }
};

QTEST_MAIN(TstSensorsGui)
#include "tst_sensorsgui.moc"
