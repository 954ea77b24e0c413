/*
 * Hands the set list to the library's writer in Program layout.
 */
#include "cblockparser1.h"

#include "sensorparawriter.h"

bool CBlockParser1::saveConfig(const QString &path) const
{
    return m_list && writeSensorParaFile(path, *m_list, SensorParaLayout::Program);
}
