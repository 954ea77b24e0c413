#pragma once

#include <QString>

// Finds the outside flashing tools of the WiFi bridge: the path set in
// "ConfigFile.ini", group "Firmware", else the command on PATH. Nothing is
// carried with the program or copied anywhere.
class CFlashTools
{
public:
    enum Tool { Atmel, Esp };

    // Full path of an executable tool, or empty when there is none.
    static QString locate(Tool tool);
    // The setting's key and the command looked up on PATH.
    static QString settingKey(Tool tool);
    static QString command(Tool tool);
};
