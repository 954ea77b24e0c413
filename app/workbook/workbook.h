#pragma once

#include "bof.h"
#include "record.h"
#include "shortxlunicodestring.h"
#include "xlunicoderichextendedstring.h"

#include <vector>

namespace BiffXl {

// The workbook globals substream: BOF, WINDOW1, fonts, number formats, cell
// formats, styles, one BOUNDSHEET per worksheet, the shared string table and
// EOF. The record classes of the substream are nested here.
class Workbook
{
public:
    // WINDOW1 (0x003D): window position and size, tab bar.
    class Window1 : public Record
    {
    public:
        static constexpr uint16_t code = 0x003D;
        Window1();
        uint32_t read(const uint8_t *p, uint32_t available) override;
        uint32_t write(uint8_t *out) override;

        uint16_t x_ = 120;
        uint16_t y_ = 120;
        uint16_t width_ = 0x3B1F;
        uint16_t height_ = 0x2454;
        uint16_t options_ = 0x0038;
        uint16_t activeSheet_ = 0;
        uint16_t firstVisibleTab_ = 0;
        uint16_t selectedSheets_ = 1;
        uint16_t tabRatio_ = 600;
    };

    // FONT (0x0031).
    class Font : public Record
    {
    public:
        static constexpr uint16_t code = 0x0031;
        Font();
        uint32_t read(const uint8_t *p, uint32_t available) override;
        uint32_t write(uint8_t *out) override;
        uint32_t dataSize() override;
        uint32_t recordSize() override;

        uint16_t height_ = 200;
        uint16_t options_ = 0;
        uint16_t colourIndex_ = 0x7FFF;
        uint16_t weight_ = 400;
        uint16_t escapement_ = 0;
        uint8_t underline_ = 0;
        uint8_t family_ = 0;
        uint8_t characterSet_ = 0;
        uint8_t reserved_ = 0;
        ShortXLUnicodeString name_;
    };

    // FORMAT (0x041E): a number format string under its index.
    class Format : public Record
    {
    public:
        static constexpr uint16_t code = 0x041E;
        // Indexes up to this one are built in and never written.
        static constexpr uint16_t lastBuiltIn = 163;
        Format();
        uint32_t read(const uint8_t *p, uint32_t available) override;
        uint32_t write(uint8_t *out) override;
        uint32_t dataSize() override;
        uint32_t recordSize() override;

        uint16_t index_ = 0;
        XLUnicodeRichExtendedString string_;
    };

    // XF (0x00E0): one cell format.
    class XF : public Record
    {
    public:
        static constexpr uint16_t code = 0x00E0;
        XF();
        uint32_t read(const uint8_t *p, uint32_t available) override;
        uint32_t write(uint8_t *out) override;

        uint16_t fontIndex_ = 0;
        uint16_t formatIndex_ = 0;
        uint16_t typeProtection_ = 0xFFF5;
        uint8_t alignment_ = 0x20;
        uint8_t rotation_ = 0;
        uint8_t indent_ = 0;
        uint8_t usedAttributes_ = 0;
        uint32_t border1_ = 0;
        uint32_t border2_ = 0;
        uint16_t fillColours_ = 0x20C0;
    };

    // STYLE (0x0293): a built-in style (bit 15 of the XF word) or a named one.
    class Style : public Record
    {
    public:
        static constexpr uint16_t code = 0x0293;
        Style();
        uint32_t read(const uint8_t *p, uint32_t available) override;
        uint32_t write(uint8_t *out) override;
        uint32_t dataSize() override;
        uint32_t recordSize() override;
        bool isBuiltIn() const { return (xfIndex_ & 0x8000) != 0; }

        uint16_t xfIndex_ = 0x8000;
        uint8_t builtInId_ = 0;
        uint8_t outlineLevel_ = 0xFF;
        XLUnicodeRichExtendedString name_;
    };

    // BOUNDSHEET (0x0085): a sheet's name and the stream position of its BOF.
    class BoundSheet : public Record
    {
    public:
        static constexpr uint16_t code = 0x0085;
        BoundSheet();
        uint32_t read(const uint8_t *p, uint32_t available) override;
        uint32_t write(uint8_t *out) override;
        uint32_t dataSize() override;
        uint32_t recordSize() override;

        uint32_t position_ = 0;
        uint8_t visibility_ = 0;
        uint8_t sheetType_ = 0;
        ShortXLUnicodeString name_;
    };

    // SST (0x00FC): the shared strings, cut into CONTINUE pieces of at most
    // 8224 bytes; a string cut in two repeats its flag byte in the new piece.
    class SharedStringTable : public Record
    {
    public:
        static constexpr uint16_t code = 0x00FC;
        SharedStringTable();
        uint32_t read(const uint8_t *p, uint32_t available) override;
        uint32_t write(uint8_t *out) override;
        // Also computes the CONTINUE positions into continueIndices_.
        uint32_t dataSize() override;
        uint32_t recordSize() override;

        uint32_t total_ = 0;
        uint32_t unique_ = 0;
        std::vector<XLUnicodeRichExtendedString> strings_;
    };

    Workbook();
    Workbook(Workbook &&) = default;
    Workbook &operator=(Workbook &&) = default;

    uint32_t write(uint8_t *out);
    uint32_t recordSize();
    uint32_t dataSize() { return recordSize(); }
    // Reads the substream from its BOF; the result includes the EOF.
    uint32_t read(const uint8_t *p, uint32_t available);

    BOF bof_;
    Window1 window1_;
    std::vector<Font> fonts_;
    std::vector<XF> xfs_;
    std::vector<Style> styles_;
    std::vector<Format> formats_;
    std::vector<BoundSheet> boundSheets_;
    SharedStringTable sst_;
    EofRecord eof_;
};

} // namespace BiffXl
