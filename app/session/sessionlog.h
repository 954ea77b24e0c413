#pragma once

#include <QLoggingCategory>

// The device session's output: "orvex.session"; its debug lines are off
// unless QT_LOGGING_RULES turns them on ("orvex.session.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcSession)
