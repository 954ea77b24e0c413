/*
 * Defines both logging categories, the second with its threshold at info.
 */
#include "enginelog.h"

Q_LOGGING_CATEGORY(lcEngine, "orvex.engine")
Q_LOGGING_CATEGORY(lcSamples, "orvex.engine.samples", QtInfoMsg)
