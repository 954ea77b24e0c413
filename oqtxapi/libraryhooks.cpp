#include "acquisition.h"
#include "librarystate.h"
#include "loadhooks.h"

#include <mutex>

namespace oqtx::platform {

void processAttach()
{
    LibraryState::instance().clear();
}

void processDetach()
{
    std::lock_guard<std::recursive_mutex> lock(LibraryState::instance().callLock);
    Acquisition::unload();
}

} // namespace oqtx::platform
