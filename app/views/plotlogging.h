#pragma once

#include <QLoggingCategory>

// The plot's messages; its per-row line of a file load has a category of
// its own, off by default.
Q_DECLARE_LOGGING_CATEGORY(lcPlot)
Q_DECLARE_LOGGING_CATEGORY(lcPlotRows)
