/*
 * Defines the logging category under which the shell's messages are filtered.
 */
#include "shelllog.h"

Q_LOGGING_CATEGORY(lcShell, "orvex.shell")
