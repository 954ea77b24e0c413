#include "cdata.h"
#include "cdevices.h"
#include "closedport.h"
#include "enginemetatypes.h"
#include "madminhandle.h"
#include "mstatusbar.h"
#include "pagesmetatypes.h"
#include "viewsmetatypes.h"
#include "windowfixture.h"

#include <QDir>
#include <QtTest>

#include <memory>

using namespace WindowFixture;

// Faults of devices, recordings and settings files as the operator meets
// them in the real window: what it tells, and that its state follows.
class TstWindowFaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void unreadableSettingsAreToldAfterStartUp();

private:
    MStatusBar *statusBar(Orvex &w) { return qobject_cast<MStatusBar *>(w.statusBar()); }

    std::unique_ptr<TestWorkDir> dir;
    // Where the window finds no networked device.
    ClosedPort noDevice;
};

void TstWindowFaults::initTestCase()
{
    registerEngineMetaTypes();
    qRegisterMetaType<MAdminHandle::AdminStates>("MAdminHandle::AdminStates");
    registerPagesMetaTypes();
    registerViewsMetaTypes();
    qunsetenv("SONALIB_USB_IDS");
}

void TstWindowFaults::init()
{
    dir = std::make_unique<TestWorkDir>();
    QVERIFY(dir->isValid());
    QVERIFY(noDevice.port() != 0);
    QVERIFY(dir->writeNetworkIni(noDevice.port()));
    QVERIFY(useUsbScenario(*dir, kNoUsb));
}

void TstWindowFaults::cleanup()
{
    dir.reset();
}

// Junk in one file and a folder in place of another: the window starts on
// their defaults and says so once, naming both.
void TstWindowFaults::unreadableSettingsAreToldAfterStartUp()
{
    QVERIFY(dir->writeFile(QStringLiteral("dataConfig.ini"), QByteArray("\x01\x02[[[\xff\xfe=\n=\n[Data\nfreq")));
    QVERIFY(QDir().mkdir(QStringLiteral("plot.ini")));
    Orvex w;
    const QString told = statusBar(w)->message();
    QVERIFY2(told.contains(QLatin1String("dataConfig.ini (it is not a settings file)")), qPrintable(told));
    QVERIFY2(told.contains(QLatin1String("plot.ini (a folder stands in its place)")), qPrintable(told));
    QVERIFY2(told.contains(QLatin1String("defaults are used")), qPrintable(told));
    QCOMPARE(told.count(QLatin1String("dataConfig.ini")), 1);
}

QTEST_MAIN(TstWindowFaults)
#include "tst_windowfaults.moc"
