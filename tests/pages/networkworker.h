#pragma once

#include "cdata.h"
#include "cdevices.h"
#include "cnetwork.h"
#include "cscan.h"
#include "faketcpdevice.h"
#include "testworkdir.h"

// A worker with the fake networked device found through the registry, as
// the main window sets it up; the pages' commands reach it in the GUI
// thread, as their direct connections do.
struct NetworkWorker
{
    NetworkWorker()
    {
        CDevices::clearList();
        dir.writeNetworkIni(device.port());
        root.network = &network;
        root.useNetwork = true;
        root.scanDevices();
    }
    ~NetworkWorker() { CDevices::clearList(); }

    TestWorkDir dir;
    FakeTcpDeviceThread device;
    CNetwork network;
    CDevices root;
    CData data{nullptr};
    CScan scan{nullptr, &data};
};
