#pragma once

#include "inirecord.h"

#include <QMetaType>

// Alarm sound settings ("alarm.ini").
struct MAlarmSettingsStruct : IniRecord::Base<MAlarmSettingsStruct>
{
    // The defaults are the constructor's.
    bool SystemBeep;
    QString SoundFile; // a ".wav" file, used when SystemBeep is off
    qint32 Interval;   // ms between alarm sounds

    explicit MAlarmSettingsStruct(bool systemBeep = true, const QString &soundFile = QString(),
                                  qint32 interval = 300)
        : SystemBeep(systemBeep), SoundFile(soundFile), Interval(interval)
    {
    }

    static const char *iniGroup() { return "Alarm"; }
    template <class Self, class Visit>
    static void forEachField(Self &self, Visit &&visit)
    {
        visit("SystemBeep", self.SystemBeep, IniRecord::as<bool>);
        visit("SoundFile", self.SoundFile, IniRecord::as<QString>);
        visit("Interval", self.Interval, IniRecord::as<qint32>);
    }
};

Q_DECLARE_METATYPE(MAlarmSettingsStruct)
