#pragma once

#include "cdata.h"
#include "cdevices.h"
#include "cdevicesession.h"
#include "faketcpdevice.h"
#include "mdatasettingsgui.h"
#include "msettingsgui.h"
#include "testworkdir.h"

// The device session behind the settings pages, wired to them as the main
// window wires it: it puts their data settings in force and is the one that
// stores them; the pages show what it puts in force.
namespace PageSession {

inline void connect(MSettingsGui &page, CDeviceSession &session)
{
    QObject::connect(&page, &MSettingsGui::sendStopData, session.registry(), &CDevices::setHaltDataNetwork,
                     Qt::DirectConnection);
    QObject::connect(&page, &MSettingsGui::sendDataSettings, &session, &CDeviceSession::setDataSettings,
                     Qt::DirectConnection);
    QObject::connect(&session, &CDeviceSession::dataSettingsChanged, &page, &MSettingsGui::showDataSettings);
}

inline void connect(MDataSettingsGui &page, CDeviceSession &session)
{
    QObject::connect(&page, &MDataSettingsGui::sendConfig, &session, &CDeviceSession::setDataSettings,
                     Qt::DirectConnection);
    QObject::connect(&session, &CDeviceSession::dataSettingsChanged, &page, &MDataSettingsGui::showDataSettings);
}

} // namespace PageSession

// A session with the fake networked device listed, as after start-up.
struct NetworkSession
{
    NetworkSession()
    {
        dir.writeNetworkIni(device.port());
        session.listDevices();
    }

    TestWorkDir dir;
    FakeTcpDeviceThread device;
    CData data{nullptr};
    CDeviceSession session{&data, true};
};
