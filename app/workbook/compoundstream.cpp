/*
 * Reads a stream's bytes from whichever store holds them, data or pieces, and compares stream
 * names after folding case through upper().
 */
#include "compoundstream.h"

#include <algorithm>
#include <cstring>

namespace BiffXl {

namespace {
char16_t upper(char16_t c)
{
    // Folds ASCII and Latin-1 letters, so 0xE9 becomes 0xC9. 0xF7 is the division sign, not a
    // letter, and stays.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return char16_t(c - 0x20);
    return c;
}
} // namespace

void CompoundStream::copyTo(uint8_t *out, uint64_t count) const
{
    if (!isPieced()) {
        const size_t n = size_t(std::min<uint64_t>(count, data.size()));
        if (n > 0)
            std::memcpy(out, data.data(), n);
        return;
    }
    for (const Piece &piece : pieces) {
        const size_t n = size_t(std::min<uint64_t>(count, piece->size()));
        if (n == 0)
            break;
        std::memcpy(out, piece->data(), n);
        out += n;
        count -= n;
    }
}

void CompoundStream::flatten()
{
    if (!isPieced())
        return;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // Must run before pieces is cleared, since copyTo() picks its source by isPieced().
    copyTo(bytes.data(), size);
    pieces.clear();
    data = std::move(bytes);
}

bool sameStreamName(const std::u16string &a, const std::u16string &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i]))
            return false;
    }
    return true;
}

int compareStreamNames(const std::u16string &a, const std::u16string &b)
{
    // Length decides before any character does: "Z" sorts before "AA". Equal lengths go on to the
    // first differing folded character.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        const char16_t x = upper(a[i]);
        const char16_t y = upper(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace BiffXl
