/*
 * Makes MChannelStruct known to Qt by name, which queued connections need before they can carry
 * it.
 */
#include "viewsmetatypes.h"

#include "mchannelstruct.h"

void registerViewsMetaTypes()
{
    qRegisterMetaType<MChannelStruct>("MChannelStruct");
}
