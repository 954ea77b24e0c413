#pragma once

#include "malarmsettingsstruct.h"
#include "qsettingsslide.h"

class MAlarmSoundControls;
class QGridLayout;

// The "alarmSettings" page: the alarm sound and its repeat interval, kept in
// "alarm.ini" and sent to the numeric display.
class MAlarmGui : public QSettingsSlide
{
    Q_OBJECT
public:
    explicit MAlarmGui(QWidget *parent);

signals:
    void sendSettings(MAlarmSettingsStruct _settings);

public slots:
    void updateLanguage() override;
    void loadConfig(bool withEmit) override;
    void loadConfig();
    void prepareConfig() override;
    void showSoundFile(bool state);
    void searchSoundFile();
    void saveConfig() override;
    void updateGui() override;
    void discardConfig() override;
    void restoreDefaultConfig() override;

private:
    QGridLayout *m_grid = nullptr;
    MAlarmSoundControls *m_sound = nullptr;
    MAlarmSettingsStruct m_config;
};
