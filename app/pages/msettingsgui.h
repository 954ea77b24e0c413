#pragma once

#include "malarmsettingsstruct.h"
#include "mdatasettingsstruct.h"
#include "mnetworkconfigstruct.h"
#include "mplotconfigstruct.h"
#include "qsettingsslide.h"

#include <QPointer>

class CData;
class MAlarmSoundControls;
class MServiceGroup;
class MRangeComboBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class QVBoxLayout;

// The "settings" page: data acquisition, the plot's replot interval and x
// range, the alarm sound and the networked device's connection, edited and
// saved in one go.
class MSettingsGui : public QSettingsSlide
{
    Q_OBJECT
public:
    MSettingsGui(QWidget *parent, CData *data);

    // The place of the "Service" group (the WiFi bridge's firmware upgrade),
    // below "Connection". The page takes the widget over; a later call
    // replaces the earlier widget.
    void setServiceWidget(QWidget *widget);
    // The WiFi bridge's "Service" group the page makes for itself; null once
    // setServiceWidget has replaced it.
    MServiceGroup *serviceGroup() const;

signals:
    void sendStopData(bool stat);
    void sendDataSettings(MDataSettingsStruct _settings);
    void sendPlotSettings(MPlotConfigStruct _settings);
    void sendAlarmSettings(MAlarmSettingsStruct _settings);
    void sendSettingsToCDATA(QString settings);
    void sendNetworkSettings(MNetworkConfigStruct _settings);

public slots:
    // Looks for the WiFi bridge again; the main window runs it each time it
    // shows this page.
    void checkComPort();
    void updateLanguage() override;
    void setData(CData *dataPtr);
    void showSoundFile(bool state);
    void showCustomConnection(bool state);
    void showWiFiSettings(bool state);
    void searchSoundFile();
    void loadConfig(bool withEmit) override;
    void loadConfig();
    void updateGui() override;
    // The data settings in force, put in force elsewhere (a device taken
    // into use): shown, and their text sent to the data store.
    void showDataSettings(MDataSettingsStruct settings);

private slots:
    void prepareConfig() override;
    void discardConfig() override;
    void saveConfig() override;
    void restoreDefaultConfig() override;

private:
    void createWidgets();
    QGroupBox *createDataGroup();
    QGroupBox *createPlotGroup();
    QGroupBox *createAlarmGroup();
    QGroupBox *createConnectionGroup();
    QString settingsText() const;
    void showDataRecord();
    void splitIpAddress(const QString &ip);
    QString joinIpAddress() const;

    static constexpr int kIpParts = 4;

    CData *m_data = nullptr;
    MPlotConfigStruct m_plotConfig;
    MDataSettingsStruct m_dataConfig;
    MAlarmSettingsStruct m_alarmConfig;
    MNetworkConfigStruct m_networkConfig;

    QVBoxLayout *m_groups = nullptr;
    QGroupBox *m_dataGroup = nullptr;
    QLabel *m_rateLabel = nullptr;
    QSpinBox *m_rateBox = nullptr;
    QLabel *m_rangeLabel = nullptr;
    MRangeComboBox *m_rangeBox = nullptr;
    QLabel *m_unitLabel = nullptr;
    QComboBox *m_unitBox = nullptr;

    QGroupBox *m_plotGroup = nullptr;
    QLabel *m_replotLabel = nullptr;
    QSpinBox *m_replotBox = nullptr;
    QLabel *m_xRangeLabel = nullptr;
    QSpinBox *m_xRangeBox = nullptr;

    QGroupBox *m_alarmGroup = nullptr;
    MAlarmSoundControls *m_sound = nullptr;

    QGroupBox *m_connectionGroup = nullptr;
    QLabel *m_defaultWifiLabel = nullptr;
    QCheckBox *m_defaultWifiBox = nullptr;
    QLabel *m_ipLabel = nullptr;
    QSpinBox *m_ipBoxes[kIpParts] = {};
    QLabel *m_ipDots[kIpParts - 1] = {};
    QLabel *m_portLabel = nullptr;
    QSpinBox *m_portBox = nullptr;

    QPointer<QWidget> m_serviceWidget;
    QPointer<MServiceGroup> m_serviceGroup;
};
