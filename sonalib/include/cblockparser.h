#pragma once

#include "csensorparahandler.h"
#include "sonalib_global.h"
#include "tsensorpara.h"

#include <QList>

// The library's reader of "dunevolib.xml". Its records go to one list for the
// whole library, which only grows while the library is loaded.
class SONALIB_EXPORT CBlockParser : public CSensorParaHandler
{
public:
    CBlockParser() = default;

    // Writes the library-wide list to "volralib2.xml" in the working folder;
    // true only when the file was really written.
    bool saveConfig();

    // The library-wide list; its records live until the library is unloaded.
    static QList<TSensorPara *> &sensorList();

protected:
    QList<TSensorPara *> *targetList() override;
};
