#pragma once

#include "bof.h"
#include "record.h"

#include <memory>
#include <vector>

namespace BiffXl {

// One worksheet substream: BOF, INDEX, column widths, DIMENSIONS, the cells
// in row blocks, WINDOW2, merged ranges and EOF. Its structural record
// classes are nested here; the cell records are in cellblock.h.
class Worksheet
{
public:
    // INDEX (0x020B): row range and the stream position of every DBCELL.
    class Index : public Record
    {
    public:
        static constexpr uint16_t code = 0x020B;
        Index();
        uint32_t read(const uint8_t *p, uint32_t available) override;
        uint32_t write(uint8_t *out) override;
        uint32_t dataSize() override;
        uint32_t recordSize() override;

        uint32_t reserved_ = 0;
        uint32_t firstRow_ = 0;
        uint32_t lastRowPlus1_ = 0;
        uint32_t defaultColumnWidthPosition_ = 0;
        std::vector<uint32_t> dbCellPositions_{0};
    };

    // COLINFO (0x007D): the width of a column range.
    class ColInfo : public Record
    {
    public:
        static constexpr uint16_t code = 0x007D;
        ColInfo();
        uint32_t read(const uint8_t *p, uint32_t available) override;
        uint32_t write(uint8_t *out) override;

        uint16_t firstColumn_ = 0;
        uint16_t lastColumn_ = 255;
        uint16_t width_ = 2560;
        uint16_t xfIndex_ = 0;
        uint16_t options_ = 0;
        uint16_t reserved_ = 0;
    };

    // The list of COLINFO records; has no header of its own.
    class ColInfos : public Record
    {
    public:
        ColInfos();
        // Reads one COLINFO and appends it.
        uint32_t read(const uint8_t *p, uint32_t available) override;
        uint32_t write(uint8_t *out) override;
        uint32_t dataSize() override;
        uint32_t recordSize() override;

        std::vector<ColInfo> colInfos_;
    };

    // DIMENSIONS (0x0200): the used row and column range.
    class Dimensions : public Record
    {
    public:
        static constexpr uint16_t code = 0x0200;
        Dimensions();
        uint32_t read(const uint8_t *p, uint32_t available) override;
        uint32_t write(uint8_t *out) override;

        uint32_t firstRow_ = 0;
        uint32_t lastRowPlus1_ = 0;
        uint16_t firstColumn_ = 0;
        uint16_t lastColumnPlus1_ = 0;
        uint16_t reserved_ = 0;
    };

    class CellTable
    {
    public:
        // Up to 32 consecutive rows: their ROW records, cell records, DBCELL.
        class RowBlock
        {
        public:
            // ROW (0x0208).
            class Row : public Record
            {
            public:
                static constexpr uint16_t code = 0x0208;
                Row();
                uint32_t read(const uint8_t *p, uint32_t available) override;
                uint32_t write(uint8_t *out) override;

                uint16_t rowIndex_ = 0;
                uint16_t firstColumn_ = 0;
                uint16_t lastColumnPlus1_ = 0;
                uint16_t height_ = 255;
                uint16_t reserved1_ = 0;
                uint16_t reserved2_ = 0;
                uint32_t options_ = 0x0100;
            };

            // DBCELL (0x00D7): offsets back to the first ROW and between rows.
            class DBCell : public Record
            {
            public:
                static constexpr uint16_t code = 0x00D7;
                DBCell();
                uint32_t read(const uint8_t *p, uint32_t available) override;
                uint32_t write(uint8_t *out) override;
                uint32_t dataSize() override;
                uint32_t recordSize() override;

                uint32_t firstRowOffset_ = 0;
                std::vector<uint16_t> rowOffsets_;
            };

            class CellBlock;

            // Reads from a ROW record up to and including the DBCELL; throws
            // EofReached when the substream's EOF comes first.
            uint32_t read(const uint8_t *p, uint32_t available);
            uint32_t write(uint8_t *out);
            uint32_t recordSize();
            uint32_t dataSize() { return recordSize(); }

            std::vector<Row> rows_;
            std::vector<std::shared_ptr<CellBlock>> cellBlocks_;
            DBCell dbCell_;
        };

        uint32_t read(const uint8_t *p, uint32_t available);
        uint32_t write(uint8_t *out);
        uint32_t recordSize();
        uint32_t dataSize() { return recordSize(); }

        std::vector<RowBlock> rowBlocks_;
    };

    // WINDOW2 (0x023E).
    class Window2 : public Record
    {
    public:
        static constexpr uint16_t code = 0x023E;
        static constexpr uint16_t selected = 0x0200;
        Window2();
        uint32_t read(const uint8_t *p, uint32_t available) override;
        uint32_t write(uint8_t *out) override;

        uint16_t options_ = 0x06B6;
        uint16_t topRow_ = 0;
        uint16_t leftColumn_ = 0;
        uint16_t gridColour_ = 64;
        uint16_t reserved1_ = 0;
        uint16_t pageBreakZoom_ = 0;
        uint16_t normalZoom_ = 0;
        uint32_t reserved2_ = 0;
    };

    // Merged ranges, written as MERGEDCELLS (0x00E5) records of at most 1027.
    class MergedCells
    {
    public:
        static constexpr uint16_t code = 0x00E5;
        static constexpr uint32_t perRecord = 1027;

        class MergedCell
        {
        public:
            virtual ~MergedCell() = default;
            virtual uint32_t read(const uint8_t *p);
            virtual uint32_t write(uint8_t *out) const;
            uint32_t dataSize() const { return 8; }
            uint32_t recordSize() const { return 8; }

            uint16_t firstRow_ = 0;
            uint16_t lastRow_ = 0;
            uint16_t firstColumn_ = 0;
            uint16_t lastColumn_ = 0;
        };

        uint32_t read(const uint8_t *p, uint32_t available);
        uint32_t write(uint8_t *out) const;
        uint32_t recordSize() const;
        uint32_t dataSize() const { return 8 * uint32_t(ranges_.size()); }

        std::vector<MergedCell> ranges_;
    };

    Worksheet();

    uint32_t write(uint8_t *out);
    uint32_t recordSize();
    uint32_t dataSize() { return recordSize(); }
    // Reads the substream from its BOF; the result includes the EOF.
    uint32_t read(const uint8_t *p, uint32_t available);
    // Size from the BOF to the first row block.
    uint32_t sizeBeforeCells();

    BOF bof_;
    Index index_;
    ColInfos colInfos_;
    Dimensions dimensions_;
    CellTable cellTable_;
    Window2 window2_;
    MergedCells mergedCells_;
    EofRecord eof_;
};

// Raised by the row-block reader at an EOF that comes before the DBCELL;
// carries the bytes the block consumed, the EOF included.
struct EofReached
{
    uint32_t consumed;
};

} // namespace BiffXl
