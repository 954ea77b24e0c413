#pragma once

#include "acquisitionslot.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>

namespace oqtx {

// What the library keeps between calls: the acquiring flag and the table of
// slots. The detail text lives in DetailText.
class LibraryState
{
public:
    static constexpr std::size_t kSlots = 10;

    static LibraryState &instance();
    // Frees the state when the library leaves the process and no thread is
    // left that could still look at it; nothing may call in afterwards.
    static void destroy();

    // Serialises the exported functions, so that callers on several threads
    // cannot tear the slot table.
    std::recursive_mutex callLock;
    std::atomic<bool> acquiring{false};
    std::array<SlotPointer, kSlots> slotTable;

    // The first slot of the serial number, or null.
    AcquisitionSlot *find(int serialNumber) const;
    void clear();
};

} // namespace oqtx
