/*
 * Stores a cell's value and reads it back as a number or text. Each setter fills the field for its
 * kind and sets type_, and the getters choose by type_ because other fields may still hold earlier
 * values. A formula record is unpacked into a FormulaData, from which later number and text
 * requests are answered. The buffer getters take only plain text cells, while the optional ones
 * also give a formula's text.
 */
#include "cellentry.h"

#include "rk.h"
#include "textcodec.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace BiffXl {

namespace {
// Only reports the failure and hands the condition back, so the caller must still act on it.
bool check(bool ok, const char *what)
{
    if (!ok)
        std::fprintf(stderr, "BiffXl::CellEntry: check failed: %s\n", what);
    return ok;
}

bool truncateToInt(double d, int32_t &value)
{
    // Conversion drops the fraction, so the limits lie one beyond the int32_t range: 2147483647.9
    // passes and becomes 2147483647. Outside them the cast would be undefined; value is then left
    // unchanged.
    if (!std::isfinite(d) || d <= -2147483649.0 || d >= 2147483648.0)
        return false;
    value = int32_t(d);
    return true;
}
} // namespace

void CellEntry::enterInt(int32_t value)
{
    type_ = INTEGER;
    integer_ = value;
}

void CellEntry::enterDouble(double value)
{
    type_ = DOUBLE;
    double_ = value;
}

void CellEntry::enterText(const std::string &utf8)
{
    wide_.clear();
    narrow_ = utf8;
    type_ = utf8.empty() ? EMPTY : STRING;
}

void CellEntry::enterTextAlias(const std::string &utf8) { enterText(utf8); }

void CellEntry::enterWideText(const std::u16string &text)
{
    narrow_.clear();
    wide_ = text;
    type_ = text.empty() ? EMPTY : WSTRING;
}

// Numbers, spans, xfIndex_ and formula_ keep their contents.
void CellEntry::erase()
{
    type_ = EMPTY;
    narrow_.clear();
    wide_.clear();
}

// The cell ends up as INTEGER or DOUBLE; the encoded form isn't kept.
void CellEntry::enterRK(uint32_t rk)
{
    const RkValue v = decodeRk(rk);
    if (v.isInteger)
        enterInt(v.integer);
    else
        enterDouble(v.number);
}

void CellEntry::enterFormula(const CellBlock::Formula &record)
{
    // A new object each time, so copies of this cell that share the old FormulaData don't change
    // with it.
    auto data = std::make_shared<FormulaData>();
    data->followingCode = record.followingCode_;
    data->expression = record.formula_;
    std::copy(record.result_, record.result_ + 8, data->result);
    data->stringResult = record.stringRecord_.text_;
    data->narrowStringResult = utf16ToUtf8(data->stringResult);
    // Range and shared formula bytes are taken over only for code 0x04BC; otherwise these fields
    // stay as FormulaData sets them up.
    if (record.followingCode_ == CellBlock::Formula::ShrFmla1::code) {
        const CellBlock::Formula::ShrFmla1 &s = record.sharedFormula1_;
        data->sharedFirstRow = s.firstRow_;
        data->sharedLastRow = s.lastRow_;
        data->sharedFirstColumn = s.firstColumn_;
        data->sharedLastColumn = s.lastColumn_;
        data->sharedUseCount = s.useCount_;
        data->sharedFormula = s.formula_;
    }
    formula_ = std::move(data);
    type_ = FORMULA;
}

bool CellEntry::getInteger(int32_t &value) const
{
    switch (type_) {
    case INTEGER:
        value = integer_;
        return true;
    case DOUBLE:
        return truncateToInt(double_, value);
    case FORMULA: {
        double d;
        // Going through getDouble first makes a formula with a non-numeric result fail here too.
        return getDouble(d) && truncateToInt(d, value);
    }
    default:
        return false;
    }
}

bool CellEntry::getDouble(double &value) const
{
    switch (type_) {
    case INTEGER:
        value = integer_;
        return true;
    case DOUBLE:
        value = double_;
        return true;
    case FORMULA: {
        // 0xFF in both top bytes marks a result that isn't a number; decoded as a double it would
        // be a NaN.
        if (!formula_ || (formula_->result[6] == 0xFF && formula_->result[7] == 0xFF))
            return false;
        uint64_t bits = 0;
        // Starts at the highest byte since the result is little-endian: six zero bytes, then F0
        // 3F, give 0x3FF0000000000000, which is 1.0.
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | formula_->result[i];
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    default:
        return false;
    }
}

bool CellEntry::getText(char *buffer, size_t capacity) const
{
    // An empty text was stored as EMPTY, so it fails here with a message; a short buffer fails
    // silently. "abc" needs a capacity of 4.
    if (!check(type_ == STRING, "type_==STRING") || capacity < narrow_.size() + 1)
        return false;
    std::copy(narrow_.begin(), narrow_.end(), buffer);
    buffer[narrow_.size()] = 0;
    return true;
}

bool CellEntry::getWideText(char16_t *buffer, size_t capacity) const
{
    if (!check(type_ == WSTRING, "type_==WSTRING") || capacity < wide_.size() + 1)
        return false;
    std::copy(wide_.begin(), wide_.end(), buffer);
    buffer[wide_.size()] = 0;
    return true;
}

size_t CellEntry::textLength() const
{
    // Counts bytes of UTF-8 here but UTF-16 units for wide text, without the terminating zero, so
    // a buffer needs one more.
    if (type_ == STRING)
        return narrow_.size();
    return check(type_ == WSTRING, "type_==WSTRING") ? wide_.size() : 0;
}

// A result of 0 may also mean there is no usable number; getInteger tells the two apart.
int32_t CellEntry::intValue() const
{
    int32_t v = 0;
    return getInteger(v) ? v : 0;
}

double CellEntry::doubleValue() const
{
    double v = 0.0;
    return getDouble(v) ? v : 0.0;
}

std::optional<std::string> CellEntry::text() const
{
    if (type_ == STRING)
        return narrow_;
    // The result is present even if the formula's text is empty. A WSTRING cell gives nothing, as
    // no conversion is done.
    if (type_ == FORMULA && formula_)
        return formula_->narrowStringResult;
    return std::nullopt;
}

std::optional<std::u16string> CellEntry::wideText() const
{
    if (type_ == WSTRING)
        return wide_;
    if (type_ == FORMULA && formula_)
        return formula_->stringResult;
    return std::nullopt;
}

} // namespace BiffXl
