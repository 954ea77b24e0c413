#pragma once

#include "simulatedbus.h"

#include <QString>

#include <memory>

// Puts the library parts of this process onto a simulated bus built from a
// scenario text, and returns the library to its just-loaded state when it
// goes (every slot released, acquisition off).
class SimFixture
{
public:
    explicit SimFixture(const char *scenario);
    ~SimFixture();
    SimFixture(const SimFixture &) = delete;
    SimFixture &operator=(const SimFixture &) = delete;

    bool isValid() const { return m_bus != nullptr; }
    QString error() const { return m_error; }
    oqtx::sim::SimulatedBus &bus() { return *m_bus; }
    std::shared_ptr<oqtx::sim::SimulatedDevice> device(int serial) const { return m_bus->device(serial); }

private:
    std::shared_ptr<oqtx::sim::SimulatedBus> m_bus;
    QString m_error;
};

// The library's detail text.
QString detailText();
// A code as the tests print it.
QString hexCode(int code);
