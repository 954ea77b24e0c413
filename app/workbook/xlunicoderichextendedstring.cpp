/*
 * Holds a text as either 8-bit or 16-bit characters and converts it to and from its record form.
 * Assignment replaces the text and drops formatting runs and phonetic data. Reading takes the
 * counts first, then passes the characters through readContinued() to appendCharacters(), which
 * widens the stored text when needed. Writing puts out the characters alone, without runs or
 * phonetic data.
 */
#include "xlunicoderichextendedstring.h"

#include "bytes.h"
#include "textcodec.h"

#include <algorithm>

namespace BiffXl {

XLUnicodeRichExtendedString &XLUnicodeRichExtendedString::operator=(const std::string &latin1)
{
    flags_ = 0;
    runCount_ = 0;
    phoneticSize_ = 0;
    wide_.clear();
    narrow_ = latin1.substr(0, maxCharacters);
    return *this;
}

XLUnicodeRichExtendedString &XLUnicodeRichExtendedString::operator=(const std::u16string &text)
{
    flags_ = 1;
    runCount_ = 0;
    phoneticSize_ = 0;
    narrow_.clear();
    wide_ = text.substr(0, maxCharacters);
    return *this;
}

// Character count and flags take 3 bytes; with both optional counts present the header is 3 + 2 +
// 4 = 9.
uint32_t XLUnicodeRichExtendedString::headerSize() const
{
    return 3 + ((flags_ & 0x08) ? 2 : 0) + ((flags_ & 0x04) ? 4 : 0);
}

uint32_t XLUnicodeRichExtendedString::read(const uint8_t *p, uint32_t available)
{
    wide_.clear();
    narrow_.clear();
    runCount_ = 0;
    phoneticSize_ = 0;
    if (available < 3) {
        flags_ = 0;
        return available;
    }
    const int16_t count = int16_t(getU16(p));
    flags_ = p[2];
    uint32_t header = 3;
    if ((flags_ & 0x08) && available >= header + 2) {
        runCount_ = getU16(p + header);
        header += 2;
    }
    if ((flags_ & 0x04) && available >= header + 4) {
        phoneticSize_ = getU32(p + header);
        header += 4;
    }
    if (count <= 0)
        return 3;
    // The piece starts at the flags byte, which readContinued() expects in front; the 2 added are
    // the character count.
    return 2 + readContinued(p + 2, available - 2, uint32_t(count));
}

uint32_t XLUnicodeRichExtendedString::readContinued(const uint8_t *piece, uint32_t available, uint32_t count)
{
    if (count == 0 || available == 0)
        return 0;
    if (flags_ == 0xFF)
        flags_ = piece[0];
    const bool sixteen = (piece[0] & 1) != 0;
    const uint32_t header = 1 + (runCount_ ? 2 : 0) + (phoneticSize_ ? 4 : 0);
    if (available < header)
        return available;
    const uint32_t width = sixteen ? 2 : 1;
    // Only whole characters are taken: 7 bytes left at width 2 give 3.
    const uint32_t n = std::min(count, (available - header) / width);
    appendCharacters(piece + header, n, sixteen);
    // Summed in 64 bits because a large phoneticSize_ could overflow 32, then capped at the bytes
    // available. Five wide characters with two runs consume 3 + 10 + 8 = 21.
    const uint64_t consumed = uint64_t(header) + uint64_t(n) * width + 4ull * runCount_ + phoneticSize_;
    return uint32_t(std::min<uint64_t>(consumed, available));
}

void XLUnicodeRichExtendedString::appendCharacters(const uint8_t *p, uint32_t count, bool sixteenBit)
{
    // 0xFF marks flags not yet set, so the first characters decide the width.
    if (flags_ == 0xFF)
        flags_ = sixteenBit ? 1 : 0;
    if (!sixteenBit) {
        if (isWide()) {
            for (uint32_t i = 0; i < count; ++i)
                wide_ += char16_t(p[i]);
        } else {
            narrow_.append(reinterpret_cast<const char *>(p), count);
        }
        return;
    }
    std::u16string chars;
    chars.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        chars += char16_t(getU16(p + 2 * i));
    // Wide input stays narrow while it fits Latin-1. Otherwise the stored text is converted too:
    // "ab" followed by U+20AC becomes three wide characters.
    if (isWide()) {
        wide_ += chars;
    } else if (fitsLatin1(chars)) {
        narrow_ += utf16ToLatin1(chars);
    } else {
        wide_ = latin1ToUtf16(narrow_) + chars;
        narrow_.clear();
        flags_ |= 1;
    }
}

// Assignment cuts the text but appending does not, so the limit is applied again here.
uint32_t XLUnicodeRichExtendedString::characterCount() const
{
    return uint32_t(std::min<size_t>(isWide() ? wide_.size() : narrow_.size(), maxCharacters));
}

uint32_t XLUnicodeRichExtendedString::characterBytes() const { return characterCount() * (isWide() ? 2 : 1); }

uint32_t XLUnicodeRichExtendedString::write(uint8_t *out)
{
    flags_ = isWide() ? 1 : 0;
    const uint32_t n = characterCount();
    putU16(out, uint16_t(n));
    out[2] = flags_;
    for (uint32_t i = 0; i < n; ++i) {
        if (flags_)
            putU16(out + 3 + 2 * i, wide_[i]);
        else
            out[3 + i] = uint8_t(narrow_[i]);
    }
    return 3 + characterBytes();
}

uint32_t XLUnicodeRichExtendedString::dataSize() const
{
    uint32_t size = characterBytes() + 3;
    if (runCount_)
        size += 2 + 4 * uint32_t(runCount_);
    if (phoneticSize_)
        size += 4 + std::min<uint32_t>(phoneticSize_, 0xFFFF);
    return size;
}

} // namespace BiffXl
