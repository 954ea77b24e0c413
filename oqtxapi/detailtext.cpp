/*
 * Keeps one error text for the whole process behind a mutex, created on first use; a per-thread
 * flag makes set ignore texts from acquisition threads.
 */
#include "detailtext.h"

#include <mutex>

namespace oqtx {

namespace {
struct Storage
{
    std::mutex mutex;
    std::u16string text;
};

// Not a static object: acquisition threads may still write while the
// process ends.
Storage *g_storage = nullptr;
std::once_flag g_made;

Storage &storage()
{
    std::call_once(g_made, [] { g_storage = new Storage; });
    return *g_storage;
}

thread_local bool t_acquisitionThread = false;
} // namespace

// Scopes must not be nested in a thread: the inner one's end would clear the flag for the outer.
DetailText::ThreadScope::ThreadScope()
{
    t_acquisitionThread = true;
}

DetailText::ThreadScope::~ThreadScope()
{
    t_acquisitionThread = false;
}

void DetailText::set(const std::u16string &text)
{
    if (t_acquisitionThread)
        return;
    Storage &s = storage();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Longer texts are cut to 299 characters.
    s.text.assign(text, 0, kCapacity - 1);
}

std::u16string DetailText::get()
{
    Storage &s = storage();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.text;
}

// The once flag is not rearmed, so neither set nor get may be called afterwards.
void DetailText::destroy()
{
    delete g_storage;
    g_storage = nullptr;
}

} // namespace oqtx
