#pragma once

#include "simscenario.h"
#include "usbbackend.h"

#include <memory>
#include <vector>

class SimSensorDevice;

// The simulated sensor devices of one scenario file, behind the same seam as
// real hardware. The devices keep their state (clock, ROM) for as long as
// the backend lives, across device lists.
class SimBackend : public UsbBackend
{
public:
    explicit SimBackend(const QString &scenarioPath);
    ~SimBackend() override;

    bool listDevices(const QString &guidText, std::vector<std::shared_ptr<UsbDevice>> &devices) override;

private:
    quint64 m_serial = 0; // names the devices of this backend apart from earlier ones
    bool m_loaded = false;
    SimScenario m_scenario;
    std::vector<std::shared_ptr<SimSensorDevice>> m_devices;
};
