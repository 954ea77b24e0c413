/*
 * Loads a library from a given folder through TDaqApi and checks which entry points were resolved,
 * what was traced and that the standard output stayed empty. The FAKE_OQTX folders hold one
 * library with all entry points and one without DAQStop. tracesOf() wraps load() for the tests
 * that look at its output.
 */
#include "tdaqapi.h"
#include "testworkdir.h"

#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {
// Global, because a Qt message handler is a plain function pointer and has no object to store
// into.
QStringList g_traces;

void keepEngineTrace(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtDebugMsg && QByteArray(context.category) == "orvex.engine")
        g_traces << text;
}

// The engine's traces of load, and whether anything reached the standard output.
QStringList tracesOf(TDaqApi &api, const QString &folder, QByteArray *printed)
{
    TestWorkDir capture;
    std::fflush(stdout);
    // The descriptor is kept so that dup2() can restore it later. Flushing before the switch keeps
    // earlier text out of the capture.
    const int saved = dup(fileno(stdout));
    if (!std::freopen(qPrintable(capture.filePath("out.txt")), "w", stdout))
        return {QStringLiteral("cannot capture")};
    g_traces.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepEngineTrace);
    api.load(folder);
    qInstallMessageHandler(previous);
    // Text still buffered from load() has to reach the capture file before the real output comes
    // back, or printed would miss it.
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    *printed = capture.readFile("out.txt");
    return g_traces;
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
        QByteArray printed;
        QCOMPARE(tracesOf(api, dir.path(), &printed), QStringList{"oqt dll not found!"});
        QVERIFY2(printed.isEmpty(), printed.constData());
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
        QByteArray printed;
        QCOMPARE(tracesOf(api, FAKE_OQTX_COMPLETE, &printed), QStringList{"oqt dll found!"});
        QVERIFY2(printed.isEmpty(), printed.constData());
        QVERIFY(api.allResolved);
        QVERIFY(api.module && api.module->isLoaded());
        char connected = 0;
        QCOMPARE(api.IsDeviceConnected(7, &connected), 0);
        QCOMPARE(int(connected), 1);
        double rate = 50.0, bandwidth = 0;
        unsigned range = 0;
        QCOMPARE(api.DAQInitialize(7, &rate, &bandwidth, &range, 0), 0);
        // The complete library answers half the rate as bandwidth, 25 for 50, so the out
        // parameters do arrive.
        QCOMPARE(bandwidth, 25.0);
        QCOMPARE(unsigned(api.DAQStop()), 0x1212010Au);
    }

    void missingEntryPointStaysNull()
    {
        TDaqApi api;
        api.load(FAKE_OQTX_PARTIAL);
        QVERIFY(!api.allResolved);
        QVERIFY(api.DAQStop == nullptr);
        // One missing entry point clears allResolved but leaves this one, which was found, set.
        QVERIFY(api.DAQStart != nullptr);
    }
};

QTEST_GUILESS_MAIN(TstTDaqApi)
#include "tst_tdaqapi.moc"
