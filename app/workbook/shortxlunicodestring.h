#pragma once

#include <cstdint>
#include <string>

namespace BiffXl {

// String with an 8-bit character count (font and sheet names): count, flag
// byte (bit 0: 16-bit characters), characters. 8-bit characters are Latin-1.
class ShortXLUnicodeString
{
public:
    static constexpr size_t maxCharacters = 255;

    ShortXLUnicodeString() = default;
    // 8-bit (Latin-1) text; longer texts are cut to 255 characters.
    ShortXLUnicodeString &operator=(const std::string &latin1);
    ShortXLUnicodeString &operator=(const std::u16string &text);
    void clear();

    uint32_t read(const uint8_t *p, uint32_t available);
    uint32_t write(uint8_t *out) const;
    uint32_t characterCount() const;
    uint32_t dataSize() const;
    uint32_t recordSize() const { return dataSize(); }
    bool isWide() const { return (flags_ & 1) != 0; }

    std::string narrow_;
    std::u16string wide_;
    uint8_t flags_ = 0;
};

} // namespace BiffXl
