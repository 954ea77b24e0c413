/*
 * Tests the built shared library from outside, through dlopen, dlsym and dlclose: which names it
 * exports and what an unload leaves behind. load writes the scenario, sets the environment and
 * opens the library; resolve turns a name into a typed function pointer; traceLines reads back the
 * logged transfers. Pointers from resolve must not be used after dlclose, while the trace stays
 * readable because it lies in the test's own TestWorkDir.
 */
#include "testworkdir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QtTest>

#include <dlfcn.h>

// Loads the built library by its path, as a caller does, with a simulated
// device chosen through the environment, and unloads it.
class TstLibraryLoad : public QObject
{
    Q_OBJECT

    using InitializeFn = int (*)(int, double *, double *, unsigned *, char);
    using VoidFn = int (*)();
    using ReadFn = int (*)(int, double *, unsigned, int *, unsigned);

    // The environment is set before dlopen so that even static constructors of the library would
    // see it. The result is null when the scenario cannot be written or the library does not load.
    void *load(const TestWorkDir &dir, const QByteArray &scenario)
    {
        if (!dir.writeFile("scenario.txt", scenario))
            return nullptr;
        qputenv("OQTX_SIM", QFile::encodeName(dir.filePath("scenario.txt")));
        qputenv("OQTX_TRACE", QFile::encodeName(dir.filePath("trace.txt")));
        return dlopen(OQTX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    }

    // dlsym knows no types, so Fn has to match the exported signature exactly; a wrong one
    // compiles and makes the call undefined.
    template<typename Fn>
    static Fn resolve(void *library, const char *name)
    {
        return reinterpret_cast<Fn>(dlsym(library, name));
    }

    // A newline at the end of the file yields an empty last element, so the size serves to compare
    // two readings, not to count transfers.
    static QByteArrayList traceLines(const TestWorkDir &dir)
    {
        return dir.readFile("trace.txt").split('\n');
    }

private slots:
    void exportsEveryName()
    {
        TestWorkDir dir;
        QVERIFY(dir.isValid());
        void *library = load(dir, "device 42\n");
        QVERIFY2(library, dlerror());
        for (const char *name : {"GetNumberOfDevices", "IsDeviceConnected", "GetAviableSerialNumbers",
                                 "DoCalibration", "DoBootMode", "DAQInitialize", "DAQStart", "DAQStop",
                                 "DAQGetState", "DAQReadData", "ShowErrorInformation"})
            QVERIFY2(dlsym(library, name), name);
        // The mangled name stands for oqtx::Acquisition::start() without parameters and has to be
        // adapted when that signature changes.
        QVERIFY2(!dlsym(library, "_ZN4oqtx11Acquisition5startEv"), "internal names leak out of the library");
        auto count = resolve<int (*)(unsigned *)>(library, "GetNumberOfDevices");
        unsigned n = 0;
        QCOMPARE(count(&n), 0);
        QCOMPARE(n, 1u);
        QCOMPARE(dlclose(library), 0);
    }

    // Unloading during an acquisition switches the device off and ends the threads.
    void unloadWhileAcquiring()
    {
        TestWorkDir dir;
        QVERIFY(dir.isValid());
        void *library = load(dir, "device 42 timing=realtime\n");
        QVERIFY2(library, dlerror());
        double rate = 100;
        double bandwidth = 0;
        unsigned range = 0;
        QCOMPARE(resolve<InitializeFn>(library, "DAQInitialize")(42, &rate, &bandwidth, &range, 0), 0);
        QCOMPARE(resolve<VoidFn>(library, "DAQStart")(), 0);
        auto read = resolve<ReadFn>(library, "DAQReadData");
        double values[1000];
        int got = 0;
        QElapsedTimer timer;
        timer.start();
        // A read that finds no samples yet also returns 0, so only got shows progress. Waiting for
        // it makes sure that the unload meets a running acquisition.
        while (got == 0 && timer.elapsed() < 3000) {
            QCOMPARE(read(42, values, 1000, &got, 10), 0);
            QThread::msleep(10);
        }
        QVERIFY2(got > 0, "no samples before the unload");
        QCOMPARE(dlclose(library), 0);
        const QByteArrayList lines = traceLines(dir);
        bool switchedOff = false;
        // The bytes sought are a set of command 2 with a two-byte payload of zeros.
        for (const QByteArray &line : lines)
            switchedOff |= line.contains("OUT ep1") && line.contains("00 01 00 01 02 00 00 02 00 00");
        QVERIFY2(switchedOff, "the unload did not switch the device off");
        // A thread that outlived the unload would go on transferring and lengthen the trace during
        // this pause.
        QThread::msleep(300);
        QCOMPARE(traceLines(dir).size(), lines.size());
    }

    // Slots of devices that were initialised but never started go too.
    void unloadWithoutAcquisition()
    {
        TestWorkDir dir;
        QVERIFY(dir.isValid());
        void *library = load(dir, "device 3\ndevice 17\n");
        QVERIFY2(library, dlerror());
        auto initialize = resolve<InitializeFn>(library, "DAQInitialize");
        for (int serial : {3, 17}) {
            double rate = 10;
            double bandwidth = 0;
            unsigned range = 0;
            QCOMPARE(initialize(serial, &rate, &bandwidth, &range, 0), 0);
        }
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(dlclose(library), 0);
        QVERIFY2(timer.elapsed() < 3000, "the unload waited for idle threads");
        // Loaded again, the library starts with an empty slot table.
        library = load(dir, "device 3\n");
        QVERIFY2(library, dlerror());
        int samples = 0;
        // Serial 3 was initialised during the first load, so a success here would mean that its
        // slot had survived.
        QCOMPARE(resolve<int (*)(int, int *, unsigned)>(library, "DAQGetState")(3, &samples, 10), 0x2222020A);
        QCOMPARE(dlclose(library), 0);
    }
};

QTEST_GUILESS_MAIN(TstLibraryLoad)
#include "tst_libraryload.moc"
