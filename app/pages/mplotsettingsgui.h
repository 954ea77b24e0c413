/*
 * Declares the page that edits an MPlotConfigStruct with one box for each editable field. Its
 * record passes from file to boxes and back, and sendConfig hands it to the plot.
 */
#pragma once

#include "mplotconfigstruct.h"
#include "qsettingsslide.h"

class CData;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QSpinBox;

// The "plotSettings" page: replot interval, x range and the tick steps of
// both axes, kept in "plot.ini" and sent to the plot.
class MPlotSettingsGui : public QSettingsSlide
{
    Q_OBJECT
public:
    explicit MPlotSettingsGui(QWidget *parent);

signals:
    void updateConfig();
    // The record goes out by value, so a receiver cannot change the one held by the page.
    void sendConfig(MPlotConfigStruct config);

public slots:
    void setData(CData *dataPtr);
    void updateGui() override;
    void loadConfig(bool withEmit) override;
    // With two overloads, a connection by member pointer has to pick one with qOverload.
    void loadConfig();
    void updateLanguage() override;

private slots:
    void prepareConfig() override;
    void saveConfig() override;
    void discardConfig() override;
    void restoreDefaultConfig() override;

private:
    void createWidgets();

    // The record last loaded, reset or accepted; edits in the boxes reach it in prepareConfig.
    MPlotConfigStruct m_config;
    CData *m_data = nullptr;
    QGridLayout *m_grid = nullptr;
    QLabel *m_replotLabel = nullptr;
    QSpinBox *m_replotBox = nullptr;
    QLabel *m_yTickLabel = nullptr;
    QDoubleSpinBox *m_yTickBox = nullptr;
    QLabel *m_xRangeLabel = nullptr;
    QSpinBox *m_xRangeBox = nullptr;
    QLabel *m_xTickLabel = nullptr;
    QDoubleSpinBox *m_xTickBox = nullptr;
    QLabel *m_xSubLabel = nullptr;
    // Whole numbers, while the record holds sub-ticks as double.
    QSpinBox *m_xSubBox = nullptr;
    QLabel *m_ySubLabel = nullptr;
    QSpinBox *m_ySubBox = nullptr;
};
