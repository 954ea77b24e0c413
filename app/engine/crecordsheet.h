#pragma once

#include "crecordwriter.h"

#include <QString>

#include <vector>

struct TAveragedRow;

// One cell of a recording, as every file type holds it; the writers only
// serialise cells.
struct TRecordCell
{
    enum Kind : quint8 {
        Empty,    // a column left free
        Text,     // 8-bit in a workbook when every character is ASCII
        WideText, // always 16-bit in a workbook
        Integer,
        Value,    // a measured value: three decimals
        Offset,   // an offset: four decimals (in CSV always a decimal comma)
        Overload  // "OL" in place of an overloaded value
    };
    Kind kind = Empty;
    double number = 0;
    QString text;
};

// A row of cells from column 0 on.
using TRecordRow = std::vector<TRecordCell>;

// The layout of a recording, built once for every file type: the header
// blocks SETUP, OFFSET and DATA (their eight rows), then one row per
// averaged row.
namespace RecordSheet {

constexpr int kHeaderRows = 8;

std::vector<TRecordRow> header(const TRecordHeader &header);
// The device time as a time of day (hh, min, sec, msec), then per group its
// values and the magnitude of its field values. out is cleared first, so
// that a row buffer keeps its capacity.
void row(const TAveragedRow &row, const TRecordLayout &layout, TRecordRow &out);

} // namespace RecordSheet
