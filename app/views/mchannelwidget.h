#pragma once

#include "mchannelstruct.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <qcustomplot.h>

class CData;
class CDevices;
class MColorButton;
class MValueLine;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;

// The channel list beside the plot: one row per channel and one for BTotal,
// each with a colour button that shows or hides the channel's graph, the
// channel's offset and its peak-to-peak value in the plot's visible range.
// Visibility and colours are kept in "channels.ini".
class MChannelWidget : public QWidget
{
    Q_OBJECT
public:
    MChannelWidget(QWidget *parent, CData *data);
    ~MChannelWidget() override;

    // The label of row `row` of a list of `rows` rows (the last one BTotal).
    static QString rowLabel(int row, int rows);

signals:
    void sendChannelState(int t, bool checked);
    void sendOffsetChanged(int sensor, double offset);
    void sendColorChanged(QColor color, int id);
    void sendConfig(MChannelStruct cfg);
    void closeColor();

public slots:
    void setData(CData *pDat);
    void setChannelState(int t, bool state);
    void setAllChannelStates(bool state);
    void setAllChannelStatesX(bool state);
    void setAllChannelStatesY(bool state);
    void setAllChannelStatesZ(bool state);
    void setBTotalState(bool state);
    void resetOffset();
    void updateDisplay(bool active);
    void updateOffset();
    void loadSettings(bool withEmit = false);
    void updateLanguage();
    // The offset and peak-peak fields name the data store's unit again.
    void unitChanged();
    void saveSettings();
    void calculatePeak(QList<QCPRange> rangeList);
    void deviceChanged(CDevices *devs);

private slots:
    void updateGui();
    void handleColorChange(QColor color, int id);
    void handleOffsetChange(int id, double value);
    void handleStateChange(int id, bool state);

private:
    enum Toggle { ToggleX, ToggleY, ToggleZ, ToggleAll, ToggleBTotal, ToggleCount };

    int channelCount() const;
    void clearRows();
    void addRow(int row, int channels);
    void setAxisStates(int first, bool state);
    void setRowTips(int row);
    void hideRow(int row);
    static bool isTemperatureRow(int row);

    QList<MValueLine *> offsetFields;
    QList<MValueLine *> peakFields;
    CData *m_data;
    QGroupBox *toggleGroup = nullptr;
    QPushButton *m_toggles[ToggleCount] = {};
    QGroupBox *channelGroup = nullptr;
    QGridLayout *m_grid = nullptr;
    QLabel *m_headers[3] = {};
    QList<MColorButton *> channelButtons;
    MChannelStruct channelConfig;
    const QStringList rowLabels;
};
