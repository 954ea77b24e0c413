#pragma once

#include "mdatasettingsstruct.h"

#include <QStatusBar>

class CData;
class QHBoxLayout;
class QLabel;

// The main window's status bar: on the left the status tip of the control
// under the pointer or a message, on the right the device data layout
// (sensors, channels and temperature channels per sensor) and the data rate.
class MStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    MStatusBar(QWidget *parent, CData *data);

public slots:
    void setDataPtr(CData *dataPtr);
    void updateDisplay();
    void updateLanguage();
    void showMessage(QString text, int timeout);
    void showMessage(QString text);
    void updateFrequency(MDataSettingsStruct cfg);

private:
    void createWidgets();
    void createLayout();

    CData *data = nullptr;
    QWidget *leftGroup = nullptr;
    QHBoxLayout *leftLayout = nullptr;
    QLabel *textIcon = nullptr;
    QLabel *messageLabel = nullptr;
    QWidget *rightGroup = nullptr;
    QHBoxLayout *rightLayout = nullptr;
    QLabel *boardIcon = nullptr;
    QLabel *sensorsCaption = nullptr;
    QLabel *sensorsValue = nullptr;
    QLabel *channelsCaption = nullptr;
    QLabel *channelsValue = nullptr;
    QLabel *temperatureCaption = nullptr;
    QLabel *temperatureValue = nullptr;
    QLabel *frequencyCaption = nullptr;
    QLabel *frequencyIcon = nullptr;
    QLabel *frequencyValue = nullptr;
};
