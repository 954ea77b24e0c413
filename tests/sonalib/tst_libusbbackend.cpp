// The libusb backend against USB devices that umockdev emulates in sysfs
// (the test runs with libumockdev-preload). The emulated devices have no
// usbfs node, so they can be listed but not opened.

// GLib's headers use the word "signals", which Qt defines: GLib first.
#include <umockdev.h>

#include "sonalib.h"

#include <QtTest>

namespace {

// Device, configuration, interface 0 and two bulk endpoint descriptors.
QByteArray descriptors(quint16 vendor, quint16 product, quint8 outEndpoint, quint8 inEndpoint)
{
    const unsigned char bytes[] = {
        18, 1, 0x00, 0x02, 0xff, 0, 0, 64, quint8(vendor), quint8(vendor >> 8), quint8(product),
        quint8(product >> 8), 0x00, 0x01, 1, 2, 3, 1,
        9, 2, 32, 0, 1, 1, 0, 0x80, 50,
        9, 4, 0, 0, 2, 0xff, 0, 0, 0,
        7, 5, outEndpoint, 2, 64, 0, 0,
        7, 5, inEndpoint, 2, 64, 0, 0,
    };
    return QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes);
}

} // namespace

class TstLibusbBackend : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup() { closedev(); }

    void allowListAndEndpointsSelect_data();
    void allowListAndEndpointsSelect();
    void unopenableDeviceFailsCleanly();

private:
    void addDevice(const char *port, int devnum, const QByteArray &descriptor);
    UMockdevTestbed *m_testbed = nullptr;
};

void TstLibusbBackend::initTestCase()
{
    qunsetenv("SONALIB_USB_SIM");
    m_testbed = umockdev_testbed_new();
    QVERIFY(m_testbed);
    // Listed in this order on purpose: the backend orders by port path.
    addDevice("1-2", 2, descriptors(0x1234, 0x5678, 0x02, 0x81));
    addDevice("1-1", 3, descriptors(0x1234, 0x5678, 0x02, 0x81));
    addDevice("1-3", 4, descriptors(0x1234, 0x5678, 0x01, 0x82));
    addDevice("1-4", 5, descriptors(0xabcd, 0x0001, 0x02, 0x81));
}

void TstLibusbBackend::cleanupTestCase()
{
    g_object_unref(m_testbed);
    qunsetenv("SONALIB_USB_IDS");
}

void TstLibusbBackend::addDevice(const char *port, int devnum, const QByteArray &descriptor)
{
    const QByteArray number = QByteArray::number(devnum);
    const QByteArray node = "/dev/bus/usb/001/" + number.rightJustified(3, '0');
    gchar *path = umockdev_testbed_add_device(m_testbed, "usb", port, nullptr, "busnum", "1", "devnum",
                                              number.constData(), "speed", "480", "bConfigurationValue", "1",
                                              nullptr, "DEVTYPE", "usb_device", "DEVNAME", node.constData(),
                                              "BUSNUM", "001", "DEVNUM", number.rightJustified(3, '0').constData(),
                                              nullptr);
    QVERIFY(path);
    QByteArray bytes = descriptor;
    umockdev_testbed_set_attribute_binary(m_testbed, path, "descriptors", reinterpret_cast<guint8 *>(bytes.data()),
                                          bytes.size());
    g_free(path);
}

void TstLibusbBackend::allowListAndEndpointsSelect_data()
{
    QTest::addColumn<QByteArray>("ids");
    QTest::addColumn<int>("count");
    QTest::newRow("empty allow-list lists nothing") << QByteArray() << 0;
    QTest::newRow("one id, one device lacks the endpoints") << QByteArray("1234:5678") << 2;
    QTest::newRow("two ids") << QByteArray("1234:5678, ABCD:0001") << 3;
    QTest::newRow("malformed ids are skipped") << QByteArray("1234,5678:zz,:") << 0;
    QTest::newRow("absent id") << QByteArray("1234:0000") << 0;
}

void TstLibusbBackend::allowListAndEndpointsSelect()
{
    QFETCH(QByteArray, ids);
    qputenv("SONALIB_USB_IDS", ids);
    QTEST(cntDevs(), "count");
    SonaLib lib;
    QTEST(lib.getDevNumber(), "count");
}

void TstLibusbBackend::unopenableDeviceFailsCleanly()
{
    qputenv("SONALIB_USB_IDS", "1234:5678");
    QCOMPARE(cntDevs(), 2);
    QCOMPARE(getdevname(0), QStringLiteral(" "));
    // Nothing can be bound, yet no other client holds it: not available,
    // which is not "in use".
    QCOMPARE(usedev(0), 1);
    unsigned char command[] = "c";
    const int status = sendText(0, command);
    QVERIFY(status != 0 && status != 1 && status != 2);
}

QTEST_GUILESS_MAIN(TstLibusbBackend)
#include "tst_libusbbackend.moc"
