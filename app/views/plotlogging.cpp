#include "plotlogging.h"

Q_LOGGING_CATEGORY(lcPlot, "orvex.views.plot")
Q_LOGGING_CATEGORY(lcPlotRows, "orvex.views.plot.rows", QtInfoMsg)
