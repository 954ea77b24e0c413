#pragma once

#include <QLoggingCategory>

// Bridge detection, firmware containers and the flashing run.
Q_DECLARE_LOGGING_CATEGORY(lcFirmware)
