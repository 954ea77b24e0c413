/*
 * Builds the rows for choosing between the standard beep and a sound file and moves their values
 * to and from a settings record. The record stays with the page: showRecord fills the widgets and
 * takeRecord reads them. The beep box drives the visibility of the file rows through its toggled
 * signal.
 */
#include "malarmsoundcontrols.h"

#include "pagetext.h"
#include "soundfilechoice.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

MAlarmSoundControls::MAlarmSoundControls(QWidget *page, QGridLayout *grid)
    : QObject(page), m_page(page)
{
    beepLabel = new QLabel(page);
    beepBox = new QCheckBox(page);
    beepBox->setChecked(true);
    searchButton = new QPushButton(page);
    fileLabel = new QLabel(page);
    fileEdit = new QLineEdit(page);
    fileEdit->setEnabled(false); // shows the chosen path only
    intervalLabel = new QLabel(page);
    intervalBox = new QSpinBox(page);
    grid->addWidget(beepLabel, 10, 0);
    grid->addWidget(beepBox, 10, 1);
    grid->addWidget(searchButton, 20, 0, 1, 2);
    grid->addWidget(fileLabel, 30, 0);
    grid->addWidget(fileEdit, 30, 1);
    grid->addWidget(intervalLabel, 40, 0);
    grid->addWidget(intervalBox, 40, 1);
    // The connections follow below, so the first state is set by hand; true matches the box
    // checked above.
    showSoundFile(true);
    connect(beepBox, &QCheckBox::toggled, this, &MAlarmSoundControls::showSoundFile);
    connect(searchButton, &QPushButton::clicked, this, &MAlarmSoundControls::searchSoundFile);
}

void MAlarmSoundControls::showRecord(const MAlarmSettingsStruct &record)
{
    // A changed state emits toggled, which shows or hides the file rows; an unchanged one emits
    // nothing and the rows already fit.
    beepBox->setChecked(record.SystemBeep);
    fileEdit->setText(record.SoundFile);
    intervalBox->setValue(record.Interval);
}

void MAlarmSoundControls::takeRecord(MAlarmSettingsStruct &record) const
{
    record.SystemBeep = beepBox->isChecked();
    // The path is taken even while the beep is on and its row is hidden, so switching the beep off
    // later brings it back.
    record.SoundFile = fileEdit->text();
    record.Interval = intervalBox->value();
}

void MAlarmSoundControls::showSoundFile(bool state)
{
    searchButton->setVisible(!state);
    fileLabel->setVisible(!state);
    fileEdit->setVisible(!state);
}

void MAlarmSoundControls::searchSoundFile()
{
    const QString file = chooseSoundFile(m_page);
    // An empty result leaves the earlier path in place.
    if (!file.isEmpty())
        fileEdit->setText(file);
}

void MAlarmSoundControls::updateLanguage()
{
    beepLabel->setText(withColon(tr("Standard Beep")));
    searchButton->setText(tr("Search sound") + QStringLiteral(".."));
    fileLabel->setText(withColon(tr("Soundfile")));
    intervalLabel->setText(withColon(tr("Interval")));
    intervalBox->setSuffix(tr(" ms"));
}
