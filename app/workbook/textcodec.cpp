/*
 * Converts text between UTF-8, Latin-1 and UTF-16 one character at a time, without ever failing.
 * The UTF-8 inputs all go through nextCodePoint, so they agree on how broken bytes are read, and
 * the UTF-8 outputs go through appendUtf8. What the target cannot hold is replaced, so a
 * conversion there and back may not give the same text.
 */
#include "textcodec.h"

namespace BiffXl {

namespace {

// Decodes one code point at i and advances i; an invalid sequence yields
// its first byte as a Latin-1 character.
char32_t nextCodePoint(const std::string &s, size_t &i)
{
    // Plain char may be signed, and a byte such as 0xE9 would then compare as a negative number.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        // A continuation byte without a lead, or a byte from 0xF8 up, stands for itself.
        ++i;
        return b0;
    }
    // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC. A missing or
    // wrong byte gives up only the lead byte, and decoding goes on with the one after it.
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return b0;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Refuses overlong forms, surrogates and values beyond Unicode. C0 80 would decode to 0, below
    // the minimum 0x80, and so yields the characters 0xC0 and 0x80.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return b0;
    }
    i += size_t(extra) + 1;
    return cp;
}

void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

bool isLatin1(const std::string &utf8)
{
    for (size_t i = 0; i < utf8.size();) {
        if (nextCodePoint(utf8, i) > 0xFF)
            return false;
    }
    return true;
}

// Loses nothing when isLatin1 is true for the text; otherwise each character above 0xFF becomes
// one question mark.
std::string utf8ToLatin1(const std::string &utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = nextCodePoint(utf8, i);
        out += cp <= 0xFF ? char(cp) : '?';
    }
    return out;
}

std::string latin1ToUtf8(const std::string &latin1)
{
    std::string out;
    out.reserve(latin1.size());
    for (unsigned char c : latin1)
        appendUtf8(out, c);
    return out;
}

std::u16string utf8ToUtf16(const std::string &utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = nextCodePoint(utf8, i);
        // Characters beyond 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
        // giving 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

std::string utf16ToUtf8(const std::u16string &utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        // Joins a pair only when the low half really follows; the extra step of i then skips that
        // half. A lone half becomes U+FFFD, since UTF-8 has no form for it.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00
            && utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        appendUtf8(out, cp);
    }
    return out;
}

std::u16string latin1ToUtf16(const std::string &latin1)
{
    std::u16string out;
    out.reserve(latin1.size());
    for (unsigned char c : latin1)
        out += char16_t(c);
    return out;
}

bool fitsLatin1(const std::u16string &utf16)
{
    for (char16_t c : utf16) {
        if (c > 0xFF)
            return false;
    }
    return true;
}

// Works on 16-bit units, so a surrogate pair becomes two question marks where utf8ToLatin1 gives
// one.
std::string utf16ToLatin1(const std::u16string &utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (char16_t c : utf16)
        out += c <= 0xFF ? char(c) : '?';
    return out;
}

} // namespace BiffXl
