/*
 * Holds the alarm settings and lists their keys and defaults once, so that code which visits the
 * fields needs no list of its own.
 */
#pragma once

#include "inirecord.h"

#include <QMetaType>

// Alarm sound settings ("alarm.ini").
struct MAlarmSettingsStruct : IniRecord::Base<MAlarmSettingsStruct>
{
    bool SystemBeep = true;
    QString SoundFile;  // a ".wav" file, used when SystemBeep is off
    qint32 Interval = 300; // ms between alarm sounds

    // These default arguments take precedence over the member initialisers, so a new default has
    // to be entered there, here and in forEachField.
    explicit MAlarmSettingsStruct(bool systemBeep = true, const QString &soundFile = QString(),
                                  qint32 interval = 300)
        : SystemBeep(systemBeep), SoundFile(soundFile), Interval(interval)
    {
    }

    static const char *iniGroup() { return "Alarm"; }
    // Self is deduced, so one list serves a const record as well as a writable one.
    template <class Self, class Visit>
    static void forEachField(Self &self, Visit &&visit)
    {
        visit("SystemBeep", self.SystemBeep, true);
        visit("SoundFile", self.SoundFile, QString());
        visit("Interval", self.Interval, qint32(300));
    }
};

Q_DECLARE_METATYPE(MAlarmSettingsStruct)
