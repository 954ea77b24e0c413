/*
 * Declares the Qt widget through which the operator drives the application: buttons and menus end
 * in signals, and the answers come back through public slots. Orvex connects the request signals
 * to itself, the scan worker, the data store and the plot, then calls slots such as
 * toggleInitializeButton and setGuiElements once the outcome is known. A click is therefore a
 * request, and what the bar shows has to follow the slots.
 */
#pragma once

#include "madminhandle.h"
#include "mapplicationstyle.h"

#include <QString>
#include <QWidget>

class CData;
class CDevices;
class QAction;
class QActionGroup;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QResizeEvent;
class QSignalMapper;
class QToolButton;
class QVBoxLayout;

// The command strip of the main page: device choice, Initialize, Refresh,
// Start/Pause, Stop, Offset, Save, Settings, Language, Size, About and Exit.
// It holds no measurement logic: it emits requests and shows the states the
// main window and the data store report back through its slots.
class MTopBarGui : public QWidget
{
    Q_OBJECT
public:
    MTopBarGui(QWidget *parent, CData *data);

signals:
    void sendShowPage(QString name);
    void sendShowClose();
    void sendShowSensors();
    void sendShowConsole();
    void sendShowSettings();
    void sendShowLanguage();
    void sendShowSaveMeasurement();
    void sendShowSavePlot();
    void sendNewAverage(int val);
    // True asks for a start, false for a pause; Orvex::prozstart also pauses when true arrives
    // while a measurement runs.
    void sendStartMeasurement(bool);
    // Orvex::prozstop drops this request when the operator chooses to keep a recording going; it
    // calls setStopMeasurement after the operator agreed.
    void sendStopMeasurement();
    void sendOffset();
    // Also emitted by Orvex::usedev when a device is released, so it can arrive without a click in
    // the offset menu.
    void sendOffsetReset();
    void sendShowAbout();
    void sendGuiSize(int state);
    void sendGetDevices();
    // State true takes the device at index id, false releases the one in use. Orvex::usedev
    // ignores dev and works on the session's own registry.
    void sendInitialize(CDevices *dev, int id, bool state);
    void stopSave();
    void sendLoadDataCSV(QString file);
    void sendLoadDataXLS(QString file);

public slots:
    void updateLanguage();
    void setDeviceActive(bool state);
    // Orvex passes false when a measurement starts and true once it has stopped.
    void setGuiElements(bool active);
    void setAdminMode(MAdminHandle::AdminStates state);
    void setGuiSize(MApplicationStyle::GuiSizeStates guiSize);
    void setData(CData *pDat);
    void setDeviceList(CDevices *devs);
    // Brings back the real outcome: Orvex passes false after a refused device and true again when
    // the operator cancels a release.
    void toggleInitializeButton(bool state);
    void setStartMeasurement(bool state);
    void resizeEvent(QResizeEvent *event) override;
    // May run twice for one size change, as both MApplicationStyle::sizeChanged and
    // Orvex::handleGuiSizeChange call for it, so it has to bear repetition.
    void refillLayout();
    void setStopMeasurement();
    void handleSaveStart();
    void handleSaveStop();
    void stopSaveTriggerd();
    void startScan();
    // What the device in use is doing, after its name in the device label
    // ("not answering since 10:42:05"); empty: its name alone.
    void setDeviceState(const QString &state);

private slots:
    void setInitialize(bool state);
    void refreshGui();
    void changeHelp();
    void showOffsetMenu();
    void showAdminMenu();
    void showSizeMenu();
    void showSettingMenu();
    void showSaveMenu();
    void loadData();

private:
    void createWidgets();
    void createLayout();
    void createConnections();
    void fillFirstRow(bool withStretch);
    void fillTrailingGroup(QHBoxLayout *row);
    void applyInitializeTexts();
    void applyStartLook(bool measuring);
    void popUnder(QMenu *menu, QWidget *button);

    QVBoxLayout *mainLayout = nullptr;
    QHBoxLayout *firstRow = nullptr;
    QHBoxLayout *secondRow = nullptr;
    QComboBox *deviceBox = nullptr;
    QToolButton *initializeButton = nullptr;
    QToolButton *refreshButton = nullptr;
    QToolButton *exitButton = nullptr;
    QToolButton *aboutButton = nullptr;
    QToolButton *helpButton = nullptr;
    QToolButton *saveButton = nullptr;
    QToolButton *languageButton = nullptr;
    QToolButton *sizeButton = nullptr;
    QActionGroup *sizeGroup = nullptr;
    QSignalMapper *sizeMapper = nullptr;
    QMenu *sizeMenu = nullptr;
    QAction *sizeNormalAction = nullptr;
    QAction *sizeLargeAction = nullptr;
    QAction *sizeExtraLargeAction = nullptr;
    QToolButton *settingsButton = nullptr;
    QMenu *settingsMenu = nullptr;
    QAction *plotSettingsAction = nullptr;
    QAction *alarmSettingsAction = nullptr;
    QMenu *saveMenu = nullptr;
    QAction *saveMeasurementAction = nullptr;
    QAction *savePlotAction = nullptr;
    QAction *loadMeasurementAction = nullptr;
    QToolButton *adminButton = nullptr;
    QMenu *adminMenu = nullptr;
    QAction *sensorsAction = nullptr;
    QAction *consoleAction = nullptr;
    QLabel *deviceLabel = nullptr;
    QString deviceState;
    QSignalMapper *pageMapper = nullptr;
    QPushButton *startButton = nullptr;
    QToolButton *offsetButton = nullptr;
    QMenu *offsetMenu = nullptr;
    QAction *offsetAction = nullptr;
    QAction *resetOffsetAction = nullptr;
    QPushButton *stopButton = nullptr;
    CData *data = nullptr;
    MAdminHandle::AdminStates adminState = MAdminHandle::User;
    CDevices *devices = nullptr;
};
