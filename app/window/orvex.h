#pragma once

#include "madminhandle.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QSize>

#include <memory>

#include <qcustomplot.h>

#include <memory>

class CData;
class CDeviceSession;
class CDevices;
class CScan;
class CCustomPlot;
class DeveloperMenu;
class MAboutGui;
class MAlarmGui;
class MApplicationStyle;
class MChannelWidget;
class MClockLabel;
class MConsoleGui;
class MDataSettingsGui;
class MGraphics;
class MHoverWindow;
class MLanguageGui;
class MLanguageHandler;
class MNumericGui;
class MPlotQuickLaunch;
class MPlotSettingsGui;
class MSaveDataGui;
class MSavePlotGui;
class MSensorsGui;
class MSettingsGui;
class MSplitter;
class MStatusBar;
class MTopBarGui;
class MTumbler;
class SlidingStackedWidget;
class SwipeGestureEater;
class SwipeGestureRecognizer;
class QButtonGroup;
class QLabel;
class QSlide;
class QPushButton;
class QScrollArea;
class QSignalMapper;
class QTabWidget;
class QTimer;
class QToolBar;
struct MSaveConfigStruct;

// The program's main window: builds the data store, the device session (the
// registry, the TCP client, the acquisition worker and its scan thread),
// every page and view, wires them and shuts it all down. Devices are taken
// into use, measured and released through the session; the window shows
// what it reports. It sits inside a scroll area (the top-level window) so
// that the visible window may be smaller than the main window's minimum size.
class Orvex : public QMainWindow
{
    Q_OBJECT
public:
    explicit Orvex(QWidget *parent = nullptr);
    ~Orvex() override;

    static constexpr const char *kVersion = "0.1.6.21";

    // The top-level window (what is shown, closed and made full screen).
    QScrollArea *topLevel() const { return container; }
    CData *dataStore() const { return data; }
    CScan *worker() const { return scan; }
    CDeviceSession *deviceSession() const { return session.get(); }

    // Seam for the sensor file dialogs: a test answers instead of a dialog.
    // Returns the chosen file and the index of the chosen filter (0 sensor
    // parameters, 1 module layout), or an empty file when cancelled.
    struct FileChoice
    {
        QString file;
        int filterIndex = -1;
    };
    using FileChooser = std::function<FileChoice(QWidget *parent, bool save)>;
    void setFileChooser(FileChooser chooser) { fileChooser = std::move(chooser); }

signals:
    void startOffsetScan();
    void startDataScan();
    void sendDataReady(bool averageReady);
    void sendClosing(MSaveConfigStruct *);
    void sendLoading();
    void setUpdateAllowed(bool);
    void sendDeviceChanged(CDevices *devs);

public slots:
    void show();
    void handleOpacity();
    void updateLanguage();
    void updateDisplay();
    void prozstart(bool state);
    void prozstop();
    void setTimerLabel(int cnt);
    void filesensorenopen();
    void filesensorensave();
    void handleAdminVisibility(MAdminHandle::AdminStates adminState);
    void devDisconnected();
    void usedev(CDevices *dev, int id, bool state);
    void initdev(bool state);
    void changeAverage();
    void offsetUserChanged(int Sensor, double Offset);
    void enableGui(bool state);
    void showMainPage();
    void backToMainPage();
    void showPage(QString name);
    void showPageWithoutHide(QString name);
    void changeHelp();
    void handleFocusChange(QWidget *old, QWidget *now);
    void handleHoverExit(bool changeFocus);
    void handleHoverExit();
    void setNewAverage(int _ms);
    void handleVirtualKeyboardVisibleChange();
    void handleFullscreenToogle();
    void handleGuiSizeChange(int _guiSize);
    void updateTickLabels(QCPRange _range);
    void setxAxisLabelText(QString _text);
    void repositionHoverWindow();
    void deviceInit();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void init();
    void createWidgets();
    void createLayouts();
    void createGestures();
    void connectSignals();
    void setupWindow();
    void startScanThread();
    void loadSettings();
    void pauseViews();
    void showMainLook();
    // The Initialize button up again, and why.
    void refuseUse(const QString &text);
    bool askStopRecording(const QString &text);
    void unbindSpinBox();
    FileChoice chooseSensorFile(bool save);
    QList<QSlide *> backToMainPages() const;
    void addOuterPage(const QString &name, QWidget *page);

