#pragma once

#include "cchannelaverager.h"
#include "malarmsettingsstruct.h"
#include "msaveconfigstruct.h"
#include "rawdlldata.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <array>
#include <functional>

class CData;
class CDevices;
class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QSoundEffect;
class QSpinBox;
class QTimer;

// The values page: averaged numbers of one sensor's Bx, By, Bz, T and BTotal
// with their offsets, held maxima and minima and the minimum and maximum
// alarms of each channel.
class MNumericGui : public QWidget
{
    Q_OBJECT
public:
    enum AverageType { ArithmeticMean = 10, GeometricMean = 12, HarmonicMean = 14, RMS = 20 };
    Q_ENUM(AverageType)

    static constexpr int ChannelIds = 5; // Bx, By, Bz, T, BTotal
    static constexpr int BTotalId = 4;

    MNumericGui(QWidget *parent, CData *data);

    // Whether an audio output exists; asked once per alarm settings record
    // (tests replace it).
    void setAudioOutputProbe(std::function<bool()> probe);

signals:
    void setThresholdMax(int channel, bool state, double value);
    void setThresholdMin(int channel, bool state, double value);
    void sendAverage(int avg);
    void sendAverageType(short type, QString typeString);
    // An alarm sound that cannot play, told once for the operator.
    void sendWarning(QString text);

public slots:
    void setDataPointer(CData *dataPtr);
    void setSettings(MAlarmSettingsStruct _settings);
    void setChannelAmount(int value);
    void updateLanguage();
    void updateDisplay(const RawDllData &_data);
    void stopUpdate();
    void startUpdate();
    // Greys the values while no new sample comes, and back.
    void setStale(bool stale);
    void changeGuiSize(int size);
    void updateOffset();
    void saveConfig(MSaveConfigStruct *con);
    void loadConfig();
    void deviceChanged(CDevices *devs);
    void unitChanged();

private slots:
    void addData();
    void beepSound();
    void setMaxAlarm(bool val);
    void setMinAlarm(bool val);
    void updateOptions(int id);
    void handleChannelChanged(int id);
    void averageTypeChanged();
    void buttonMaxToggled(bool tog);
    void buttonMinToggled(bool tog);

private:
    // The widgets of one channel's panel (hold and alarm groups).
    struct ChannelPanel
    {
        QGroupBox *panel = nullptr;
        QGroupBox *holdGroup = nullptr;
        QPushButton *holdMax = nullptr;
        QPushButton *holdMin = nullptr;
        QLabel *maxLabel = nullptr;
        QLabel *maxReadout = nullptr;
        QLabel *minLabel = nullptr;
        QLabel *minReadout = nullptr;
        QGroupBox *alarmGroup = nullptr;
        QPushButton *alarmMax = nullptr;
        QPushButton *alarmMin = nullptr;
        QLabel *alarmMaxLabel = nullptr;
        QLabel *alarmMinLabel = nullptr;
        QDoubleSpinBox *maxThreshold = nullptr;
        QDoubleSpinBox *minThreshold = nullptr;
    };

    void createWidgets();
    QGroupBox *createPanel(int id);
    void createLayout();
    void createConnections();
    void buildLabelTexts();
    // The channel buttons, panel titles and channel list name the data
    // store's unit.
    void showUnit();
    void setAllHolds(bool on, bool isMax);
    void holdAndAlarm(int id, float mean);
    void holdReadout(QLabel *readout, bool held, float mean, bool higher);
    void checkAlarm(int id, float mean);
    void raiseAlarm(int id, QPushButton *button);
    void toggleAlarm(int id, bool val, bool isMax);
    int alarmOwner(QObject *button, bool isMax) const;
    QUrl alarmSource() const;
    QSoundEffect *sound(int id);
    bool audioOutputAvailable();
    static QString cannotPlay(const QUrl &sound);
    void warnSoundOnce(const QString &text);
    int groupChannels() const;

    std::array<QTimer *, ChannelIds> m_beepTimers {};
    std::array<QSoundEffect *, ChannelIds> m_sounds {};
    MAlarmSettingsStruct m_alarmSettings;
    bool m_soundWarned = false;
    std::function<bool()> m_audioOutputProbe;
    enum class AudioOutput { Unknown, Present, Missing } m_audioOutput = AudioOutput::Unknown;
    std::array<QString, ChannelIds> m_labelTexts;
    CData *m_data;
    MSaveConfigStruct m_config;
    CChannelAverager m_window; // by channel id
    bool m_stopped = false;
    int m_selectedChannel = 0;
    bool m_firstWindow = true;

    std::array<QLabel *, 3> m_headings {};
    std::array<QLabel *, ChannelIds> m_valueLabels {};
    std::array<QLabel *, 3> m_offsetLabels {};
    std::array<QPushButton *, ChannelIds> m_channelButtons {};
    QButtonGroup *m_channelGroup = nullptr;
    QGroupBox *m_averageGroup = nullptr;
    QComboBox *m_methodSelector = nullptr;
    QLabel *m_amountLabel = nullptr;
    QSpinBox *m_amount = nullptr;
    std::array<ChannelPanel, ChannelIds> m_panels;
    QComboBox *m_sensorSelector = nullptr;
    QComboBox *m_channelList = nullptr;
};
