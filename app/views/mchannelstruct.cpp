#include "mchannelstruct.h"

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
    QSettings settings(fileName, format);
    settings << *this;
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool MChannelStruct::loadFromFile(const QString &fileName, QSettings::Format format)
{
    if (!QFile::exists(fileName)) {
        for (quint32 i = 0; i < count; ++i) {
            states[int(i)] = true;
            colors[int(i)] = palette[i % PaletteSize];
        }
        return true;
    }
    QSettings settings(fileName, format);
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
