#pragma once

#include "inirecord.h"
#include "inivaluefilter.h"

#include <QSettings>
#include <QString>
#include <QVariant>

// The one way into "ConfigFile.ini" (working folder, INI format). Its
// [General] keys ("GuiSize", "LogFileCount", the save page's keys) are Qt's
// top-level keys; files that were written with a group really named
// "General" ([%General]) are still read. Other parts own named groups
// ("SavePlot") and reach them through the group functions.
class CConfigFile
{
public:
    static QString fileName();
    static bool exists();

    CConfigFile();

    // [General] keys: read at the top level, else from a "General" group.
    bool contains(const QString &key) const;
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    void setValue(const QString &key, const QVariant &value);

    // A [General] value converted as the settings records convert theirs
    // (not a number, not finite or out of range gives 0).
    template <class T>
    T get(const QString &key, T defaultValue) const
    {
        return IniRecord::fromVariant<T>(value(key, QVariant::fromValue(defaultValue)));
    }

    // Keys of a named group other than [General].
    QVariant groupValue(const QString &group, const QString &key,
                        const QVariant &defaultValue = QVariant()) const;
    void setGroupValue(const QString &group, const QString &key, const QVariant &value);

    // Writes pending changes; true only when the file was really written.
    bool sync();

private:
    // Declared first: the file is freed of serialized values before
    // m_settings parses it.
    IniValueFilter::ReadableCopy m_source;
    QSettings m_settings;
};
