/*
 * Holds the titles and column arithmetic shared by the file types, and the defaults for a writer
 * without row or column limits or saves to wait for.
 */
#include "crecordwriter.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

QString RecordTexts::title(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

QString RecordTexts::fieldName(int field, const QString &unit)
{
    static const char axes[] = {'x', 'y', 'z'};
    return QStringLiteral("B") + QLatin1Char(axes[field % 3]) + QStringLiteral(" [") + unit + QLatin1Char(']');
}

QString RecordTexts::temperatureName()
{
    return QStringLiteral("T [\u00B0C]");
}

QString RecordTexts::totalName(const QString &unit)
{
    return QStringLiteral("BTotal [") + unit + QLatin1Char(']');
}

TRecordLayout TRecordLayout::from(int channelCount, int channelsPerTemperature)
{
    TRecordLayout l;
    if (channelsPerTemperature > 0) {
        l.fields = channelsPerTemperature;
        l.temperatures = 1;
    }
    // Only whole groups count: with three fields and one temperature, 8 channels give two groups,
    // 7 give one.
    l.groups = std::max(0, channelCount) / l.width();
    return l;
}

int TRecordLayout::groupEnd(int g, int valueCount) const
{
    // A single group of width 3 takes all of 4 values; with two groups, value 6 of 7 is left out.
    const int end = rowGroups() == 1 ? valueCount : (g + 1) * width();
    return std::min(end, valueCount);
}

CRecordWriter::~CRecordWriter() = default;

bool CRecordWriter::sheetFull() const
{
    return false;
}

int CRecordWriter::columnLimit() const
{
    return std::numeric_limits<int>::max();
}

bool CRecordWriter::waitForSaves(int)
{
    return true;
}
