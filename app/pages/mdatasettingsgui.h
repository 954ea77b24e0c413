#pragma once

#include "mdatasettingsstruct.h"
#include "qsettingsslide.h"

class CData;
class MRangeComboBox;
class QGridLayout;
class QLabel;
class QSpinBox;

// The "dataSettings" page: data rate and measurement range of
// "dataConfig.ini". Its working role is at start-up, when it sends the
// stored data settings to be put in force.
class MDataSettingsGui : public QSettingsSlide
{
    Q_OBJECT
public:
    explicit MDataSettingsGui(QWidget *parent);

signals:
    void updateConfig();
    void sendConfig(MDataSettingsStruct cfg);

public slots:
    void setData(CData *pData);
    void updateGui() override;
    void restoreDefaultConfig() override;
    void updateLanguage() override;
    void loadConfig(bool withEmit) override;
    void loadConfig();
    // The data settings in force, put in force elsewhere.
    void showDataSettings(MDataSettingsStruct settings);

private slots:
    void prepareConfig() override;
    void saveConfig() override;
    void discardConfig() override;

private:
    void createWidgets();

    MDataSettingsStruct m_config;
    CData *m_data = nullptr;
    QLabel *m_rateLabel = nullptr;
    QSpinBox *m_rateBox = nullptr;
    QLabel *m_rangeLabel = nullptr;
    MRangeComboBox *m_rangeBox = nullptr;
};
