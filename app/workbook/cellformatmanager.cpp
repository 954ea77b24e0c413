/*
 * Keeps number formats, fonts and cell formats of a workbook unique by searching the lists in
 * globals_ before appending to them. The constructor builds two maps, index to string and string
 * to index, from the built-in table and the workbook's own formats; the format methods then use
 * these maps, while fonts and XFs are searched linearly in the workbook itself. A caller normally
 * gets a font index and a format index first, puts both into a CellFormatSpec and passes that to
 * findOrAddXF. The maps are filled only once, so a format put into globals_ by other means later
 * is not noticed here.
 */
#include "cellformatmanager.h"

#include "textcodec.h"

namespace BiffXl {

namespace {
const std::pair<uint32_t, const char16_t *> builtInFormats[] = {
    {0, u"General"},
    {1, u"0"},
    {2, u"0.00"},
    {3, u"#,##0"},
    {4, u"#,##0.00"},
    {5, u"\"$\"#,##0_);(\"$\"#,##0)"},
    {6, u"\"$\"#,##0_);[Red](\"$\"#,##0)"},
    {7, u"\"$\"#,##0.00_);(\"$\"#,##0.00)"},
    {8, u"\"$\"#,##0.00_);[Red](\"$\"#,##0.00)"},
    {9, u"0%"},
    {10, u"0.00%"},
    {11, u"0.00E+00"},
    {12, u"# ?/?"},
    {13, u"# ?\?/?\?"},
    {14, u"M/D/YY"},
    {15, u"D-MMM-YY"},
    {16, u"D-MMM"},
    {17, u"MMM-YY"},
    {18, u"h:mm AM/PM"},
    {19, u"h:mm:ss AM/PM"},
    {20, u"h:mm"},
    {21, u"h:mm:ss"},
    {22, u"M/D/YY h:mm"},
    {37, u"_(#,##0_);(#,##0)"},
    {38, u"_(#,##0_);[Red](#,##0)"},
    {39, u"_(#,##0.00_);(#,##0.00)"},
    {40, u"_(#,##0.00_);[Red](#,##0.00)"},
    {41, u"_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)"},
    {42, u"_($* #,##0_);_($* (#,##0);_($* \"-\"_);_(@_)"},
    {43, u"_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"?\?_);_(@_)"},
    {44, u"_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"?\?_);_(@_)"},
    {45, u"mm:ss"},
    {46, u"[h]:mm:ss"},
    {47, u"mm:ss.0"},
    {48, u"##0.0E+0"},
    {49, u"@"},
};

// Font index 4 does not exist in BIFF8: positions from 4 on are one higher.
uint32_t fontIndexOf(size_t position) { return position < 4 ? uint32_t(position) : uint32_t(position + 1); }
} // namespace

// Brings both storage forms to UTF-16, so that a name stored in 8-bit characters compares equal to
// the same name stored wide.
std::u16string CellFormatManager::wideOf(const XLUnicodeRichExtendedString &s)
{
    return s.isWide() ? s.wide_ : latin1ToUtf16(s.narrow_);
}

std::u16string CellFormatManager::wideOf(const ShortXLUnicodeString &s)
{
    return s.isWide() ? s.wide_ : latin1ToUtf16(s.narrow_);
}

// The order of the three loops matters: the workbook's formats replace built-in strings of the
// same index, and the reverse map is built last so that it holds no string that was replaced.
CellFormatManager::CellFormatManager(Workbook &globals) : globals_(globals)
{
    for (const auto &format : builtInFormats)
        formatStrings_[format.first] = format.second;
    for (const Workbook::Format &f : globals_.formats_) {
        formatStrings_[f.index_] = wideOf(f.string_);
        // Keeps the next free index above every index in use: a workbook format with index 170
        // moves it to 171, while one with index 14 leaves it at 164.
        if (f.index_ >= nextFormatIndex_)
            nextFormatIndex_ = f.index_ + 1u;
    }
    // Entries come in ascending index order, so when two indices share a string the higher one
    // wins: "0.00" at both 2 and 165 is found as 165.
    for (const auto &entry : formatStrings_)
        formatIndices_[entry.second] = entry.first;
}

std::u16string CellFormatManager::formatString(const CellFormatSpec &spec) const
{
    const auto found = formatStrings_.find(spec.formatIndex);
    // An unknown index is not an error; it reads as the general format.
    return found == formatStrings_.end() ? std::u16string(u"General") : found->second;
}

uint32_t CellFormatManager::findOrAddFormat(const std::u16string &format)
{
    const auto found = formatIndices_.find(format);
    if (found != formatIndices_.end())
        return found->second;
    // Both maps and the workbook's list must change together, or the next search would miss this
    // format and add it again.
    const uint32_t index = nextFormatIndex_++;
    formatStrings_[index] = format;
    formatIndices_[format] = index;
    globals_.formats_.emplace_back();
    globals_.formats_.back().index_ = uint16_t(index);
    globals_.formats_.back().string_ = format;
    return index;
}

// The pointer leads into the workbook's font vector, so adding a font may invalidate it. It is
// null only when there are no fonts at all.
const Workbook::Font *CellFormatManager::fontOf(const CellFormatSpec &spec) const
{
    if (globals_.fonts_.empty())
        return nullptr;
    // Reverses fontIndexOf(): index 3 is position 3 and index 5 is position 4. A position past the
    // end falls back to the first font.
    const size_t position = spec.fontIndex >= 5 ? spec.fontIndex - 1 : spec.fontIndex;
    return position < globals_.fonts_.size() ? &globals_.fonts_[position] : &globals_.fonts_.front();
}

// Two fonts are the same only if all nine fields of the spec match. The result is a font index
// with the gap at 4, not a vector position: the fifth font returns 5.
uint32_t CellFormatManager::findOrAddFont(const FontSpec &spec)
{
    std::vector<Workbook::Font> &fonts = globals_.fonts_;
    for (size_t p = 0; p < fonts.size(); ++p) {
        const Workbook::Font &f = fonts[p];
        if (wideOf(f.name_) == spec.name && f.height_ == spec.height && f.weight_ == spec.weight
            && f.options_ == spec.options && f.colourIndex_ == spec.colourIndex && f.escapement_ == spec.escapement
            && f.underline_ == spec.underline && f.family_ == spec.family && f.characterSet_ == spec.characterSet)
            return fontIndexOf(p);
    }
    Workbook::Font f;
    f.name_ = spec.name;
    f.height_ = spec.height;
    f.weight_ = spec.weight;
    f.options_ = spec.options;
    f.colourIndex_ = spec.colourIndex;
    f.escapement_ = spec.escapement;
    f.underline_ = spec.underline;
    f.family_ = spec.family;
    f.characterSet_ = spec.characterSet;
    fonts.push_back(f);
    return fontIndexOf(fonts.size() - 1);
}

// Unlike fonts, XF indices have no gap, so the position in the vector is the index. The font and
// format indices are narrowed to 16 bits before comparing because the record stores them at that
// width.
uint32_t CellFormatManager::findOrAddXF(const CellFormatSpec &spec)
{
    std::vector<Workbook::XF> &xfs = globals_.xfs_;
    for (size_t p = 0; p < xfs.size(); ++p) {
        const Workbook::XF &x = xfs[p];
        if (x.fontIndex_ == uint16_t(spec.fontIndex) && x.formatIndex_ == uint16_t(spec.formatIndex)
            && x.alignment_ == spec.alignment && x.rotation_ == spec.rotation && x.indent_ == spec.indent
            && x.border1_ == spec.border1 && x.border2_ == spec.border2 && x.fillColours_ == spec.fillColours)
            return uint32_t(p);
    }
    Workbook::XF x;
    x.fontIndex_ = uint16_t(spec.fontIndex);
    x.formatIndex_ = uint16_t(spec.formatIndex);
    // The spec has no field for this word, so every XF added here gets the same value.
    x.typeProtection_ = 0x0078;
    x.alignment_ = spec.alignment;
    x.rotation_ = spec.rotation;
    x.indent_ = spec.indent;
    x.border1_ = spec.border1;
    x.border2_ = spec.border2;
    x.fillColours_ = spec.fillColours;
    xfs.push_back(x);
    return uint32_t(xfs.size() - 1);
}

} // namespace BiffXl
