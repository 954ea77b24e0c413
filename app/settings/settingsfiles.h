#pragma once

#include <QString>

// The settings files, opened by bare name in the working folder.
namespace SettingsFiles {
inline QString plot() { return QStringLiteral("plot.ini"); }
inline QString data() { return QStringLiteral("dataConfig.ini"); }
inline QString alarm() { return QStringLiteral("alarm.ini"); }
inline QString network() { return QStringLiteral("network.ini"); }
} // namespace SettingsFiles
