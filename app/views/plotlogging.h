#pragma once

#include "viewsupport.h"

#include <QLoggingCategory>

// The plot's per-row line of a file load; off by default. Its other
// messages go to the views' own category.
Q_DECLARE_LOGGING_CATEGORY(lcPlotRows)
