#pragma once

#include "workbook.h"

#include <cstdint>
#include <map>
#include <string>

namespace BiffXl {

// The font a caller asks for: the FONT fields without the reserved byte.
struct FontSpec
{
    std::u16string name = u"Arial";
    uint16_t height = 200;
    uint16_t weight = 400;
    uint16_t options = 0;
    uint16_t colourIndex = 0x7FFF;
    uint16_t escapement = 0;
    uint8_t underline = 0;
    uint8_t family = 0;
    uint8_t characterSet = 0;
};

// The cell format a caller asks for: the XF fields without the type word and
// the used-attribute flags.
struct CellFormatSpec
{
    uint32_t fontIndex = 0;
    uint32_t formatIndex = 0;
    uint8_t alignment = 0x20;
    uint8_t rotation = 0;
    uint8_t indent = 0;
    uint32_t border1 = 0;
    uint32_t border2 = 0;
    uint16_t fillColours = 0x20C0;
};

// Finds or adds the FONT, FORMAT and XF records of a workbook's globals so
// that equal formats share one record; knows the built-in number formats.
// Must not outlive the globals it works on.
class CellFormatManager
{
public:
    explicit CellFormatManager(Workbook &globals);

    std::u16string formatString(const CellFormatSpec &spec) const;
    uint32_t findOrAddFormat(const std::u16string &format);
    const Workbook::Font *fontOf(const CellFormatSpec &spec) const;
    uint32_t findOrAddFont(const FontSpec &spec);
    uint32_t findOrAddXF(const CellFormatSpec &spec);

private:
    static std::u16string wideOf(const XLUnicodeRichExtendedString &s);
    static std::u16string wideOf(const ShortXLUnicodeString &s);

    Workbook &globals_;
    uint32_t nextFormatIndex_ = 164;
    std::map<uint32_t, std::u16string> formatStrings_;
    std::map<std::u16string, uint32_t> formatIndices_;
};

} // namespace BiffXl
