#include "cplotfileparser.h"

namespace {

const QString kDegrees = QStringLiteral("\u00B0C");

// "," or "." as the decimal mark; a value is never written with grouping.
double number(QStringRef text, bool *ok)
{
    text = text.trimmed();
    if (!text.contains(QLatin1Char(',')))
        return text.toDouble(ok);
    return text.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(ok);
}

double number(const QString &text, bool *ok)
{
    return number(QStringRef(&text), ok);
}

quint32 timeField(const QVector<QStringRef> &fields, int i)
{
    bool ok = false;
    const quint32 v = i < fields.size() ? fields.at(i).trimmed().toUInt(&ok) : 0;
    return ok ? v : 0;
}

} // namespace

bool CPlotFileParser::parseHeader(const QStringList &lines, Header &h)
{
    if (lines.size() < kHeaderLines)
        return false;
    const QString &fields = lines.at(4);
    h.fieldChannels = fields.count(QLatin1Char('B'));
    if (h.fieldChannels < 1)
        return false;
    const int open = fields.indexOf(QLatin1Char('['));
    if (open < 0)
        return false;
    const int close = fields.indexOf(QLatin1Char(']'), open + 1);
    h.unit = fields.mid(open + 1, close < 0 ? -1 : close - open - 1);
    if (h.unit.size() < 1 || h.unit.size() > 2)
        return false;

    const QStringList offsetParts = QString(lines.at(5)).remove(QStringLiteral(";;;;")).split(QLatin1Char(';'));
    h.offsets.clear();
    for (int j = 0; j < h.fieldChannels; ++j) {
        bool ok = false;
        h.offsets.append(j < offsetParts.size() ? float(number(offsetParts.at(j), &ok)) : 0.0f);
    }

    const QString &titles = lines.at(7);
    h.temperatureChannels = titles.count(QLatin1Char('C'));
    h.totalChannels = titles.count(QStringLiteral("BTotal"));
    const QStringList columnTitles = titles.split(QLatin1Char(';')).mid(4);
    h.temperatureColumns.fill(false, h.columns());
    for (int j = 0; j < h.columns() && j < columnTitles.size(); ++j)
        h.temperatureColumns[j] = columnTitles.at(j).contains(kDegrees);
    return true;
}

bool CPlotFileParser::parseRow(const QString &line, int columns, RawDllData &row)
{
    if (!line.contains(QLatin1Char(';')))
        return false;
    // The first four ";" end the time fields.
    int split = -1;
    for (int n = 0; n < 4; ++n) {
        split = line.indexOf(QLatin1Char(';'), split + 1);
        if (split < 0)
            break;
    }
    const QVector<QStringRef> timeFields = (split < 0 ? line.midRef(0) : line.leftRef(split)).split(QLatin1Char(';'));
    const QVector<QStringRef> values
        = split < 0 ? QVector<QStringRef>() : line.midRef(split + 1).split(QLatin1Char(';'));

    if (row.count != columns)
        row.resize(columns);
    for (int j = 0; j < columns; ++j) {
        bool ok = false;
        const double v = j < values.size() ? number(values.at(j), &ok) : 0.0;
        row.values[j] = ok ? float(v) : 0.0f;
        row.status[j] = ok ? RawDllData::Valid : RawDllData::PositiveOverload;
    }
    // Unsigned arithmetic: a garbage field wraps instead of overflowing.
    row.time = qint32(timeField(timeFields, 0) * 3600000u + timeField(timeFields, 1) * 60000u
                      + timeField(timeFields, 2) * 1000u + timeField(timeFields, 3));
    return true;
}
