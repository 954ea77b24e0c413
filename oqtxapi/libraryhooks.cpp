#include "acquisition.h"
#include "commandchannel.h"
#include "detailtext.h"
#include "librarystate.h"
#include "loadhooks.h"
#include "thread.h"
#include "usbbus.h"

#include <mutex>

namespace oqtx::platform {

void processAttach()
{
    LibraryState::instance().clear();
}

void processDetach()
{
    {
        std::lock_guard<std::recursive_mutex> lock(LibraryState::instance().callLock);
        Acquisition::unload();
    }
    // A thread that outlived every bounded wait keeps what it uses.
    if (Thread::detachedRunning() > 0)
        return;
    LibraryState::destroy();
    CommandChannel::destroyLocks();
    DetailText::destroy();
    releaseBus();
}

} // namespace oqtx::platform
