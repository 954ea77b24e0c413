#pragma once

#include <string>

namespace oqtx {

// The library-wide text of the most recently recorded error: 299 characters
// at most. It belongs to the exported call that reports the error, in the
// caller's thread: an acquisition thread's failures reach the caller through
// its slot, and the call that tells of them records its own text. Every
// access takes its lock all the same.
class DetailText
{
public:
    static constexpr std::size_t kCapacity = 300;

    // While one lives, the texts its thread records stay out of the
    // library-wide text. Held by each acquisition thread.
    class ThreadScope
    {
    public:
        ThreadScope();
        ~ThreadScope();
        ThreadScope(const ThreadScope &) = delete;
        ThreadScope &operator=(const ThreadScope &) = delete;
    };

    static void set(const std::u16string &text);
    static std::u16string get();
    // At unload, once no thread is left to write it.
    static void destroy();
};

} // namespace oqtx
