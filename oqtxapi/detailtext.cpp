#include "detailtext.h"

#include <mutex>

namespace oqtx {

namespace {
struct Storage
{
    std::mutex mutex;
    std::u16string text;
};

// Never destroyed: acquisition threads may still write while the process ends.
Storage &storage()
{
    static Storage *held = new Storage;
    return *held;
}
} // namespace

void DetailText::set(const std::u16string &text)
{
    Storage &s = storage();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.text.assign(text, 0, kCapacity - 1);
}

std::u16string DetailText::get()
{
    Storage &s = storage();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.text;
}

} // namespace oqtx
