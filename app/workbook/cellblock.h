#pragma once

#include "record.h"
#include "worksheet.h"

#include <memory>
#include <string>
#include <vector>

namespace BiffXl {

// What every cell record has first: row and (first) column.
class CellRecord : public Record
{
public:
    uint16_t row_ = 0;
    uint16_t column_ = 0;
};

// Holds exactly one cell record of one of the eight cell kinds; row blocks
// share holders through shared pointers.
class Worksheet::CellTable::RowBlock::CellBlock
{
public:
    class Blank;
    class BoolErr;
    class LabelSST;
    class Number;
    class RK;
    class MulBlank;
    class MulRK;
    class Formula;

    CellBlock();
    ~CellBlock();
    CellBlock(const CellBlock &) = delete;
    CellBlock &operator=(const CellBlock &) = delete;

    // True for the eight codes a holder can take.
    static bool isCellCode(uint16_t code);
    // Drops the held record and makes a default one of that kind; false
    // (and empty) for any other code.
    bool setType(uint16_t code);
    bool setTypeIfDifferent(uint16_t code);
    void reset();
    uint32_t read(const uint8_t *p, uint32_t available);
    uint32_t write(uint8_t *out);
    uint32_t dataSize();
    uint32_t recordSize();
    uint16_t row() const;
    uint16_t column() const;
    int32_t type() const { return type_; }
    CellRecord *record() const { return record_.get(); }
    // The held record as its class; none when the holder holds another kind.
    template <class T> T *as() const
    {
        return type_ == int32_t(T::code) ? static_cast<T *>(record_.get()) : nullptr;
    }

private:
    int32_t type_ = -1;
    std::unique_ptr<CellRecord> record_;
};

using CellBlock = Worksheet::CellTable::RowBlock::CellBlock;

// BLANK (0x0201).
class CellBlock::Blank : public CellRecord
{
public:
    static constexpr uint16_t code = 0x0201;
    Blank();
    uint32_t read(const uint8_t *p, uint32_t available) override;
    uint32_t write(uint8_t *out) override;
    uint16_t xfIndex_ = 0;
};

// BOOLERR (0x0205): a boolean or an error code.
class CellBlock::BoolErr : public CellRecord
{
public:
    static constexpr uint16_t code = 0x0205;
    BoolErr();
    uint32_t read(const uint8_t *p, uint32_t available) override;
    uint32_t write(uint8_t *out) override;
    uint16_t xfIndex_ = 0;
    uint8_t value_ = 0;
    uint8_t isError_ = 0;
};

// LABELSST (0x00FD): a string of the shared string table.
class CellBlock::LabelSST : public CellRecord
{
public:
    static constexpr uint16_t code = 0x00FD;
    LabelSST();
    uint32_t read(const uint8_t *p, uint32_t available) override;
    uint32_t write(uint8_t *out) override;
    uint16_t xfIndex_ = 0;
    uint32_t sstIndex_ = 0;
};

// NUMBER (0x0203): an IEEE double.
class CellBlock::Number : public CellRecord
{
public:
    static constexpr uint16_t code = 0x0203;
    Number();
    uint32_t read(const uint8_t *p, uint32_t available) override;
    uint32_t write(uint8_t *out) override;
    uint16_t xfIndex_ = 0;
    double value_ = 0.0;
};

// RK (0x027E): one RK number.
class CellBlock::RK : public CellRecord
{
public:
    static constexpr uint16_t code = 0x027E;
    RK();
    uint32_t read(const uint8_t *p, uint32_t available) override;
    uint32_t write(uint8_t *out) override;
    uint16_t xfIndex_ = 0;
    uint32_t rk_ = 0;
};

// MULBLANK (0x00BE): formatted empty cells of one row.
class CellBlock::MulBlank : public CellRecord
{
public:
    static constexpr uint16_t code = 0x00BE;
    MulBlank();
    uint32_t read(const uint8_t *p, uint32_t available) override;
    uint32_t write(uint8_t *out) override;
    uint32_t dataSize() override;
    uint32_t recordSize() override;
    std::vector<uint16_t> xfIndexes_;
    uint16_t lastColumn_ = 0;
};

// MULRK (0x00BD): RK numbers of consecutive cells of one row.
class CellBlock::MulRK : public CellRecord
{
public:
    static constexpr uint16_t code = 0x00BD;
    struct Entry
    {
        uint16_t xfIndex;
        uint32_t rk;
    };
    MulRK();
    uint32_t read(const uint8_t *p, uint32_t available) override;
    uint32_t write(uint8_t *out) override;
    uint32_t dataSize() override;
    uint32_t recordSize() override;
    std::vector<Entry> entries_;
    uint16_t lastColumn_ = 0;
};

// FORMULA (0x0006) with the companion records that follow it.
class CellBlock::Formula : public CellRecord
{
public:
    static constexpr uint16_t code = 0x0006;
    static constexpr uint16_t noFollowing = 0xFFFF;

