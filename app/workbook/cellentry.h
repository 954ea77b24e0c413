#pragma once

#include "cellblock.h"
#include "formuladata.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace BiffXl {

// One cell of a sheet model. Only type_ decides what the cell holds; the
// setters change the type and the value they set. Narrow texts are UTF-8.
class CellEntry
{
public:
    enum Type : uint32_t { EMPTY = 0, INTEGER = 1, DOUBLE = 2, STRING = 3, WSTRING = 4, FORMULA = 5 };

    uint32_t type() const { return type_; }
    void enterInt(int32_t value);
    void enterDouble(double value);
    // An empty text makes the cell empty; the wide text is dropped either way.
    void enterText(const std::string &utf8);
    void enterTextAlias(const std::string &utf8);
    void enterWideText(const std::u16string &text);
    void erase();
    void enterRK(uint32_t rk);
    void enterFormula(const CellBlock::Formula &record);

    bool getInteger(int32_t &value) const;
    bool getDouble(double &value) const;
    // Copies the text and its terminating zero; false when the cell is of
    // another type or the capacity (in characters, zero included) is short.
    bool getText(char *buffer, size_t capacity) const;
    bool getWideText(char16_t *buffer, size_t capacity) const;
    size_t textLength() const;
    int32_t intValue() const;
    double doubleValue() const;
    std::optional<std::string> text() const;
    std::optional<std::u16string> wideText() const;

    uint32_t type_ = EMPTY;
    int32_t integer_ = 0;
    double double_ = 0.0;
    std::string narrow_;
    std::u16string wide_;
    uint16_t rowSpan_ = 1;
    uint16_t columnSpan_ = 1;
    uint32_t xfIndex_ = 0;
    std::shared_ptr<FormulaData> formula_;
};

} // namespace BiffXl
