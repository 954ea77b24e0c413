/*
 * Turns two build-time macros into the default address and port.
 */
#include "mnetworkconfigstruct.h"

QString MNetworkConfigStruct::defaultAddress()
{
    return QStringLiteral(ORVEX_DEFAULT_DEVICE_ADDRESS);
}

qint32 MNetworkConfigStruct::defaultPort()
{
    return ORVEX_DEFAULT_DEVICE_PORT;
}
