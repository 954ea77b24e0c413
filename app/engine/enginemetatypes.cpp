/*
 * Registers four record types under their names, which queued signals need to carry them as
 * arguments.
 */
#include "enginemetatypes.h"

#include "rawdlldata.h"
#include "tadata.h"

#include <QMetaType>

void registerEngineMetaTypes()
{
    qRegisterMetaType<RawDllData>("RawDllData");
    qRegisterMetaType<RawDllDataBatch>("RawDllDataBatch");
    qRegisterMetaType<TRawData>("TRawData");
    qRegisterMetaType<TADData>("TADData");
}