    MAdminHandle::AdminStates adminState = MAdminHandle::User;
    QString windowName;
    QString innerPageName;
    QString outerPageName;
    bool closing = false;
    bool autoSelectDone = false;
    QPointer<QWidget> focusedSpinBox;
    QSize largeMinimumSize{1280, 800};
    QSize normalMinimumSize{1100, 725};
    // Handed to the session, which owns the registry, the TCP client, the scan
    // thread and the index of the device in use.
    bool networkEnabled = true;
    QScrollArea *container = nullptr;
    QTimer *fadeTimer = nullptr;
    QMap<QString, int> pageIndex;
    QMap<QString, int> innerPageIndex;

    CData *data = nullptr;
    // Destroyed before the children, so that the scan thread has stopped
    // before the data store it writes to goes.
    std::unique_ptr<CDeviceSession> session;
    // The session's worker, for the connections of the views and pages.
    CScan *scan = nullptr;
    MApplicationStyle *appStyle = nullptr;
    MAdminHandle *adminHandle = nullptr;
    MPlotQuickLaunch *quickLaunch = nullptr;
    QPushButton *plotsButton = nullptr;
    QPushButton *valuesButton = nullptr;
    QPushButton *graphicsButton = nullptr;
    QButtonGroup *buttonGroup = nullptr;
    QToolBar *bottomBar = nullptr;
    QSignalMapper *buttonMapper = nullptr;
    QWidget *buttonBar = nullptr;
    SlidingStackedWidget *outerStack = nullptr;
    SlidingStackedWidget *innerStack = nullptr;
    QToolBar *topBarTools = nullptr;
    QPushButton *backButton = nullptr;
    QAction *backAction = nullptr;
    QAction *leftSpacerAction = nullptr;
    QLabel *pageLabel = nullptr;
    QAction *pageLabelAction = nullptr;
    QAction *rightSpacerAction = nullptr;
    QPushButton *helpButton = nullptr;
    QAction *helpAction = nullptr;
    MTopBarGui *topBar = nullptr;
    QAction *topBarAction = nullptr;
    MLanguageGui *languagePage = nullptr;
    MLanguageHandler *languageHandler = nullptr;
    MConsoleGui *consolePage = nullptr;
    MSensorsGui *sensorsPage = nullptr;
    DeveloperMenu *developerPage = nullptr;
    MPlotSettingsGui *plotSettingsPage = nullptr;
    MDataSettingsGui *dataSettingsPage = nullptr;
    MSaveDataGui *saveDataPage = nullptr;
    MSavePlotGui *savePlotPage = nullptr;
    CCustomPlot *plot = nullptr;
    MAboutGui *aboutPage = nullptr;
    QWidget *tabPane = nullptr;
    QWidget *central = nullptr;
    MNumericGui *numeric = nullptr;
    MSplitter *splitter = nullptr;
    MGraphics *graphics = nullptr;
    MAlarmGui *alarmPage = nullptr;
    MSettingsGui *settingsPage = nullptr;
    QWidget *plotArea = nullptr;
    QTabWidget *tabWidget = nullptr;
    QScrollArea *channelScroll = nullptr;
    MChannelWidget *channels = nullptr;
    MStatusBar *mainStatusBar = nullptr;
    MHoverWindow *hoverWindow = nullptr;
    MTumbler *picker = nullptr;
    QWidget *timeStrip = nullptr;
    MClockLabel *lowerTime = nullptr;
    MClockLabel *middleTime = nullptr;
    MClockLabel *upperTime = nullptr;
    QLabel *xAxisText = nullptr;
    // Without a parent: a child widget would be shown over the tool bar and take its clicks.
    std::unique_ptr<SwipeGestureEater> swipeEater;
    SwipeGestureRecognizer *swipeRecognizer = nullptr;
    FileChooser fileChooser;
};
