#pragma once

#include <QLoggingCategory>

// The engine's debug output: "orvex.engine" for its events, and
// "orvex.engine.samples" for lines written per sample, off by default
// (QT_LOGGING_RULES="orvex.engine.samples.debug=true" turns them on).
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
Q_DECLARE_LOGGING_CATEGORY(lcSamples)
