#pragma once

#include "testworkdir.h"

#include <QByteArray>
#include <QList>
#include <QString>

class SonaLib;

// Points the library's USB layer at a simulated sensor device for one test:
// writes the scenario into the test's working folder, names it in
// SONALIB_USB_SIM and traces every transfer into a file of the same folder.
// A new folder means a new scenario path, so each test gets a fresh device.
class SimFixture
{
public:
    explicit SimFixture(const QByteArray &scenario);
    ~SimFixture();
    SimFixture(const SimFixture &) = delete;
    SimFixture &operator=(const SimFixture &) = delete;

    bool isValid() const { return m_valid; }
    const TestWorkDir &dir() const { return m_dir; }

    // Counts the devices and takes device 0 into use, initialised on request.
    static bool useFirstDevice(SonaLib &lib, bool initialise = false);

    // Trace lines written so far, and forgetting them.
    QList<QByteArray> trace() const;
    void clearTrace();
    // The payload bytes of the OUT transfers so far, one entry per transfer.
    QList<QByteArray> commands() const;

private:
    TestWorkDir m_dir;
    bool m_valid = false;
};
