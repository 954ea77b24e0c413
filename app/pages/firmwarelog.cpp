/*
 * Defines the logging category its header declares; messages are filtered under this name.
 */
#include "firmwarelog.h"

Q_LOGGING_CATEGORY(lcFirmware, "orvex.pages.firmware")
