#pragma once

#include "inirecord.h"

// Address and port of the networked device ("network.ini").
struct MNetworkConfigStruct : IniRecord::Base<MNetworkConfigStruct>
{
    // The built-in device address and port, fixed when the program is built.
    static QString defaultAddress();
    static qint32 defaultPort();

    qint32 Port = defaultPort();
    QString IP = defaultAddress();
    bool UseDefaultConfig = true;

    // Where the device is reached: the built-in address and port when
    // UseDefaultConfig is set, else IP and Port.
    QString host() const { return UseDefaultConfig ? defaultAddress() : IP; }
    qint32 port() const { return UseDefaultConfig ? defaultPort() : Port; }

    static const char *iniGroup() { return "Network"; }
    template <class Self, class Visit>
    static void forEachField(Self &self, Visit &&visit)
    {
        visit("Port", self.Port, IniRecord::as<qint32>);
        visit("IP", self.IP, IniRecord::as<QString>);
        visit("UseDefaultConfig", self.UseDefaultConfig, IniRecord::as<bool>);
    }
};
