/*
 * Registers the meta types of the engine, the pages and the views, and the window's own
 * MAdminHandle::AdminStates.
 */
#include "windowmetatypes.h"

#include "enginemetatypes.h"
#include "madminhandle.h"
#include "pagesmetatypes.h"
#include "viewsmetatypes.h"

void registerWindowMetaTypes()
{
    registerEngineMetaTypes();
    qRegisterMetaType<MAdminHandle::AdminStates>("MAdminHandle::AdminStates");
    registerPagesMetaTypes();
    registerViewsMetaTypes();
}
