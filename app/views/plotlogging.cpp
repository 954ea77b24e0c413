/*
 * Defines the category with info as its lowest enabled level, so debug messages need a logging
 * rule to appear.
 */
#include "plotlogging.h"

Q_LOGGING_CATEGORY(lcPlotRows, "orvex.views.rows", QtInfoMsg)
