/*
 * Holds a short string in either a narrow or a wide buffer, and converts it to and from its stream
 * form of a count byte, a flag byte and the characters. flags_ selects the buffer in use, so each
 * assignment sets it and empties the other one.
 */
#include "shortxlunicodestring.h"

#include "bytes.h"

#include <algorithm>

namespace BiffXl {

ShortXLUnicodeString &ShortXLUnicodeString::operator=(const std::string &latin1)
{
    flags_ = 0;
    wide_.clear();
    narrow_ = latin1.substr(0, maxCharacters);
    return *this;
}

ShortXLUnicodeString &ShortXLUnicodeString::operator=(const std::u16string &text)
{
    flags_ = 1;
    narrow_.clear();
    wide_ = text.substr(0, maxCharacters);
    return *this;
}

void ShortXLUnicodeString::clear()
{
    // Leaves flags_ alone; read sets it afterwards on each path.
    narrow_.clear();
    wide_.clear();
}

uint32_t ShortXLUnicodeString::read(const uint8_t *p, uint32_t available)
{
    clear();
    if (available < 2) {
        flags_ = 0;
        return available;
    }
    const uint32_t count = p[0];
    flags_ = p[1];
    if (isWide()) {
        // Only whole characters that are present are taken: a count of 10 with 7 bytes available
        // gives 2 characters and returns 6.
        const uint32_t n = std::min(count, (available - 2) / 2);
        for (uint32_t i = 0; i < n; ++i)
            wide_ += char16_t(getU16(p + 2 + 2 * i));
        return 2 + 2 * n;
    }
    const uint32_t n = std::min(count, available - 2);
    narrow_.assign(reinterpret_cast<const char *>(p + 2), n);
    return 2 + n;
}

uint32_t ShortXLUnicodeString::write(uint8_t *out) const
{
    const uint32_t n = characterCount();
    out[0] = uint8_t(n);
    out[1] = flags_;
    for (uint32_t i = 0; i < n; ++i) {
        if (isWide())
            putU16(out + 2 + 2 * i, wide_[i]);
        else
            out[2 + i] = uint8_t(narrow_[i]);
    }
    return dataSize();
}

uint32_t ShortXLUnicodeString::characterCount() const
{
    // Limited here too, so write and dataSize agree: 5 wide characters take 12 bytes.
    return uint32_t(std::min(isWide() ? wide_.size() : narrow_.size(), maxCharacters));
}

uint32_t ShortXLUnicodeString::dataSize() const { return 2 + characterCount() * (isWide() ? 2 : 1); }

} // namespace BiffXl
