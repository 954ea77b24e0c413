#include "mchannelstruct.h"

#include "inifilestatus.h"
#include "inivaluefilter.h"

#include <QFile>

#include <algorithm>

namespace {
const QString kGroup = QStringLiteral("Channels");
const QString kArray = QStringLiteral("Channel");
const QString kState = QStringLiteral("state");
const QString kColor = QStringLiteral("color");
const QColor kBlack(0, 0, 0, 255);

// A stored array larger than this is not a channel list of ours.
constexpr int kMaxStoredEntries = 100000;

// A QColor as QSettings serializes it: the variant's type, then spec,
// alpha, red, green, blue and padding (QDataStream version 4.0, no null flag).
constexpr int kStreamedColorSize = 4 + 1 + 5 * 2;

// The stream bytes of a value that is exactly a serialized QColor with a
// known spec; empty for anything else.
QByteArray streamedColor(const IniValueFilter::Entry &entry)
{
    const QString prefix = QStringLiteral("@Variant(");
    const QString value = entry.elements.value(0);
    if (entry.list || !value.startsWith(prefix) || !value.endsWith(QLatin1Char(')'))
        || value.size() != prefix.size() + kStreamedColorSize + 1)
        return {};
    QByteArray bytes;
    for (const QChar c : value.midRef(prefix.size(), kStreamedColorSize)) {
        if (c.unicode() > 0xff)
            return {};
        bytes += char(c.unicode());
    }
    const bool isColor = bytes.startsWith(QByteArray("\0\0\0", 3) + char(QMetaType::QColor));
    const int spec = int(qint8(bytes.at(4)));
    return isColor && spec >= QColor::Invalid && spec <= QColor::ExtendedRgb ? bytes : QByteArray();
}

// "color" keys keep only a serialized QColor, rewritten as QSettings writes
// it; every other key only plain values.
std::optional<QByteArray> channelsValue(const IniValueFilter::Entry &entry, const QByteArray &rawValue)
{
    if (entry.key.section(QLatin1Char('/'), -1) != kColor)
        return IniValueFilter::plainValuesOnly(entry, rawValue);
    const QByteArray streamed = streamedColor(entry);
    if (streamed.isEmpty())
        return std::nullopt;
    return IniValueFilter::escapedVariant(streamed);
}

// A stored value that is not a colour gives an invalid colour.
QColor colorOf(const QVariant &v)
{
    return v.canConvert<QColor>() ? v.value<QColor>() : QColor();
}
// Fills the record's leading entries from the open "Channel" array; the
// surplus of a longer array is ignored, a shorter one leaves the rest.
void readEntries(QSettings &settings, int stored, MChannelStruct &record)
{
    for (int i = 0; i < int(record.count) && i < stored; ++i) {
        settings.setArrayIndex(i);
        record.states[i] = settings.value(kState, false).toBool();
        record.colors[i] = colorOf(settings.value(kColor, kBlack));
    }
}
} // namespace

MChannelStruct::MChannelStruct(int channels)
    : count(quint32(std::max(0, channels) + 1))
{
    for (quint32 i = 0; i < count; ++i) {
        colors.append(kBlack);
        states.append(false);
    }
    static const char *const names[PaletteSize] = {"blue", "red", "green", "yellow", "brown", "darkRed",
                                                   "magenta", "gray", "white", "cyan", "darkGreen"};
    for (int i = 0; i < PaletteSize; ++i)
        palette[size_t(i)] = QColor(QLatin1String(names[i]));
}

bool MChannelStruct::saveToFile(const QString &fileName, QSettings::Format format) const
{
    if (!IniValueFilter::dropSerializedValues(fileName, channelsValue))
        return false;
    QSettings settings(fileName, format);
    settings << *this;
    settings.sync();
    // A damaged old file reads as a format error; the new one is written.
    return settings.status() != QSettings::AccessError;
}

bool MChannelStruct::loadFromFile(const QString &fileName, QSettings::Format format)
{
    const QString problem = IniFileStatus::readProblem(fileName);
    if (!problem.isEmpty())
        IniFileStatus::noteUnreadable(fileName, problem);
    if (!QFile::exists(fileName) || !problem.isEmpty()) {
        for (quint32 i = 0; i < count; ++i) {
            states[int(i)] = true;
            colors[int(i)] = palette[i % PaletteSize];
        }
        return true;
    }
    const IniValueFilter::ReadableCopy source(fileName, channelsValue);
    QSettings settings(source.path(), format);
    settings.beginGroup(kGroup);
    const int stored = settings.beginReadArray(kArray);
    readEntries(settings, stored, *this);
    settings.endArray();
    settings.endGroup();
    return true;
}

QSettings &operator<<(QSettings &settings, const MChannelStruct &record)
{
    settings.beginGroup(kGroup);
    settings.beginWriteArray(kArray, int(record.count));
    for (int i = 0; i < int(record.count); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(kState, record.states.value(i));
        settings.setValue(kColor, record.colors.value(i));
    }
    settings.endArray();
    settings.endGroup();
    return settings;
}

QSettings &operator>>(QSettings &settings, MChannelStruct &record)
{
    settings.beginGroup(kGroup);
    const int stored = std::clamp(settings.beginReadArray(kArray), 0, kMaxStoredEntries);
    MChannelStruct loaded(stored);
    readEntries(settings, stored, loaded);
    settings.endArray();
    settings.endGroup();
    record = loaded;
    return settings;
}
