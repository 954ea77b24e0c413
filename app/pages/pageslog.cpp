/*
 * Defines the logging category that the pages' debug output goes to.
 */
#include "pageslog.h"

Q_LOGGING_CATEGORY(lcPages, "orvex.pages")
