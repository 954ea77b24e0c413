/*
 * Builds the cells of a recording in memory: header() gives the fixed rows at its start, row()
 * turns one averaged row into cells. Both walk the groups of a TRecordLayout in the same order, so
 * values stand under their titles only when both get the same layout.
 */
#include "crecordsheet.h"

#include "crowaverager.h"

namespace {

using RecordTexts::fieldName;
using RecordTexts::title;

TRecordCell text(const QString &t)
{
    return {TRecordCell::Text, 0, t};
}

TRecordCell wide(const QString &t)
{
    return {TRecordCell::WideText, 0, t};
}

// An overloaded value keeps no number: its cell holds 0, so a reader must go by the kind.
TRecordCell value(bool valid, double v)
{
    return valid ? TRecordCell{TRecordCell::Value, v, QString()} : TRecordCell{TRecordCell::Overload, 0, QString()};
}

// Cells at the setup block's columns, the columns between them empty.
TRecordRow setupRow(const QString (&texts)[5])
{
    // Column 9 is the last, so the row has ten cells, and 0, 3, 5, 6 and 8 stay Empty.
    TRecordRow row(size_t(RecordTexts::kSetupColumns[4]) + 1);
    for (int i = 0; i < 5; ++i)
        row[size_t(RecordTexts::kSetupColumns[i])] = text(texts[i]);
    return row;
}

// The block's rows start after the four time columns.
constexpr int kFirstValueColumn = 4;

} // namespace

namespace RecordSheet {

std::vector<TRecordRow> header(const TRecordHeader &h)
{
    const TRecordLayout &l = h.layout;
    std::vector<TRecordRow> rows;
    rows.reserve(kHeaderRows);
    rows.push_back({text(title(QT_TRANSLATE_NOOP("QObject", "SETUP")))});
    rows.push_back(setupRow({title(QT_TRANSLATE_NOOP("QObject", "Data Rate")),
                             title(QT_TRANSLATE_NOOP("QObject", "Average type")),
                             title(QT_TRANSLATE_NOOP("QObject", "Measurement Sampling Rate")),
                             title(QT_TRANSLATE_NOOP("QObject", "Average amount")),
                             title(QT_TRANSLATE_NOOP("QObject", "Measurement Range"))}));
    rows.push_back(setupRow({h.rateText, h.typeText, h.timeText, h.amountText, h.rangeText}));

    rows.push_back({text(title(QT_TRANSLATE_NOOP("QObject", "OFFSET")))});
    // This block has no temperature or total columns, so from the second group on it does not
    // stand above the DATA columns: with three fields and one temperature, group 1 starts here in
    // column 7, there in column 9.
    TRecordRow names(kFirstValueColumn);
    TRecordRow offsets(kFirstValueColumn);
    for (int g = 0; g < l.groups; ++g) {
        for (int i = 0; i < l.fields; ++i) {
            const int k = l.groupBegin(g) + i;
            names.push_back(wide(fieldName(i, h.unit)));
            // an offset record shorter than the channels gives zeros
            offsets.push_back({TRecordCell::Offset, k < h.offsets.size() ? double(h.offsets.at(k)) : 0.0, QString()});
        }
    }
    rows.push_back(std::move(names));
    rows.push_back(std::move(offsets));

    rows.push_back({text(title(QT_TRANSLATE_NOOP("QObject", "DATA")))});
    TRecordRow columns{text(QStringLiteral("hh")), text(QStringLiteral("min")), text(QStringLiteral("sec")),
                       text(QStringLiteral("msec"))};
    for (int g = 0; g < l.groups; ++g) {
        for (int i = 0; i < l.fields; ++i)
            columns.push_back(wide(fieldName(i, h.unit)));
        if (l.temperatures > 0)
            columns.push_back(wide(RecordTexts::temperatureName()));
        columns.push_back(wide(RecordTexts::totalName(h.unit)));
    }
    rows.push_back(std::move(columns));
    return rows;
}

void row(const TAveragedRow &r, const TRecordLayout &l, TRecordRow &out)
{
    out.clear();
    // the device time as a time of day, wrapping at 24 hours (negative too)
    constexpr qint64 kDay = 86400000;
    // The remainder of a negative time is negative, hence the added day: -1 ms becomes 86399999,
    // which is 23:59:59.999.
    const qint64 tod = (qint64(r.time) % kDay + kDay) % kDay;
    for (qint64 part : {tod / 3600000, tod / 60000 % 60, tod / 1000 % 60, tod % 1000})
        out.push_back({TRecordCell::Integer, double(part), QString()});
    const int n = r.values.size();
    // rowGroups() is 1 even for a layout without groups or temperatures, so such a row still gets
    // its values.
    for (int g = 0; g < l.rowGroups(); ++g) {
        const int begin = l.groupBegin(g);
        // A sample shorter than the layout ends the row here, without a total for the absent
        // groups.
        if (begin >= n)
            break;
        for (int i = begin; i < l.groupEnd(g, n); ++i)
            out.push_back(value(r.valid.at(i), r.values.at(i)));
        double total = 0;
        // Only the field channels go in, so a temperature never counts towards the magnitude; one
        // overloaded field makes the total an Overload cell.
        const bool valid = r.total(begin, l.fields, &total);
        out.push_back(value(valid, total));
    }
}

} // namespace RecordSheet
