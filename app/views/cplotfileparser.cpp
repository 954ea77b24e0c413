#include "cplotfileparser.h"

#include <algorithm>

namespace {

const QString kDegrees = QStringLiteral("\u00B0C");
constexpr int kTimeColumns = 4;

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

// A title, then its unit in brackets or nothing: "Bx [mT]", "T [°C]".
bool titled(const QString &title, const QString &name)
{
    if (!title.startsWith(name))
        return false;
    const QStringRef rest = title.midRef(name.size());
    return rest.isEmpty() || rest.startsWith(QLatin1Char(' ')) || rest.startsWith(QLatin1Char('['));
}

enum class Title { Field, Temperature, Total, Other };

Title kindOf(const QString &title)
{
    for (const char *axis : {"Bx", "By", "Bz"})
        if (titled(title, QLatin1String(axis)))
            return Title::Field;
    if (titled(title, QStringLiteral("BTotal")))
        return Title::Total;
    if (titled(title, QStringLiteral("T")) || title.contains(kDegrees))
        return Title::Temperature;
    return Title::Other;
}

// Walks the titles module by module: a module's field columns, its
// temperature and its BTotal, which ends the module (as does a field column
// after the temperature). The channels of a module follow those of the
// module before, in the order of a sample.
void placeColumns(CPlotFileParser::Header &h)
{
    int moduleStart = 0;
    int module = 0;
    int fields = 0;
    bool temperature = false;
    int totalColumn = -1;
    auto endModule = [&] {
        moduleStart += fields + (temperature ? 1 : 0);
        ++module;
        fields = 0;
        temperature = false;
    };
    h.graphOfColumn.fill(CPlotFileParser::kLeftOut, h.columnTitles.size());
    for (int c = 0; c < h.columnTitles.size(); ++c) {
        switch (kindOf(h.columnTitles.at(c).trimmed())) {
        case Title::Field:
            if (temperature)
                endModule();
            h.graphOfColumn[c] = moduleStart + fields++;
            break;
        case Title::Temperature:
            if (temperature)
                endModule();
            h.graphOfColumn[c] = moduleStart + fields;
            temperature = true;
            break;
        case Title::Total:
            if (fields == 0 && !temperature)
                break; // a second total of one module
            if (module == 0)
                totalColumn = c;
            endModule();
            break;
        case Title::Other:
            break;
        }
    }
    h.channels = moduleStart + fields + (temperature ? 1 : 0);
    // The first module's total follows the channels, as on the live plot.
    h.hasTotal = totalColumn >= 0;
    if (h.hasTotal)
        h.graphOfColumn[totalColumn] = h.channels;
}

} // namespace

bool CPlotFileParser::parseHeader(const QStringList &lines, Header &h)
{
    if (lines.size() < kHeaderLines)
        return false;
    const QString &fields = lines.at(4);
    h.fieldChannels = fields.count(QLatin1Char('B'));
    if (h.fieldChannels < 1 || h.fieldChannels > kMaxColumns)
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
    // Counted before splitting: a line of many thousand columns is refused
    // without building them.
    if (titles.count(QLatin1Char(';')) - (kTimeColumns - 1) > kMaxColumns)
        return false;
    h.columnTitles = titles.split(QLatin1Char(';')).mid(kTimeColumns);
    placeColumns(h);
    // Nothing to show: not a recording.
    return h.graphs() > 0;
}

bool CPlotFileParser::parseRow(const QString &line, const Header &h, RawDllData &row, bool *untitled)
{
    if (!line.contains(QLatin1Char(';')))
        return false;
    const int graphs = h.graphs();
    if (row.count != graphs)
        row.resize(graphs);
    const int columns = h.graphOfColumn.size();
    const int *graphOf = h.graphOfColumn.constData();
    auto put = [&row](int g, bool ok, double v) {
        row.values[g] = ok ? float(v) : 0.0f;
        row.status[g] = ok ? RawDllData::Valid : RawDllData::PositiveOverload;
    };
    if (untitled)
        *untitled = false;
    // One pass over the fields between the ";": the first four are the time
    // of day, then one per column. A missing field is not a number.
    quint32 time[kTimeColumns] = {};
    int field = 0;
    for (int start = 0;; ++field) {
        const int stop = line.indexOf(QLatin1Char(';'), start);
        const QStringRef text = line.midRef(start, (stop < 0 ? line.size() : stop) - start);
        const int column = field - kTimeColumns;
        if (column < 0) {
            bool ok = false;
            const quint32 v = text.trimmed().toUInt(&ok);
            time[field] = ok ? v : 0;
        } else if (column >= columns) {
            if (untitled)
                *untitled = true;
            break;
        } else if (graphOf[column] != kLeftOut) {
            bool ok = false;
            const double v = number(text, &ok);
            put(graphOf[column], ok, v);
        }
        if (stop < 0) {
            ++field;
            break;
        }
        start = stop + 1;
    }
    for (int column = std::max(0, field - kTimeColumns); column < columns; ++column) {
        if (graphOf[column] != kLeftOut)
            put(graphOf[column], false, 0);
    }
    // Unsigned arithmetic: a garbage field wraps instead of overflowing.
    row.time = qint32(time[0] * 3600000u + time[1] * 60000u + time[2] * 1000u + time[3]);
    return true;
}
