/*
 * Edits one alarm record, m_config, through the sound rows built by MAlarmSoundControls. Loading
 * fills the record from the file and then the rows. Accepting goes the other way: the rows are
 * read into the record, which is sent, stored and followed by the return to the main page.
 */
#include "malarmgui.h"

#include "settingsfiles.h"

#include "malarmsoundcontrols.h"

#include <QGridLayout>
#include <QSpinBox>

MAlarmGui::MAlarmGui(QWidget *parent)
    : QSettingsSlide(parent)
{
    m_grid = new QGridLayout;
    m_sound = new MAlarmSoundControls(this, m_grid);
    // The range comes before the value: a new QSpinBox ends at 99 and would cut the default of 300
    // down to that.
    m_sound->intervalBox->setRange(100, 99999);
    m_sound->intervalBox->setValue(m_config.Interval);
    setLayout(m_grid, 1);
    setSlideImage(QStringLiteral(":/Pictures/bell"));
    updateLanguage();
}

void MAlarmGui::loadConfig(bool withEmit)
{
    // When the file cannot be loaded, the rows stay as they are and nothing is sent.
    if (!m_config.loadFromFile(SettingsFiles::alarm(), QSettings::IniFormat))
        return;
    updateGui();
    if (withEmit)
        emit sendSettings(m_config);
}

void MAlarmGui::loadConfig()
{
    loadConfig(false);
}

void MAlarmGui::updateGui()
{
    m_sound->showRecord(m_config);
}

void MAlarmGui::showSoundFile(bool state)
{
    m_sound->showSoundFile(state);
}

void MAlarmGui::searchSoundFile()
{
    m_sound->searchSoundFile();
}

void MAlarmGui::prepareConfig()
{
    m_sound->takeRecord(m_config);
    emit sendSettings(m_config);
    saveConfig();
    emit sendBackToMain();
}

void MAlarmGui::saveConfig()
{
    m_config.saveToFile(SettingsFiles::alarm(), QSettings::IniFormat);
}

void MAlarmGui::discardConfig()
{
    loadConfig(false);
}

void MAlarmGui::restoreDefaultConfig()
{
    // Changes the record and the rows only; the file and the receivers of sendSettings follow in
    // prepareConfig.
    m_config = MAlarmSettingsStruct();
    updateGui();
}

void MAlarmGui::updateLanguage()
{
    setWindowTitle(tr("Alarm Settings"));
    m_sound->updateLanguage();
    QSettingsSlide::updateLanguage();
}
