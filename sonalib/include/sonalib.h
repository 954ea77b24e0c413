#pragma once

// Public interface of the USB device library.
#include "cblockparser.h"
#include "csensorparahandler.h"
#include "sensorparawriter.h"
#include "sonalib_global.h"
#include "tsensorpara.h"
