#pragma once

#include <QtGlobal>

// Everything the library offers is marked with SONALIB_EXPORT; the library
// builds with hidden visibility, so its private USB layer stays inside.
#if defined(SONALIB_LIBRARY)
#define SONALIB_EXPORT Q_DECL_EXPORT
#else
#define SONALIB_EXPORT Q_DECL_IMPORT
#endif
