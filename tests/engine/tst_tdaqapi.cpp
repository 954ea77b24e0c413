#include "tdaqapi.h"
#include "testworkdir.h"

#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {
// What load writes to the standard output.
QByteArray stdoutOf(TDaqApi &api, const QString &folder)
{
    TestWorkDir capture;
    std::fflush(stdout);
    const int saved = dup(fileno(stdout));
    if (!std::freopen(qPrintable(capture.filePath("out.txt")), "w", stdout))
        return "cannot capture";
    api.load(folder);
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    return capture.readFile("out.txt");
}
} // namespace

class TstTDaqApi : public QObject
{
    Q_OBJECT
private slots:
    void missingLibrary()
    {
        TestWorkDir dir;
        QVERIFY(dir.isValid());
        TDaqApi api;
        QCOMPARE(stdoutOf(api, dir.path()), QByteArray("oqt dll not found!\n"));
        QVERIFY(!api.allResolved);
        QVERIFY(!api.lastCallFailed);
        QVERIFY(api.DAQStop == nullptr);
    }

    // A library in the working folder is never taken: only the given folder counts.
    void workingFolderIsIgnored()
    {
        TestWorkDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QFile::copy(TDaqApi::libraryPath(FAKE_OQTX_COMPLETE), dir.filePath("liboQT-zADU.so")));
        TDaqApi api;
        api.load(QCoreApplication::applicationDirPath() + "/no-such-folder");
        QVERIFY2(!api.allResolved, "a library beside the working folder must not be loaded");
    }

    void allTenResolve()
    {
        TDaqApi api;
        QCOMPARE(stdoutOf(api, FAKE_OQTX_COMPLETE), QByteArray("oqt dll found!\n"));
        QVERIFY(api.allResolved);
        QVERIFY(api.module && api.module->isLoaded());
        char connected = 0;
        QCOMPARE(api.IsDeviceConnected(7, &connected), 0);
        QCOMPARE(int(connected), 1);
        double rate = 50.0, bandwidth = 0;
        unsigned range = 0;
        QCOMPARE(api.DAQInitialize(7, &rate, &bandwidth, &range, 0), 0);
        QCOMPARE(bandwidth, 25.0);
        QCOMPARE(unsigned(api.DAQStop()), 0x1212010Au);
    }

    void missingEntryPointStaysNull()
    {
        TDaqApi api;
        api.load(FAKE_OQTX_PARTIAL);
        QVERIFY(!api.allResolved);
        QVERIFY(api.DAQStop == nullptr);
        QVERIFY(api.DAQStart != nullptr);
    }
};

QTEST_GUILESS_MAIN(TstTDaqApi)
#include "tst_tdaqapi.moc"
