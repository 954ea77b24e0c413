/*
 * Has the dynamic loader run the library's attach and detach hooks.
 */
#include "loadhooks.h"

namespace {
__attribute__((constructor)) void onLibraryLoad()
{
    oqtx::platform::processAttach();
}

__attribute__((destructor)) void onLibraryUnload()
{
    oqtx::platform::processDetach();
}
} // namespace
