/*
 * Lays out the shared strings over a record and its CONTINUE pieces, and reads them back. dataSize
 * does the planning: it decides where each piece starts and records the cuts in continueIndices_.
 * write follows that plan, placing characters up to each cut and a flag byte after it, then lets
 * the base class add the headers. The two must therefore agree on every byte. read works on the
 * joined data and uses the piece starts to find the repeated flag bytes.
 */
#include "workbook.h"

#include "bytes.h"

#include <algorithm>

namespace BiffXl {

Workbook::SharedStringTable::SharedStringTable()
{
    code_ = code;
    dataSize();
    recordSize();
}

uint32_t Workbook::SharedStringTable::dataSize()
{
    // The plan is rebuilt from nothing, so repeated calls do not pile up cuts.
    continueIndices_.clear();
    uint32_t size = 8;
    // limit is the offset in the joined data where the current piece has to end.
    uint32_t limit = maxPiece;
    // Cuts a string that starts at size and runs past cut; every further
    // piece repeats the flag byte.
    const auto cutString = [&](uint32_t cut, uint32_t len, bool wide) {
        continueIndices_.push_back(cut);
        // A full wide piece is a flag byte plus 4111 characters, 8223 bytes, so that no character
        // is split. A narrow one uses all 8224.
        const uint32_t piece = wide ? maxPiece - 1 : maxPiece;
        // Bytes of the string beyond the cut. A narrow string of 10003 bytes starting at 8 and cut
        // at 8224 leaves 1787; with the repeated flag byte the data then ends at 10012.
        const uint32_t remaining = size + len - cut;
        const uint32_t full = remaining / (piece - 1);
        for (uint32_t k = 1; k <= full; ++k)
            continueIndices_.push_back(cut + k * piece);
        const uint32_t start = cut + full * piece;
        const uint32_t left = remaining - full * (piece - 1);
        if (left == 0) {
            // The string ends exactly where a piece ends: a piece holding only
            // a flag byte would be read as the next string's count, so the
            // next string opens a new piece with its own count instead.
            continueIndices_.pop_back();
            size = start;
            // With size equal to limit there is no room left, so the next string, if there is one,
            // opens a new piece.
            limit = start;
            return;
        }
        size = start + 1 + left;
        limit = start + maxPiece;
    };
    for (const XLUnicodeRichExtendedString &s : strings_) {
        const bool wide = s.isWide();
        // Two bytes of character count, one flag byte, then the characters.
        const uint32_t len = 3 + s.characterBytes();
        if (size + len <= limit) {
            size += len;
            continue;
        }
        const uint32_t room = limit - size;
        // A string is split in the current piece only if at least 12 bytes are left, so its 3-byte
        // header is never cut.
        if (room >= 12) {
            // With an even room, an odd number of bytes remains after the header. Cutting one byte
            // earlier keeps wide characters whole: a room of 20 holds the header and 8 characters,
            // and one byte stays unused.
            cutString(wide && room % 2 == 0 ? limit - 1 : limit, len, wide);
            continue;
        }
        continueIndices_.push_back(size);
        limit = size + maxPiece;
        if (size + len >= limit) {
            cutString(wide ? size + maxPiece - 1 : size + maxPiece, len, wide);
            continue;
        }
        size += len;
    }
    dataSize_ = size;
    return size;
}

uint32_t Workbook::SharedStringTable::recordSize()
{
    const uint32_t size = dataSize();
    recordSize_ = size + 4 * uint32_t(continueIndices_.size() + 1);
    return recordSize_;
}

uint32_t Workbook::SharedStringTable::write(uint8_t *out)
{
    // prepareData calls dataSize, so the cuts are up to date before they are used below.
    uint8_t *d = prepareData();
    putU32(d, total_);
    putU32(d + 4, unique_);
    const std::vector<uint32_t> &cuts = continueIndices_;
    size_t next = 0;
    uint32_t w = 8;
    for (XLUnicodeRichExtendedString &s : strings_) {
        // Skips cuts at or before this string's start, leaving next at the first cut that can fall
        // inside it.
        while (next < cuts.size() && cuts[next] <= w)
            ++next;
        const bool wide = s.isWide();
        putU16(d + w, uint16_t(s.characterCount()));
        d[w + 2] = wide ? 1 : 0;
        w += 3;
        // Characters in stream form, then placed piece by piece.
        const uint32_t n = s.characterCount();
        const uint32_t bytes = s.characterBytes();
        std::vector<uint8_t> chars(bytes);
        for (uint32_t i = 0; i < n; ++i) {
            if (wide)
                putU16(chars.data() + 2 * i, s.wide_[i]);
            else
                chars[i] = uint8_t(s.narrow_[i]);
        }
        uint32_t done = 0;
        while (done < bytes) {
            const uint32_t end = next < cuts.size() ? cuts[next] : dataSize_;
            const uint32_t chunk = std::min(bytes - done, end - w);
            std::copy(chars.begin() + done, chars.begin() + done + chunk, d + w);
            w += chunk;
            done += chunk;
            if (done < bytes) {
                // The flag byte that dataSize counted at the start of each continued piece.
                d[w++] = wide ? 1 : 0;
                ++next;
            }
        }
    }
    return Record::write(out);
}

uint32_t Workbook::SharedStringTable::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    total_ = field32(0);
    unique_ = field32(4);
    strings_.clear();
    const uint32_t size = uint32_t(data_.size());
    const std::vector<uint32_t> &starts = continueIndices_;
    // The starts are in ascending order, as the base read appends them, which the binary searches
    // rely on.
    const auto isPieceStart = [&](uint32_t at) { return std::binary_search(starts.begin(), starts.end(), at); };
    const auto nextPieceStart = [&](uint32_t after) {
        const auto it = std::upper_bound(starts.begin(), starts.end(), after);
        return it == starts.end() ? size : *it;
    };
    // Every string takes at least 3 bytes, which bounds the count.
    strings_.reserve(std::min<uint32_t>(unique_, size / 3));
    uint32_t pos = 8;
    for (uint32_t i = 0; i < unique_ && pos + 3 <= size; ++i) {
        XLUnicodeRichExtendedString s;
        const uint8_t *d = data_.data();
        const int16_t count = int16_t(getU16(d + pos));
        s.flags_ = d[pos + 2];
        uint32_t q = pos + 3;
        if ((s.flags_ & 0x08) && q + 2 <= size) {
            s.runCount_ = getU16(d + q);
            q += 2;
        }
        if ((s.flags_ & 0x04) && q + 4 <= size) {
            s.phoneticSize_ = getU32(d + q);
            q += 4;
        }
        uint32_t remaining = count > 0 ? uint32_t(count) : 0;
        bool sixteen = (s.flags_ & 1) != 0;
        while (remaining > 0 && q < size) {
            if (isPieceStart(q)) {
                // The flag byte is read anew at each piece, so a string may change between 8-bit
                // and 16-bit characters halfway.
                sixteen = (d[q] & 1) != 0;
                ++q;
            }
            const uint32_t limit = nextPieceStart(q);
            const uint32_t width = sixteen ? 2 : 1;
            const uint32_t take = std::min(remaining, (limit - q) / width);
            s.appendCharacters(d + q, take, sixteen);
            q += take * width;
            remaining -= take;
            // Steps over an odd byte left before the piece's end. It also ensures progress when no
            // whole character fits.
            if (take == 0 || (q < limit && remaining > 0))
                q = limit;
        }
        // Added up in 64 bits so that large sizes cannot wrap; clamping to size then ends the
        // loop.
        const uint64_t skip = 4ull * s.runCount_ + s.phoneticSize_;
        pos = uint32_t(std::min<uint64_t>(q + skip, size));
        // The formatting runs and phonetic data were skipped, so the string must not claim to have
        // them.
        s.runCount_ = 0;
        s.phoneticSize_ = 0;
        strings_.push_back(std::move(s));
    }
    return afterRead(consumed);
}

} // namespace BiffXl
