#include "librarystate.h"

namespace oqtx {

LibraryState &LibraryState::instance()
{
    // Never destroyed: a thread let go at unload may still look at it.
    static LibraryState *state = new LibraryState;
    return *state;
}

AcquisitionSlot *LibraryState::find(int serialNumber) const
{
    for (const SlotPointer &slot : slots)
        if (slot && slot->serialNumber == serialNumber)
            return slot.get();
    return nullptr;
}

void LibraryState::clear()
{
    acquiring = false;
    for (SlotPointer &slot : slots)
        slot.reset();
}

} // namespace oqtx
