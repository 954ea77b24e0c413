#pragma once

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QSettings>
#include <QString>

#include <array>

// Colour and visibility of every channel plus the BTotal entry ("channels.ini").
struct MChannelStruct
{
    static constexpr int PaletteSize = 11;

    quint32 count;          // channel count + 1; the last entry is BTotal
    QList<QColor> colors;
    QList<bool> states;     // true: graph shown
    std::array<QColor, PaletteSize> palette;

    explicit MChannelStruct(int channels = 3);

    bool saveToFile(const QString &fileName, QSettings::Format format) const;
    // Without the file every entry is shown in the palette's colours.
    bool loadFromFile(const QString &fileName, QSettings::Format format);
};

QSettings &operator<<(QSettings &settings, const MChannelStruct &record);
QSettings &operator>>(QSettings &settings, MChannelStruct &record);

Q_DECLARE_METATYPE(MChannelStruct)
