#include "librarystate.h"

#include <mutex>

namespace oqtx {

namespace {
// Not a static object: its destructor would run at process exit while a
// thread let go at unload may still look at it.
LibraryState *g_state = nullptr;
std::once_flag g_made;
} // namespace

LibraryState &LibraryState::instance()
{
    std::call_once(g_made, [] { g_state = new LibraryState; });
    return *g_state;
}

void LibraryState::destroy()
{
    delete g_state;
    g_state = nullptr;
}

AcquisitionSlot *LibraryState::find(int serialNumber) const
{
    for (const SlotPointer &slot : slotTable)
        if (slot && slot->serialNumber == serialNumber)
            return slot.get();
    return nullptr;
}

void LibraryState::clear()
{
    acquiring = false;
    for (SlotPointer &slot : slotTable)
        slot.reset();
}

} // namespace oqtx
