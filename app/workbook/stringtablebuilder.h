#pragma once

#include "workbook.h"

#include <string>
#include <unordered_map>

namespace BiffXl {

// Fills a shared string table as cells are turned into records: each text
// gets the index of its first use, narrow (UTF-8) and wide texts kept apart.
// The table can be cut back to an earlier state, so that a save re-encodes
// only the cells after it.
class StringTableBuilder
{
public:
    // Counts of the table at one moment.
    struct Mark
    {
        uint32_t unique = 0;
        uint32_t total = 0;
    };

    explicit StringTableBuilder(Workbook::SharedStringTable &sst) : sst_(sst) {}

    uint32_t indexOf(const std::string &utf8);
    uint32_t indexOf(const std::u16string &text);
    Mark mark() const { return {sst_.unique_, sst_.total_}; }
    // Drops every string added after the mark and restores its counts.
    void cutBackTo(const Mark &mark);
    // Empties the table.
    void clear();

private:
    uint32_t append(XLUnicodeRichExtendedString s);

    Workbook::SharedStringTable &sst_;
    std::unordered_map<std::string, uint32_t> narrow_;
    std::unordered_map<std::u16string, uint32_t> wide_;
};

} // namespace BiffXl