    // A record made of fixed fields and the formula bytes after them.
    class FormulaPart : public Record
    {
    public:
        uint32_t dataSize() override;
        uint32_t recordSize() override;
        std::vector<uint8_t> formula_;

    protected:
        explicit FormulaPart(uint16_t code, uint32_t fixed);
        uint32_t readFormula(uint32_t consumed);
        uint32_t fixed_;
    };

    // ARRAY (0x0221).
    class Array : public FormulaPart
    {
    public:
        static constexpr uint16_t code = 0x0221;
        Array();
        uint32_t read(const uint8_t *p, uint32_t available) override;
        uint32_t write(uint8_t *out) override;
        uint16_t firstRow_ = 0;
        uint16_t lastRow_ = 0;
        uint8_t firstColumn_ = 0;
        uint8_t lastColumn_ = 0;
        uint16_t options_ = 0;
        uint32_t reserved_ = 0;
    };

    // SHRFMLA (0x00BC, older code; ShrFmla1 has 0x04BC).
    class ShrFmla : public FormulaPart
    {
    public:
        static constexpr uint16_t code = 0x00BC;
        explicit ShrFmla(uint16_t recordCode = code);
        uint32_t read(const uint8_t *p, uint32_t available) override;
        uint32_t write(uint8_t *out) override;
        uint16_t firstRow_ = 0;
        uint16_t lastRow_ = 0;
        uint8_t firstColumn_ = 0;
        uint8_t lastColumn_ = 0;
        uint16_t useCount_ = 0;
    };

    class ShrFmla1 : public ShrFmla
    {
    public:
        static constexpr uint16_t code = 0x04BC;
        ShrFmla1();
    };

    // TABLE (0x0036).
    class Table : public Record
    {
    public:
        static constexpr uint16_t code = 0x0036;
        Table();
        uint32_t read(const uint8_t *p, uint32_t available) override;
        uint32_t write(uint8_t *out) override;
        uint16_t firstRow_ = 0;
        uint16_t lastRow_ = 0;
        uint8_t firstColumn_ = 0;
        uint8_t lastColumn_ = 0;
        uint16_t options_ = 0;
        uint16_t inputRow_ = 0;
        uint16_t inputColumn_ = 0;
        uint16_t inputRow2_ = 0;
        uint16_t inputColumn2_ = 0;
    };

    // STRING (0x0207): the formula's text result.
    class String : public Record
    {
    public:
        static constexpr uint16_t code = 0x0207;
        String();
        uint32_t read(const uint8_t *p, uint32_t available) override;
        uint32_t write(uint8_t *out) override;
        uint32_t dataSize() override;
        uint32_t recordSize() override;
        bool hasText() const { return hasText_; }
        void setText(const std::u16string &text);

        std::u16string text_;
        bool hasText_ = false;
        uint8_t sixteenBit_ = 0;
    };

    Formula();
    uint32_t read(const uint8_t *p, uint32_t available) override;
    uint32_t write(uint8_t *out) override;
    uint32_t dataSize() override;
    uint32_t recordSize() override;
    // True when bytes 6 and 7 of the result mark it as not a number.
    bool resultIsNumber() const;
    double resultValue() const;

    uint16_t xfIndex_ = 0;
    uint8_t result_[8] = {};
    uint16_t options_ = 0;
    uint32_t reserved_ = 0;
    std::vector<uint8_t> formula_;
    uint16_t followingCode_ = noFollowing;
    Array arrayRecord_;
    ShrFmla sharedFormula_;
    ShrFmla1 sharedFormula1_;
    Table tableRecord_;
    String stringRecord_;

private:
    uint32_t ownSize();
    Record *companion();
};

} // namespace BiffXl
