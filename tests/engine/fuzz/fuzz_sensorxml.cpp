// libFuzzer target: the sensor files' readers (sensor parameters, the
// program's and the library's, and module layouts) on one file, each through
// parseFile() and through a reader the caller runs. All ways of reading a
// format agree on the verdict and on every record read.
#include "fuzzsetup.h"
#include "sensorxmlreadings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setUpFuzzer<QCoreApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = QStringLiteral("sensors.xml");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    const auto agree = [](const SensorXmlReading &a, const SensorXmlReading &b, const char *what) {
        if (!(a == b))
            qFatal("%s: %s against %s", what, qPrintable(a.describe()), qPrintable(b.describe()));
    };
    const SensorXmlReading program = readSensorParameters(path, SensorXmlWay::ParseFile);
    agree(program, readSensorParameters(path, SensorXmlWay::CallersReader), "program, caller's reader");
    agree(program, readLibrarySensorParameters(path, SensorXmlWay::ParseFile), "library");
    agree(program, readLibrarySensorParameters(path, SensorXmlWay::CallersReader), "library, caller's reader");
    agree(readModuleLayout(path, SensorXmlWay::ParseFile), readModuleLayout(path, SensorXmlWay::CallersReader),
          "module layout");
    return 0;
}
