/*
 * Defines the session's log category, passing messages from info level up.
 */
#include "sessionlog.h"

Q_LOGGING_CATEGORY(lcSession, "orvex.session", QtInfoMsg)
