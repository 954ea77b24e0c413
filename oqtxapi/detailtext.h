#pragma once

#include <string>

namespace oqtx {

// The library-wide text of the most recently recorded error: 299 characters
// at most. Written by the caller's thread and the acquisition threads alike,
// so every access takes its lock.
class DetailText
{
public:
    static constexpr std::size_t kCapacity = 300;

    static void set(const std::u16string &text);
    static std::u16string get();
    // At unload, once no thread is left to write it.
    static void destroy();
};

} // namespace oqtx
