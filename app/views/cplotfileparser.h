#pragma once

#include "crecordsheet.h"
#include "rawdlldata.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Reads the header and the data rows of a recording for the plot. Line 5
// holds one "B" per field column and the unit in brackets, line 6 the
// offsets, line 8 the data columns' titles; from line 9 on every line with
// a ";" is a row "h;min;sec;msec;value;...".
class CPlotFileParser
{
public:
    static constexpr int kHeaderLines = RecordSheet::kHeaderRows;

    struct Header
    {
        int fieldChannels = 0;        // F
        int temperatureChannels = 0;  // T
        int totalChannels = 0;        // S
        QString unit;
        QVector<float> offsets;
        // Per column: true for a temperature column ("°C" in its title).
        QVector<bool> temperatureColumns;

        int columns() const { return fieldChannels + temperatureChannels + totalChannels; }
    };

    // False when the lines are not the header of a recording.
    static bool parseHeader(const QStringList &lines, Header &header);
    // False for a line that is not a data row (no ";").
    static bool parseRow(const QString &line, int columns, RawDllData &row);
};
