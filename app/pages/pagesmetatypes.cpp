/*
 * Registers three settings records with Qt by name, which has to happen before a queued signal
 * carries one.
 */
#include "pagesmetatypes.h"

#include "malarmsettingsstruct.h"
#include "mdatasettingsstruct.h"
#include "mplotconfigstruct.h"

void registerPagesMetaTypes()
{
    qRegisterMetaType<MDataSettingsStruct>("MDataSettingsStruct");
    qRegisterMetaType<MPlotConfigStruct>("MPlotConfigStruct");
    qRegisterMetaType<MAlarmSettingsStruct>("MAlarmSettingsStruct");
}
