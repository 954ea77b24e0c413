#include "cblockparser.h"

#include "sensorparawriter.h"

#include <QString>

namespace {

// Owns the records of every parse; frees them when the library is unloaded.
struct LibrarySensorList
{
    QList<TSensorPara *> records;
    ~LibrarySensorList() { qDeleteAll(records); }
};

} // namespace

QList<TSensorPara *> &CBlockParser::sensorList()
{
    static LibrarySensorList list;
    return list.records;
}

QList<TSensorPara *> *CBlockParser::targetList()
{
    return &sensorList();
}

bool CBlockParser::saveConfig()
{
    return writeSensorParaFile(QStringLiteral("volralib2.xml"), sensorList(), SensorParaLayout::Library);
}
