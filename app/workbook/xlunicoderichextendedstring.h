#pragma once

#include <cstdint>
#include <string>

namespace BiffXl {

// String with a 16-bit character count (formats, style names, shared
// strings): count, flag byte (bit 0: 16-bit characters, bit 2: phonetic
// block, bit 3: rich-text runs), optional run count and phonetic size, the
// characters, then runs and phonetic data. 8-bit characters are Latin-1;
// runs and phonetic data are skipped when read and never written.
class XLUnicodeRichExtendedString
{
public:
    static constexpr uint32_t maxCharacters = 32767;

    XLUnicodeRichExtendedString() = default;
    // 8-bit (Latin-1) text; longer texts are cut to 32767 characters.
    XLUnicodeRichExtendedString &operator=(const std::string &latin1);
    XLUnicodeRichExtendedString &operator=(const std::u16string &text);

    uint32_t read(const uint8_t *p, uint32_t available);
    // Appends count characters of a piece that starts with a flag byte.
    uint32_t readContinued(const uint8_t *piece, uint32_t available, uint32_t count);
    // Appends characters of the given width to the text; 16-bit characters
    // that are not all Latin-1 turn an 8-bit string into a 16-bit one.
    void appendCharacters(const uint8_t *p, uint32_t count, bool sixteenBit);
    uint32_t write(uint8_t *out);
    uint32_t dataSize() const;
    uint32_t recordSize() const { return dataSize(); }
    uint32_t characterBytes() const;
    uint32_t characterCount() const;
    bool isWide() const { return flags_ != 0xFF && (flags_ & 1) != 0; }
    // Size of the count and flag bytes and of the optional run and phonetic fields.
    uint32_t headerSize() const;

    std::u16string wide_;
    std::string narrow_;
    uint8_t flags_ = 0xFF;
    uint16_t runCount_ = 0;
    uint32_t phoneticSize_ = 0;
};

} // namespace BiffXl
