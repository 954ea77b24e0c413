/*
 * Resolves each flashing tool to a full path, letting a configured path take precedence over the
 * search on PATH.
 */
#include "cflashtools.h"

#include "cconfigfile.h"

#include <QFileInfo>
#include <QStandardPaths>

QString CFlashTools::settingKey(Tool tool)
{
    return tool == Atmel ? QStringLiteral("BossacPath") : QStringLiteral("EspToolPath");
}

QString CFlashTools::command(Tool tool)
{
    return tool == Atmel ? QStringLiteral("bossac") : QStringLiteral("esptool");
}

QString CFlashTools::locate(Tool tool)
{
    const QString configured =
        CConfigFile().groupValue(QStringLiteral("Firmware"), settingKey(tool)).toString().trimmed();
    // A configured path is final: if it names no executable file the result is empty, and PATH is
    // not tried.
    if (!configured.isEmpty()) {
        const QFileInfo info(configured);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(command(tool));
}
