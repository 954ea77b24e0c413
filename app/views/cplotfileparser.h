#pragma once

#include "cdata.h"
#include "crecordsheet.h"
#include "rawdlldata.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Reads the header and the data rows of a recording for the plot. Line 5
// holds one "B" per field column and the unit in brackets, line 6 the
// offsets, line 8 the data columns' titles; from line 9 on every line with
// a ";" is a row "h;min;sec;msec;value;...".
//
// Each column goes by its title onto the graph a live measurement of the
// device draws that channel on: module m's Bx, By, Bz and T onto the
// channels of module m in sample order, the first module's BTotal onto the
// BTotal graph after the channels. The other modules' BTotal, untitled and
// unknown columns have no graph and are left out.
class CPlotFileParser
{
public:
    static constexpr int kHeaderLines = RecordSheet::kHeaderRows;
    // The most value columns a recording holds: the largest device, of as
    // many modules as the data store keeps, with three field components, a
    // temperature and their magnitude each, and a networked device's own
    // magnitude. A header naming more is not a recording of this program.
    static constexpr int kMaxColumns = CData::kMaxModules * 5 + 1;
    static constexpr int kLeftOut = -1;

    struct Header
    {
        int fieldChannels = 0;        // F, the "B"s of line 5
        QString unit;
        QVector<float> offsets;
        int channels = 0;             // channels of a sample the columns fill
        bool hasTotal = false;        // a BTotal graph follows the channels
        QVector<int> graphOfColumn;   // per value column: its graph or kLeftOut
        QStringList columnTitles;     // per value column

        int graphs() const { return channels + (hasTotal ? 1 : 0); }
    };

    // False when the lines are not the header of a recording.
    static bool parseHeader(const QStringList &lines, Header &header);
    // A data row as a sample in graph order. False for a line that is not a
    // data row (no ";"); untitled is set when it has fields beyond the
    // titled columns.
    static bool parseRow(const QString &line, const Header &header, RawDllData &row, bool *untitled = nullptr);
};
