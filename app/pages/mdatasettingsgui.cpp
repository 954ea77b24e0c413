/*
 * Edits the data rate and measurement range held in m_config. Records come in from the file
 * through loadConfig or from outside through showDataSettings, and both fill the widgets.
 * Accepting copies the widgets into the record and emits it with sendConfig; this page writes no
 * file itself.
 */
#include "mdatasettingsgui.h"

#include "settingsfiles.h"

#include "mrangecombobox.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace {
// The upper field value in tesla for each range code, so the order has to match the items of
// MRangeComboBox: code 2 is "3 T" and gives 3.
const double kRangeTesla[MRangeComboBox::kRangeCount] = {0.1, 0.5, 3, 20};
} // namespace

MDataSettingsGui::MDataSettingsGui(QWidget *parent)
    : QSettingsSlide(parent)
{
    createWidgets();
    updateLanguage();
    loadConfig(true);
}

void MDataSettingsGui::createWidgets()
{
    auto *grid = new QGridLayout;
    m_rateLabel = new QLabel(this);
    m_rateBox = new QSpinBox(this);
    m_rateBox->setRange(1, 50);
    m_rateBox->setValue(1);
    m_rangeLabel = new QLabel(this);
    m_rangeBox = new MRangeComboBox(this);
    m_rangeBox->setEditable(false);
    // The box fills itself in its constructor, so the items exist by now and each can carry its
    // value as user data.
    for (int i = 0; i < MRangeComboBox::kRangeCount; ++i)
        m_rangeBox->setItemData(i, kRangeTesla[i]);
    grid->addWidget(m_rateLabel, 10, 0);
    grid->addWidget(m_rateBox, 10, 1);
    grid->addWidget(m_rangeLabel, 20, 0);
    grid->addWidget(m_rangeBox, 20, 1);
    setLayout(grid, 1);
}

void MDataSettingsGui::setData(CData *pData)
{
    m_data = pData;
}

void MDataSettingsGui::loadConfig(bool withEmit)
{
    // Without a loaded record the widgets keep their values and no signal goes out.
    if (!m_config.loadFromFile(SettingsFiles::data(), QSettings::IniFormat))
        return;
    updateGui();
    if (withEmit)
        emit sendConfig(m_config);
}

void MDataSettingsGui::loadConfig()
{
    loadConfig(false);
}

void MDataSettingsGui::updateGui()
{
    m_rateBox->setValue(m_config.frequencyMs);
    // The record takes the range actually shown. With the box on item 0, a stored code of 7 leaves
    // the box there and becomes 0 in the record.
    m_config.MeasurementRange = m_rangeBox->showRange(m_config.MeasurementRange);
}

void MDataSettingsGui::prepareConfig()
{
    m_config.frequencyMs = m_rateBox->value();
    m_config.MeasurementRange = m_rangeBox->currentIndex();
    saveConfig();
    emit sendBackToMain();
}

// The record is stored by whoever puts it in force.
void MDataSettingsGui::saveConfig()
{
    emit sendConfig(m_config);
}

void MDataSettingsGui::showDataSettings(MDataSettingsStruct settings)
{
    // Only shows the settings; emitting sendConfig here would send back what has just been put in
    // force.
    m_config = settings;
    updateGui();
}

void MDataSettingsGui::restoreDefaultConfig()
{
    m_config = MDataSettingsStruct();
    updateGui();
}

void MDataSettingsGui::discardConfig()
{
    loadConfig(false);
}

void MDataSettingsGui::updateLanguage()
{
    setWindowTitle(tr("Data Settings"));
    m_rateLabel->setText(tr("Data rate"));
    m_rangeLabel->setText(tr("Measurement Range"));
    m_rateBox->setSuffix(tr(" ms"));
    QSettingsSlide::updateLanguage();
}
