#pragma once

#include "mdatasettingsstruct.h"

#include <QStatusBar>

class CData;
class QHBoxLayout;
class QLabel;

// The main window's status bar: on the left the status tip of the control
// under the pointer or a message, on the right the device data layout
// (sensors, channels and temperature channels per sensor) and the data rate.
// A message stands until the next one: a tip covers it while the pointer is
// on a control and leaving the control shows it again. A text too long for
// the bar is shortened in the middle; its tool tip holds it whole.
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
    // The status tip of the control under the pointer; an empty one shows
    // the standing message again.
    void showTip(QString tip);
    void updateFrequency(MDataSettingsStruct cfg);

public:
    // The standing message, whole.
    QString message() const { return standing; }

private:
    void createWidgets();
    void createLayout();

    CData *data = nullptr;
    QWidget *leftGroup = nullptr;
    QHBoxLayout *leftLayout = nullptr;
    QLabel *textIcon = nullptr;
    QLabel *messageLabel = nullptr;
    QString standing;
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
