/*
 * Builds a simulated bus from scenario text, installs it for the library, and turns the library's
 * detail text and codes into printable strings.
 */
#include "simfixture.h"

#include "acquisition.h"
#include "detailtext.h"
#include "librarystate.h"
#include "usbbus.h"

SimFixture::SimFixture(const char *scenario)
{
    std::string error;
    m_bus = oqtx::sim::SimulatedBus::fromScenario(scenario, &error);
    m_error = QString::fromStdString(error);
    oqtx::platform::installBus(m_bus);
}

SimFixture::~SimFixture()
{
    // Acquisition ends and the slots go while the bus is still installed; the bus is removed last.
    oqtx::Acquisition::unload();
    oqtx::LibraryState::instance().clear();
    oqtx::platform::installBus(nullptr);
}

QString detailText()
{
    const std::u16string text = oqtx::DetailText::get();
    return QString::fromUtf16(text.data(), int(text.size()));
}

QString hexCode(int code)
{
    return QStringLiteral("0x%1").arg(unsigned(code), 8, 16, QLatin1Char('0'));
}
