/*
 * Writes a scenario and an empty trace file into the test's folder and names both in environment
 * variables until the fixture is destroyed; the trace is read back as lines or as decoded
 * commands.
 */
#include "simfixture.h"

#include "sonalib.h"

#include <QFile>

SimFixture::SimFixture(const QByteArray &scenario)
{
    m_valid = m_dir.isValid() && m_dir.writeFile("device.scenario", scenario) && m_dir.writeFile("usb.trace", {});
    qputenv("SONALIB_USB_SIM", m_dir.filePath("device.scenario").toLocal8Bit());
    qputenv("SONALIB_USB_TRACE", m_dir.filePath("usb.trace").toLocal8Bit());
}

SimFixture::~SimFixture()
{
    qunsetenv("SONALIB_USB_SIM");
    qunsetenv("SONALIB_USB_TRACE");
}

QList<QByteArray> SimFixture::trace() const
{
    QList<QByteArray> lines = m_dir.readFile("usb.trace").split('\n');
    // split() leaves an empty last entry after the final newline, and a single empty one for an
    // empty file.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void SimFixture::clearTrace()
{
    QFile file(m_dir.filePath("usb.trace"));
    file.resize(0);
}

QList<QByteArray> SimFixture::commands() const
{
    QList<QByteArray> out;
    for (const QByteArray &line : trace()) {
        if (!line.startsWith("OUT "))
            continue;
        const int colon = line.indexOf(" :");
        // A payload printed as "61 30" becomes "6130" and then the bytes "a0".
        out.append(QByteArray::fromHex(line.mid(colon + 2).replace(' ', QByteArray())));
    }
    return out;
}

bool SimFixture::useFirstDevice(SonaLib &lib, bool initialise)
{
    // The order matters, and success differs: DriverUseDev gives 0, DriverInitDev 1.
    return lib.getDevNumber() > 0 && lib.DriverUseDev(0) == 0 && (!initialise || lib.DriverInitDev(0) == 1);
}
