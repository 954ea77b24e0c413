/*
 * Edits the tick steps, the x range and the replot interval of the time plot. m_config is the
 * record in between: loadConfig fills it from the file and updateGui shows it, while prepareConfig
 * reads the boxes back and saveConfig stores and sends it. Edits in the boxes therefore have no
 * effect until the operator accepts them.
 */
#include "mplotsettingsgui.h"

#include "settingsfiles.h"

#include "pagetext.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace {

// Sub-ticks are edited as whole numbers; a stored fraction is cut off.
int wholeTicks(double ticks)
{
    // This test has to come first: std::clamp passes NaN through, and converting NaN to int is
    // undefined.
    if (!std::isfinite(ticks))
        return 0;
    // The limits keep the number within int before the conversion. 2.9 gives 2 and -2.9 gives -2,
    // which the box then raises to its minimum of 0.
    return int(std::trunc(std::clamp(ticks, -1e6, 1e6)));
}
} // namespace

MPlotSettingsGui::MPlotSettingsGui(QWidget *parent)
    : QSettingsSlide(parent)
{
    createWidgets();
    setSlideImage(QStringLiteral(":/Pictures/diagram"));
    updateLanguage();
}

void MPlotSettingsGui::createWidgets()
{
    m_grid = new QGridLayout;
    // The label is passed as a reference to the pointer, so the new label lands in the member that
    // updateLanguage uses later.
    auto row = [this](int r, QLabel *&label, QWidget *control) {
        label = new QLabel(this);
        m_grid->addWidget(label, r, 0);
        m_grid->addWidget(control, r, 1);
    };
    m_replotBox = new QSpinBox(this);
    // Each box gets its range before updateGui sets values, because a QSpinBox otherwise ends at
    // 99.
    m_replotBox->setRange(1, 10000);
    row(8, m_replotLabel, m_replotBox);
    m_yTickBox = new QDoubleSpinBox(this);
    m_yTickBox->setRange(0, 100);
    row(10, m_yTickLabel, m_yTickBox);
    m_xRangeBox = new QSpinBox(this);
    m_xRangeBox->setRange(1, 3600);
    row(40, m_xRangeLabel, m_xRangeBox);
    m_xTickBox = new QDoubleSpinBox(this);
    m_xTickBox->setRange(0, 100);
    row(50, m_xTickLabel, m_xTickBox);
    m_xSubBox = new QSpinBox(this);
    m_xSubBox->setRange(0, 100);
    row(60, m_xSubLabel, m_xSubBox);
    m_ySubBox = new QSpinBox(this);
    m_ySubBox->setRange(0, 100);
    row(70, m_ySubLabel, m_ySubBox);
    setLayout(m_grid, 1);
}

void MPlotSettingsGui::setData(CData *dataPtr)
{
    m_data = dataPtr;
}

void MPlotSettingsGui::updateGui()
{
    // A stored value outside the range of a box is shown as the nearest limit, so an x range of
    // 5000 appears as 3600 and is stored that way on accepting.
    m_replotBox->setValue(m_config.replotIntervalMs);
    m_yTickBox->setValue(m_config.yAxisTickStep);
    m_ySubBox->setValue(wholeTicks(m_config.yAxisSubTicks));
    m_xTickBox->setValue(m_config.xAxisTickStep);
    m_xSubBox->setValue(wholeTicks(m_config.xAxisSubTicks));
    m_xRangeBox->setValue(m_config.xAxisRange);
}

void MPlotSettingsGui::loadConfig(bool withEmit)
{
    // The result is not tested: the page shows the record, and sends it when asked, whether or not
    // the file could be read.
    m_config.loadFromFile(SettingsFiles::plot(), QSettings::IniFormat);
    updateGui();
    if (withEmit)
        emit sendConfig(m_config);
}

void MPlotSettingsGui::loadConfig()
{
    loadConfig(false);
}

void MPlotSettingsGui::prepareConfig()
{
    // Fields without a box, the two y-axis limits, keep what the record held.
    m_config.replotIntervalMs = m_replotBox->value();
    m_config.yAxisTickStep = m_yTickBox->value();
    m_config.yAxisSubTicks = m_ySubBox->value();
    m_config.xAxisTickStep = m_xTickBox->value();
    m_config.xAxisSubTicks = m_xSubBox->value();
    m_config.xAxisRange = m_xRangeBox->value();
    // saveConfig also emits sendConfig, so the signal is not repeated here.
    saveConfig();
    emit sendBackToMain();
}

void MPlotSettingsGui::saveConfig()
{
    m_config.saveToFile(SettingsFiles::plot(), QSettings::IniFormat);
    emit sendConfig(m_config);
}

void MPlotSettingsGui::discardConfig()
{
    restoreDefaultConfig();
}

void MPlotSettingsGui::restoreDefaultConfig()
{
    // Neither stores nor sends: the file and the plot keep the former settings until saveConfig
    // runs.
    m_config = MPlotConfigStruct();
    updateGui();
}

void MPlotSettingsGui::updateLanguage()
{
    setWindowTitle(tr("Plot Settings"));
    m_replotLabel->setText(tr("Replot Interval:"));
    m_yTickLabel->setText(tr("y-axis ticksteps:"));
    m_xRangeLabel->setText(tr("x-axis range:"));
    m_xTickLabel->setText(tr("x-axis ticksteps:"));
    m_xSubLabel->setText(tr("x-axis subticksteps:"));
    m_ySubLabel->setText(tr("y-axis subticksteps:"));
    m_replotBox->setSuffix(tr(" ms"));
    m_xRangeBox->setSuffix(tr(" s"));
    setHint({m_yTickBox}, tr("Edit the ticksteps of the y-axis"));
    setHint({m_xRangeBox}, tr("Edit range of the x-Axis"));
    setHint({m_xTickBox}, tr("Edit the ticksteps of the x-axis"));
    setHint({m_xSubBox}, tr("Edit the subticksteps of the x-axis"));
    setHint({m_ySubBox}, tr("Edit the subticksteps of the y-axis"));
    QSettingsSlide::updateLanguage();
}
