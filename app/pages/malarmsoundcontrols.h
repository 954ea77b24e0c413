#pragma once

#include "malarmsettingsstruct.h"

#include <QObject>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

// The alarm-sound rows that the settings page and the alarm page share:
// "Standard Beep", "Search sound..", the sound file and the interval, in rows
// 10 to 40 of the page's grid. The sound-file rows are visible exactly while
// "Standard Beep" is off.
class MAlarmSoundControls : public QObject
{
    Q_OBJECT
public:
    MAlarmSoundControls(QWidget *page, QGridLayout *grid);

    void showRecord(const MAlarmSettingsStruct &record);
    void takeRecord(MAlarmSettingsStruct &record) const;
    void updateLanguage();

    QLabel *beepLabel = nullptr;
    QCheckBox *beepBox = nullptr;
    QPushButton *searchButton = nullptr;
    QLabel *fileLabel = nullptr;
    QLineEdit *fileEdit = nullptr;
    QLabel *intervalLabel = nullptr;
    QSpinBox *intervalBox = nullptr;

public slots:
    void showSoundFile(bool state);
    void searchSoundFile();

private:
    QWidget *m_page;
};
