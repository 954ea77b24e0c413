#include "enginemetatypes.h"

#include "rawdlldata.h"

#include <QMetaType>

void registerEngineMetaTypes()
{
    qRegisterMetaType<RawDllData>("RawDllData");
    qRegisterMetaType<TRawData>("TRawData");
}
