#include "enginemetatypes.h"

#include "rawdlldata.h"
#include "tadata.h"

#include <QMetaType>

void registerEngineMetaTypes()
{
    qRegisterMetaType<RawDllData>("RawDllData");
    qRegisterMetaType<TRawData>("TRawData");
    qRegisterMetaType<TADData>("TADData");
}
