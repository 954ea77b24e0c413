/*
 * Gives each cell text its index in the shared string table and adds the text on first use. The
 * two maps remember the indexes given out, so they and the table's strings and counts have to
 * change together; mark and cutBackTo rely on indexes growing in order of first use.
 */
#include "stringtablebuilder.h"

#include "textcodec.h"

namespace BiffXl {

namespace {

// The maps have no order by index, so every entry is looked at.
template <typename Map>
void eraseFrom(Map &map, uint32_t unique)
{
    for (auto it = map.begin(); it != map.end();) {
        if (it->second >= unique)
            it = map.erase(it);
        else
            ++it;
    }
}

} // namespace

uint32_t StringTableBuilder::indexOf(const std::string &utf8)
{
    // Counts uses, not strings: "a", "b", "a" gives total 3, unique 2 and the indexes 0, 1, 0.
    ++sst_.total_;
    const auto found = narrow_.find(utf8);
    if (found != narrow_.end())
        return found->second;
    XLUnicodeRichExtendedString s;
    // Latin-1 texts as 8-bit strings, all others as 16-bit ones.
    if (isLatin1(utf8))
        s = utf8ToLatin1(utf8);
    else
        s = utf8ToUtf16(utf8);
    return narrow_[utf8] = append(std::move(s));
}

uint32_t StringTableBuilder::indexOf(const std::u16string &text)
{
    ++sst_.total_;
    const auto found = wide_.find(text);
    if (found != wide_.end())
        return found->second;
    XLUnicodeRichExtendedString s;
    s = text;
    return wide_[text] = append(std::move(s));
}

// The index is the string's position only while unique_ equals the length of strings_.
uint32_t StringTableBuilder::append(XLUnicodeRichExtendedString s)
{
    sst_.strings_.push_back(std::move(s));
    return sst_.unique_++;
}

void StringTableBuilder::cutBackTo(const Mark &mark)
{
    if (mark.unique == sst_.unique_ && mark.total == sst_.total_)
        return;
    if (mark.unique < sst_.strings_.size())
        sst_.strings_.resize(mark.unique);
    sst_.unique_ = mark.unique;
    sst_.total_ = mark.total;
    eraseFrom(narrow_, mark.unique);
    eraseFrom(wide_, mark.unique);
}

void StringTableBuilder::clear()
{
    sst_.strings_.clear();
    sst_.unique_ = 0;
    sst_.total_ = 0;
    narrow_.clear();
    wide_.clear();
}

} // namespace BiffXl
