/*
 * Builds the main window and joins operator, device session and views. Construction creates the
 * widgets, wires them, puts the window inside a scroll area that becomes the real top level,
 * starts the scan thread and loads settings; show then fades the container in. Requests from the
 * top bar go to prozstart, prozstop and usedev, which ask the session and report the outcome back
 * to the bar, while readings flow from the worker through a delivery object to plot, store and
 * views. A page change pauses the views, and the end of the slide animation starts them again.
 */
#include "orvex.h"

#include "cblockparser1.h"
#include "ccustomplot.h"
#include "cdata.h"
#include "cdevicesession.h"
#include "cdevices.h"
#include "csampledelivery.h"
#include "cscan.h"
#include "csensorconfigparser.h"
#include "developermenu.h"
#include "inifilestatus.h"
#include "maboutgui.h"
#include "malarmgui.h"
#include "mapplicationstyle.h"
#include "mchannelwidget.h"
#include "mclocklabel.h"
#include "mconsolegui.h"
#include "mdatasettingsgui.h"
#include "mgraphics.h"
#include "mhoverwindow.h"
#include "mlanguagegui.h"
#include "mlanguagehandler.h"
#include "mnumericgui.h"
#include "mplotquicklaunch.h"
#include "mplotsettingsgui.h"
#include "mrendersvg.h"
#include "msaveconfigstruct.h"
#include "msavedatagui.h"
#include "msaveplotgui.h"
#include "msensorsgui.h"
#include "msettingsgui.h"
#include "msplitter.h"
#include "mstatusbar.h"
#include "mtopbargui.h"
#include "mtumbler.h"
#include "qslide.h"
#include "shelllog.h"
#include "slidingstackedwidget.h"
#include "swipegestureeater.h"
#include "swipegesturerecognizer.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalMapper>
#include <QSpinBox>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <cmath>

namespace {

// The largest value the number picker can show; a bigger one reads back clamped.
constexpr double kPickerMaximum = 9999.999;

// Reads the name from meta.bin in the working directory. A missing file gives the default name,
// one that exists but cannot be opened gives an empty name. The bytes up to the first zero, or all
// of them without one, are taken as UTF-8.
QString readWindowName()
{
    QFile meta(QStringLiteral("meta.bin"));
    if (!meta.exists())
        return QStringLiteral("Orvex");
    if (!meta.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = meta.readAll();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes);
}

// Turns milliseconds into a time of day and wraps at midnight: 90061001 is one day plus 3661001
// and reads 01:01:01.001.
QString clockText(qint64 ms)
{
    constexpr qint64 day = 24LL * 60 * 60 * 1000;
    qint64 wrapped = ms % day;
    // The remainder of a negative number is negative in C++, and QTime needs 0 to day - 1: -1
    // becomes 86399999, shown as 23:59:59.999.
    if (wrapped < 0)
        wrapped += day;
    return QTime::fromMSecsSinceStartOfDay(int(wrapped)).toString(QStringLiteral("HH:mm:ss.zzz"));
}

QWidget *expandingSpacer(QWidget *parent)
{
    auto *spacer = new QWidget(parent);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return spacer;
}

// Asked both when the measurement is stopped and when the window is closed.
QString stopScanQuestion()
{
    return Orvex::tr("Scan still getting saved. Stoping the scan will also end the saving.\n"
                     "Really stop scan?");
}

} // namespace

// windowName is read in the initialiser list because init already uses it for the about page and
// the window title.
Orvex::Orvex(QWidget *parent)
    : QMainWindow(parent)
    , windowName(readWindowName())
{
    // No parent here: setupWindow makes the container the parent of this window, so the destructor
    // has to delete it, and fadeTimer as well, by hand.
    container = new QScrollArea;
    container->setMinimumSize(200, 200);
    container->setFrameShape(QFrame::NoFrame);
    fadeTimer = new QTimer;
    fadeTimer->setInterval(25);
    connect(fadeTimer, &QTimer::timeout, this, &Orvex::handleOpacity);
    innerPageName = QStringLiteral("main");
    init();
    setVisible(false);
    // Both signals come after init, since their receivers are connected in connectSignals; earlier
    // they would reach nobody and the saved view settings would not load.
    emit sendLoading();
    emit setUpdateAllowed(true);
}

// The order matters. createWidgets sets the pointers that the later steps use, and connectSignals
// precedes loadSettings so that a signal sent while settings load finds its receivers.
void Orvex::init()
{
    createWidgets();
    createLayouts();
    createGestures();
    connectSignals();
    setupWindow();
    updateLanguage();
    startScanThread();
    loadSettings();
}

// Registers a page under the name that showPage and the top bar use. The stack index is stored
// rather than assumed, so pages can be added in another order as long as main stays first.
void Orvex::addOuterPage(const QString &name, QWidget *page)
{
    page->setObjectName(name);
    pageIndex.insert(name, outerStack->addWidget(page));
}

void Orvex::createWidgets()
{
    data = new CData(this);
    session = std::make_unique<CDeviceSession>(data, networkEnabled);
    scan = session->worker();
    appStyle = new MApplicationStyle(this);
    adminHandle = new MAdminHandle(this);
    quickLaunch = new MPlotQuickLaunch(this);

    plotsButton = new QPushButton(this);
    plotsButton->setCheckable(true);
    plotsButton->setIcon(QIcon(QPixmap::fromImage(MRenderSvg::render(QStringLiteral(":/Pictures/plots"), 64, 64))));
    valuesButton = new QPushButton(this);
    valuesButton->setCheckable(true);
    valuesButton->setIcon(QIcon(QPixmap::fromImage(MRenderSvg::render(QStringLiteral(":/Pictures/values"), 64, 64))));
    // Set before connectSignals links the toggled signals, so no page change follows; it matches
    // the numeric page, which is inner index 0.
    valuesButton->setChecked(true);
    graphicsButton = new QPushButton(this);
    graphicsButton->setCheckable(true);
    graphicsButton->setIcon(QIcon(QStringLiteral(":/Pictures/magnet")));
    // A button group is exclusive by default: checking one view button unchecks the other, so
    // exactly one view is selected.
    buttonGroup = new QButtonGroup(this);
    buttonGroup->addButton(valuesButton);
    buttonGroup->addButton(plotsButton);
    buttonGroup->addButton(graphicsButton);

    bottomBar = new QToolBar(this);
    bottomBar->setMovable(false);
    bottomBar->setFloatable(false);
    bottomBar->setAllowedAreas(Qt::BottomToolBarArea);
    bottomBar->setContextMenuPolicy(Qt::NoContextMenu);
    addToolBar(Qt::BottomToolBarArea, bottomBar);
    // The mapper turns a toggled button into a page name, which must be a key of innerPageIndex;
    // an unknown name would lead to index 0.
    buttonMapper = new QSignalMapper(this);
    buttonMapper->setMapping(valuesButton, QStringLiteral("mainFrame"));
    buttonMapper->setMapping(plotsButton, QStringLiteral("plots"));
    buttonMapper->setMapping(graphicsButton, QStringLiteral("graphics"));
    buttonBar = new QWidget(this);
    bottomBar->addWidget(buttonBar);

    outerStack = new SlidingStackedWidget(this);
    innerStack = new SlidingStackedWidget(this);

    topBarTools = addToolBar(tr("Control"));
    topBarTools->setObjectName(QStringLiteral("mainMenu"));
    topBarTools->setContextMenuPolicy(Qt::PreventContextMenu);
    topBarTools->setMovable(false);
    backButton = new QPushButton(this);
    backButton->setVisible(false);
    backButton->setIcon(QIcon(QStringLiteral(":/Pictures/back")));
    backButton->setEnabled(true);
    // A toolbar shows and hides an embedded widget through the action that addWidget returns, so
    // these actions are kept for showPage and showMainLook.
    backAction = topBarTools->addWidget(backButton);
    leftSpacerAction = topBarTools->addWidget(expandingSpacer(this));
    leftSpacerAction->setVisible(false);
    pageLabel = new QLabel(this);
    pageLabel->setObjectName(QStringLiteral("slidingPageLabel"));
    pageLabel->setTextFormat(Qt::PlainText);
    pageLabel->setVisible(false);
    pageLabelAction = topBarTools->addWidget(pageLabel);
    rightSpacerAction = topBarTools->addWidget(expandingSpacer(this));
    rightSpacerAction->setVisible(false);
    topBarTools->addSeparator();
    helpButton = new QPushButton(this);
    helpButton->setVisible(false);
    helpButton->setIcon(QIcon(QStringLiteral(":/Pictures/help")));
    helpAction = topBarTools->addWidget(helpButton);
    topBar = new MTopBarGui(this, data);
    topBarAction = topBarTools->addWidget(topBar);

    languagePage = new MLanguageGui(this);
    languageHandler = new MLanguageHandler(this);
    consolePage = new MConsoleGui(this);
    sensorsPage = new MSensorsGui(this);
    developerPage = new DeveloperMenu(this, data);
    sensorsPage->setData(data);
    savePlotPage = new MSavePlotGui(this);
    plotSettingsPage = new MPlotSettingsGui(this);
    plotSettingsPage->setData(data);
    dataSettingsPage = new MDataSettingsGui(this);
    dataSettingsPage->setData(data);
    saveDataPage = new MSaveDataGui(this, data);
    plot = new CCustomPlot(this, data);
    savePlotPage->appendPlot(QStringLiteral("DataPlot"), plot->getDataPlot());
    savePlotPage->appendPlot(QStringLiteral("FFT"), plot->getFftPlot());
    aboutPage = new MAboutGui(this);
    aboutPage->setApplicationName(windowName);
    aboutPage->setVersionNumber(QString::fromLatin1(kVersion));
    aboutPage->setCopyright(tr("© Quenlo Messtechnik. All rights reserved."));
    // One translated pattern serves all three contacts. The five-argument arg call replaces %1 to
    // %5 in a single pass, so a percent sign inside a value is not taken for a placeholder.
    const QString contact = QStringLiteral("%1\n%2\n") + tr("Phone: ") + QStringLiteral("%3\n") + tr("Fax: ")
                            + QStringLiteral("%4\n") + tr("e-Mail: ") + QStringLiteral("%5");
    aboutPage->setContactDetails(
        contact.arg(QStringLiteral("Quenlo Messtechnik"), QStringLiteral("Feldweg 1, 00000 Musterstadt"),
                    QStringLiteral("+00 100 2000"), QStringLiteral("+00 100 2001"), QStringLiteral("info@quenlo.example")),
        contact.arg(QStringLiteral("Pradix Institut"), QStringLiteral("Am Campus 5, 00000 Musterstadt"),
                    QStringLiteral("+00 100 3000"), QStringLiteral("+00 100 3001"), QStringLiteral("info@pradix.example")),
        contact.arg(QStringLiteral("Tovarn Systems"), QStringLiteral("Werkstrasse 9, 00000 Musterstadt"),
                    QStringLiteral("+00 100 4000"), QStringLiteral("+00 100 4001"), QStringLiteral("info@tovarn.example")));
    aboutPage->setAboutImage(QStringLiteral(":/Pictures/aboutImage"));

    tabPane = new QWidget(this);
    central = new QWidget;
    numeric = new MNumericGui(this, data);
    splitter = new MSplitter(Qt::Horizontal, this);
    graphics = new MGraphics(this);
    alarmPage = new MAlarmGui(this);
    settingsPage = new MSettingsGui(this, data);
    plotArea = new QWidget;
    tabWidget = new QTabWidget(central);
    channelScroll = new QScrollArea(this);
    channelScroll->setMinimumWidth(240);
    channelScroll->setFrameShape(QFrame::NoFrame);
    channelScroll->setWidgetResizable(true);
    QPalette white = channelScroll->palette();
    white.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::white));
    channelScroll->setPalette(white);
    channels = new MChannelWidget(channelScroll->viewport(), data);
    channelScroll->setWidget(channels);
    mainStatusBar = new MStatusBar(this, data);
    setStatusBar(mainStatusBar);

    // The access-level handler owns its own shortcuts (Ctrl+Alt+F10 and the
    // one X11 lets through).
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_Q)}) {
        // Both key sequences end in closeEvent, just like the Exit button, so the same questions
        // are asked.
        auto *closeShortcut = new QShortcut(keys, this);
        closeShortcut->setContext(Qt::WindowShortcut);
        connect(closeShortcut, &QShortcut::activated, this, &QWidget::close);
    }

    hoverWindow = new MHoverWindow(this);
    hoverWindow->hide();
    picker = new MTumbler(this);
    hoverWindow->setWidget(picker);
    if (!picker->isLoaded())
        qCWarning(lcShell) << "Number picker not available; spin boxes are edited without it";

    timeStrip = new QWidget(this);
    lowerTime = new MClockLabel(plotArea);
    middleTime = new MClockLabel(plotArea);
    middleTime->setAlignment(Qt::AlignCenter);
    upperTime = new MClockLabel(plotArea);
    upperTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    xAxisText = new QLabel(plotArea);
    xAxisText->setTextFormat(Qt::PlainText);
    lowerTime->setObjectName(QStringLiteral("lowerTimeLabel"));
    middleTime->setObjectName(QStringLiteral("middleTimeLabel"));
    upperTime->setObjectName(QStringLiteral("upperTimeLabel"));
    xAxisText->setObjectName(QStringLiteral("xAxisTextLabel"));

    // Must be the first page added: index 0 means the main page in showMainPage and backToMainPage
    // and is the fallback for an unknown name in showPage.
    pageIndex.insert(QStringLiteral("main"), outerStack->addWidget(innerStack));
    addOuterPage(QStringLiteral("settings"), settingsPage);
    addOuterPage(QStringLiteral("plotSettings"), plotSettingsPage);
    addOuterPage(QStringLiteral("dataSettings"), dataSettingsPage);
    addOuterPage(QStringLiteral("console"), consolePage);
    addOuterPage(QStringLiteral("sensors"), sensorsPage);
    addOuterPage(QStringLiteral("saveMeasurement"), saveDataPage);
    addOuterPage(QStringLiteral("savePlot"), savePlotPage);
    addOuterPage(QStringLiteral("aboutWindow"), aboutPage);
    addOuterPage(QStringLiteral("alarmSettings"), alarmPage);
    addOuterPage(QStringLiteral("languageGui"), languagePage);
    addOuterPage(QStringLiteral("devMenu"), developerPage);
    innerPageIndex.insert(QStringLiteral("mainFrame"), innerStack->addWidget(numeric));
    innerPageIndex.insert(QStringLiteral("plots"), innerStack->addWidget(splitter));
    innerPageIndex.insert(QStringLiteral("graphics"), innerStack->addWidget(graphics));
}

void Orvex::createLayouts()
{
    timeStrip->setStyleSheet(QStringLiteral("background: white"));
    auto *timeGrid = new QGridLayout(timeStrip);
    timeGrid->setRowStretch(0, 1);
    timeGrid->setColumnMinimumWidth(0, 40);
    timeGrid->addWidget(lowerTime, 1, 1, Qt::AlignLeft);
    timeGrid->addWidget(middleTime, 1, 2, Qt::AlignCenter);
    timeGrid->addWidget(upperTime, 1, 3, Qt::AlignRight);
    timeGrid->addWidget(xAxisText, 2, 2, Qt::AlignCenter);

    auto *plotGrid = new QGridLayout(plotArea);
    plotGrid->setContentsMargins(0, 0, 0, 0);
    plotGrid->setSpacing(0);
    // Only row 0 and column 0 stretch, so the plot takes spare space while the time strip and the
    // quick launch bar, which spans both rows, keep their size.
    plotGrid->setRowStretch(0, 1);
    plotGrid->setColumnStretch(0, 1);
    plotGrid->addWidget(plot->getWidgetPlot(), 0, 0);
    plotGrid->addWidget(timeStrip, 1, 0);
    plotGrid->addWidget(quickLaunch, 0, 2, 2, 1);

    auto *buttons = new QHBoxLayout(buttonBar);
    buttons->addWidget(valuesButton);
    buttons->addWidget(plotsButton);
    buttons->addWidget(graphicsButton);

    auto *tabs = new QHBoxLayout(tabPane);
    tabs->addWidget(tabWidget);
    tabWidget->addTab(channelScroll, tr("Sensors"));

    auto *centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->addWidget(outerStack);

    splitter->addWidget(tabPane);
    splitter->addWidget(plotArea);
    // Index 1 is plotArea, added second: it takes the width gained when the window grows, and the
    // channel pane, index 0, keeps its own.
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(true);
    splitter->setHandleWidth(40);
    splitter->setSymbol(1);
    splitter->setSymbolCount(4);
    splitter->setSymbolSizePercent(30);
    splitter->setSymbolSpacing(10);
    tabPane->resize(400, tabPane->height());
}

void Orvex::createGestures()
{
    swipeEater = std::make_unique<SwipeGestureEater>();
    const QList<QWidget *> filtered{plotSettingsPage, dataSettingsPage, consolePage, savePlotPage, saveDataPage,
                                    sensorsPage, aboutPage, alarmPage, languagePage, settingsPage, developerPage, this};
    for (QWidget *widget : filtered)
        widget->installEventFilter(swipeEater.get());
    // registerRecognizer hands the recognizer to Qt and returns a type id at run time; it is
    // stored because the destructor needs it to unregister.
    swipeRecognizer = new SwipeGestureRecognizer;
    swipeRecognizer->setGestureType(QGestureRecognizer::registerRecognizer(swipeRecognizer));
}

// Slots of one signal run in the order they are connected when they live in one thread, so the
// order of the lines below is part of the behaviour where a signal has several receivers.
void Orvex::connectSignals()
{
    connect(this, &Orvex::sendClosing, numeric, &MNumericGui::saveConfig);
    connect(this, &Orvex::sendClosing, quickLaunch, &MPlotQuickLaunch::saveConfig);
    connect(this, &Orvex::sendLoading, numeric, &MNumericGui::loadConfig);
    connect(this, &Orvex::sendLoading, quickLaunch, &MPlotQuickLaunch::loadConfig);
    connect(this, &Orvex::setUpdateAllowed, plot, &CCustomPlot::setUpdateAllowed);
    connect(this, &Orvex::sendDeviceChanged, numeric, &MNumericGui::deviceChanged);
    connect(this, &Orvex::sendDeviceChanged, channels, &MChannelWidget::deviceChanged);
    connect(this, &Orvex::sendDeviceChanged, graphics, &MGraphics::deviceChanged);

    // toggled also fires for the button that loses its check. The group unchecks the old button
    // before the new one reports, so the last name mapped is that of the checked button.
    for (QPushButton *button : {valuesButton, plotsButton, graphicsButton})
        connect(button, &QPushButton::toggled, buttonMapper, qOverload<>(&QSignalMapper::map));
    connect(buttonMapper, &QSignalMapper::mappedString, this, &Orvex::showPageWithoutHide);
    connect(backButton, &QPushButton::clicked, this, &Orvex::backToMainPage);
    connect(helpButton, &QPushButton::clicked, this, &Orvex::changeHelp);

    connect(topBar, &MTopBarGui::sendShowClose, this, &QWidget::close);
    connect(topBar, &MTopBarGui::sendStartMeasurement, this, &Orvex::prozstart);
    connect(topBar, &MTopBarGui::sendStopMeasurement, this, &Orvex::prozstop);
    // A direct connection runs startOffset at once in the thread of the top bar instead of queuing
    // it for the worker's event loop.
    connect(topBar, &MTopBarGui::sendOffset, scan, &CScan::startOffset, Qt::DirectConnection);
    connect(topBar, &MTopBarGui::sendOffsetReset, data, &CData::resetOffset);
    connect(topBar, &MTopBarGui::sendOffsetReset, channels, &MChannelWidget::resetOffset);
    connect(topBar, &MTopBarGui::sendOffsetReset, numeric, &MNumericGui::updateOffset);
    connect(topBar, &MTopBarGui::sendShowAbout, aboutPage, &MAboutGui::showAbout);
    connect(topBar, &MTopBarGui::sendShowPage, this, &Orvex::showPage);
    connect(topBar, &MTopBarGui::sendGuiSize, appStyle, &MApplicationStyle::setGuiSizeState);
    connect(topBar, &MTopBarGui::sendGuiSize, this, &Orvex::handleGuiSizeChange);
    connect(topBar, &MTopBarGui::sendGuiSize, plot, &CCustomPlot::setFontSize);
    connect(topBar, &MTopBarGui::sendLoadDataCSV, plot, &CCustomPlot::loadPlotDataCSV);
    connect(topBar, &MTopBarGui::sendLoadDataXLS, plot, &CCustomPlot::loadPlotDataXLS);
    connect(topBar, &MTopBarGui::sendGetDevices, this, &Orvex::deviceInit);
    connect(topBar, &MTopBarGui::sendInitialize, this, &Orvex::usedev);

    // Every view that shows the unit follows the session's.
    connect(session.get(), &CDeviceSession::unitChanged, plot, &CCustomPlot::unitChanged);
    connect(session.get(), &CDeviceSession::unitChanged, numeric, &MNumericGui::unitChanged);
    connect(session.get(), &CDeviceSession::unitChanged, channels, &MChannelWidget::unitChanged);
    connect(session.get(), &CDeviceSession::unitChanged, graphics, &MGraphics::unitChanged);
    connect(session.get(), &CDeviceSession::dataSettingsChanged, mainStatusBar, &MStatusBar::updateFrequency);
    connect(session.get(), &CDeviceSession::dataSettingsChanged, settingsPage, &MSettingsGui::showDataSettings);
    connect(session.get(), &CDeviceSession::dataSettingsChanged, dataSettingsPage,
            &MDataSettingsGui::showDataSettings);
    connect(session.get(), &CDeviceSession::deviceLost, this, &Orvex::devDisconnected);
    connect(session.get(), &CDeviceSession::fault, mainStatusBar, qOverload<QString>(&MStatusBar::showMessage));
    connect(session.get(), &CDeviceSession::deviceState, topBar, &MTopBarGui::setDeviceState);
    connect(session.get(), &CDeviceSession::stale, numeric, &MNumericGui::setStale);
    connect(session.get(), &CDeviceSession::stale, graphics, &MGraphics::setStale);
    // The worker sends readings in batches. The delivery object is a child of this window, so
    // deliver runs in the window's thread, and plot, store, numeric view and graphics then get the
    // data there, in that order.
    auto *samples = new CSampleDelivery(this);
    connect(scan, &CScan::sendAverageBatch, samples, &CSampleDelivery::deliver);
    connect(samples, &CSampleDelivery::sendAverageData, plot, &CCustomPlot::replot);
    connect(samples, &CSampleDelivery::sendAverageData, data, &CData::appendData);
    connect(samples, &CSampleDelivery::sendAverageData, numeric, &MNumericGui::updateDisplay);
    connect(samples, &CSampleDelivery::sendAverageData, graphics, &MGraphics::updateDisplay);
    connect(scan, &CScan::sendOffsetReady, channels, &MChannelWidget::updateOffset);
    connect(scan, &CScan::sendOffsetReady, numeric, &MNumericGui::updateOffset);
    connect(scan, &CScan::sendDevices, topBar, &MTopBarGui::setDeviceList);
    connect(numeric, &MNumericGui::sendWarning, mainStatusBar, qOverload<QString>(&MStatusBar::showMessage));

    connect(data, &CData::saveStoped, topBar, &MTopBarGui::handleSaveStop);
    connect(data, &CData::saveStarted, topBar, &MTopBarGui::handleSaveStart);
    connect(data, &CData::sendSaveError, mainStatusBar, qOverload<QString>(&MStatusBar::showMessage));

    // The sensors page's own back request stays unconnected: it leaves
    // through the back button and the swipe eater.
    for (QSlide *page : backToMainPages())
        connect(page, &QSlide::sendBackToMain, this, &Orvex::showMainPage);

    connect(scan, &CScan::updateSensorData, sensorsPage, &MSensorsGui::updateData);
    connect(scan, &CScan::sendDeveloperResponse, developerPage, &DeveloperMenu::gotDeveloperResponse);
    connect(scan, &CScan::sendInputText, consolePage, &MConsoleGui::insertInputText);
    connect(scan, &CScan::sendOutputText, consolePage, &MConsoleGui::insertOutputText);
    connect(settingsPage, &MSettingsGui::sendAlarmSettings, numeric, &MNumericGui::setSettings);
    connect(settingsPage, &MSettingsGui::sendStopData, session->registry(), &CDevices::setHaltDataNetwork,
            Qt::DirectConnection);
    connect(settingsPage, &MSettingsGui::sendDataSettings, session.get(), &CDeviceSession::setDataSettings,
            Qt::DirectConnection);
    // A signal connected to a signal: new data settings make the views rebuild their texts, after
    // the session has already been called through the direct connection above.
    connect(settingsPage, &MSettingsGui::sendDataSettings, languageHandler, &MLanguageHandler::sendUpdateLanguage);
    connect(settingsPage, &MSettingsGui::sendPlotSettings, plot, &CCustomPlot::setPlotConfig);
    connect(settingsPage, &MSettingsGui::sendSettingsToCDATA, data, &CData::getSettingsData);
    connect(alarmPage, &MAlarmGui::sendSettings, numeric, &MNumericGui::setSettings);
    connect(dataSettingsPage, &MDataSettingsGui::sendConfig, session.get(), &CDeviceSession::setDataSettings,
            Qt::DirectConnection);
    connect(dataSettingsPage, &MDataSettingsGui::sendConfig, languageHandler, &MLanguageHandler::sendUpdateLanguage);
    connect(plotSettingsPage, &MPlotSettingsGui::sendConfig, plot, &CCustomPlot::setPlotConfig);
    connect(plotSettingsPage, &MPlotSettingsGui::updateConfig, this, &Orvex::updateDisplay);
    connect(sensorsPage, &MSensorsGui::sendSensorLoad, this, &Orvex::filesensorenopen);
    connect(sensorsPage, &MSensorsGui::sendSensorSave, this, &Orvex::filesensorensave);
    connect(sensorsPage, &MSensorsGui::sendSensorRead, scan, &CScan::readAllSlavesRom);
    connect(sensorsPage, &MSensorsGui::sendSensorWrite, scan, &CScan::writeAllSlavesRom);
    connect(consolePage, &MConsoleGui::sendText, scan, qOverload<QString>(&CScan::sendText));
    connect(developerPage, &DeveloperMenu::sendText, scan, qOverload<QString, bool>(&CScan::sendText));
    connect(numeric, &MNumericGui::sendAverage, saveDataPage, &MSaveDataGui::setAverageValue);
    connect(numeric, &MNumericGui::sendAverageType, saveDataPage, &MSaveDataGui::setAverageMethod);

    // Queued, so the plot changes only after the channel widget has finished its own handler and
    // control is back in the event loop.
    connect(channels, &MChannelWidget::sendChannelState, plot, &CCustomPlot::setChannelState, Qt::QueuedConnection);
    connect(channels, &MChannelWidget::sendOffsetChanged, this, &Orvex::offsetUserChanged);
    connect(channels, &MChannelWidget::sendColorChanged, plot, &CCustomPlot::changeGraphColor);
    connect(channels, &MChannelWidget::sendConfig, plot, &CCustomPlot::setChannelConfig);
    connect(quickLaunch, &MPlotQuickLaunch::sendAutoScaleX, plot, &CCustomPlot::setAutoScaleX);
    connect(quickLaunch, &MPlotQuickLaunch::sendAutoScaleY, plot, &CCustomPlot::setAutoScaleY);
    connect(quickLaunch, &MPlotQuickLaunch::sendFitToData, plot, &CCustomPlot::fitToData);
    connect(quickLaunch, &MPlotQuickLaunch::sendAverageChanged, this, &Orvex::setNewAverage);
    connect(plot, &CCustomPlot::sendRange, this, &Orvex::updateTickLabels);
    connect(plot, &CCustomPlot::sendXAxisLabelText, this, &Orvex::setxAxisLabelText);
    connect(plot, &CCustomPlot::sendRangeList, channels, &MChannelWidget::calculatePeak);
    connect(savePlotPage, &MSavePlotGui::updatePlots, plot, &CCustomPlot::updateDataPlot);
    connect(savePlotPage, &MSavePlotGui::updatePlots, plot, &CCustomPlot::updateFftPlot);
    connect(numeric, &MNumericGui::setThresholdMax, plot, &CCustomPlot::setThresholdLineMax);
    connect(numeric, &MNumericGui::setThresholdMin, plot, &CCustomPlot::setThresholdLineMin);

    connect(appStyle, &MApplicationStyle::sendGuiSize, topBar, &MTopBarGui::setGuiSize);
    connect(appStyle, &MApplicationStyle::sizeChanged, topBar, &MTopBarGui::refillLayout);
    connect(adminHandle, &MAdminHandle::sendAdminStatus, this, &Orvex::handleAdminVisibility);
    connect(adminHandle, &MAdminHandle::sendAdminStatus, topBar, &MTopBarGui::setAdminMode);
    connect(languageHandler, &MLanguageHandler::sendLanguages, languagePage, &MLanguageGui::setLanguages);
    connect(languageHandler, &MLanguageHandler::sendCurrentLanguage, languagePage, &MLanguageGui::setCurrentLanguage);
    connect(languagePage, &MLanguageGui::sendLanguageChanged, languageHandler, &MLanguageHandler::setNewLanguage);
    connect(languageHandler, &MLanguageHandler::sendUpdateLanguage, this, &Orvex::updateLanguage);
    // A box before the window is up would block start-up on a black screen.
    connect(languageHandler, &MLanguageHandler::sendWarning, this, [this](QString title, QString text) {
        if (topLevel()->isVisible())
            QMessageBox::warning(this, title, text);
        else
            mainStatusBar->showMessage(title + QStringLiteral(": ") + text);
    });
    connect(swipeEater.get(), &SwipeGestureEater::gestureRight, this, &Orvex::backToMainPage);
    connect(swipeEater.get(), &SwipeGestureEater::sendExit, this, &Orvex::backToMainPage);
    connect(swipeEater.get(), &SwipeGestureEater::toogleFullscreen, this, &Orvex::handleFullscreenToogle);
    // The counterpart of pauseViews: a page change stops these three views, and the end of the
    // slide animation is what starts them again, for both stacks.
    for (SlidingStackedWidget *stack : {outerStack, innerStack}) {
        connect(stack, &SlidingStackedWidget::animationFinished, numeric, &MNumericGui::startUpdate);
        connect(stack, &SlidingStackedWidget::animationFinished, plot, &CCustomPlot::enableReplot);
        connect(stack, &SlidingStackedWidget::animationFinished, graphics, &MGraphics::startUpdate);
    }

    connect(hoverWindow, &MHoverWindow::sendExit, this, qOverload<>(&Orvex::handleHoverExit));
    connect(qApp, &QApplication::focusChanged, this, &Orvex::handleFocusChange);
    connect(QGuiApplication::inputMethod(), &QInputMethod::visibleChanged, this,
            &Orvex::handleVirtualKeyboardVisibleChange);
    connect(languageHandler, &MLanguageHandler::sendUpdateLanguage, topBar, &MTopBarGui::updateLanguage);
    connect(languageHandler, &MLanguageHandler::sendUpdateLanguage, mainStatusBar, &MStatusBar::updateLanguage);
    connect(languageHandler, &MLanguageHandler::sendUpdateLanguage, numeric, &MNumericGui::updateLanguage);
    connect(languageHandler, &MLanguageHandler::sendUpdateLanguage, channels, &MChannelWidget::updateLanguage);
    connect(languageHandler, &MLanguageHandler::sendUpdateLanguage, graphics, &MGraphics::updateLanguage);
    connect(languageHandler, &MLanguageHandler::sendUpdateLanguage, plot, &CCustomPlot::updateLanguage);
    connect(languageHandler, &MLanguageHandler::sendUpdateLanguage, quickLaunch, &MPlotQuickLaunch::updateLanguage);
    for (QSlide *page : backToMainPages())
        connect(languageHandler, &MLanguageHandler::sendUpdateLanguage, page, &QSlide::updateLanguage);
    // The sensors page is not in backToMainPages, so it needs its own line to follow the language.
    connect(languageHandler, &MLanguageHandler::sendUpdateLanguage, sensorsPage, &QSlide::updateLanguage);
}

// Used for two jobs in connectSignals: the way back to the main page and the language update. A
// new page left out of this list gets neither.
QList<QSlide *> Orvex::backToMainPages() const
{
    return {consolePage, plotSettingsPage, dataSettingsPage, saveDataPage, aboutPage,
            savePlotPage, alarmPage,   languagePage,     settingsPage, developerPage};
}

void Orvex::setupWindow()
{
    setObjectName(windowName);
    setWindowTitle(windowName + QLatin1Char(' ') + QLatin1String(kVersion));
    resize(1300, 850);
    setMinimumSize(appStyle->getGuiSizeState() < MApplicationStyle::Large ? normalMinimumSize : largeMinimumSize);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Taking the window in resizes it to the container's viewport; the
    // container takes the window's intended size instead.
    const QSize intended = size();
    container->setWidget(this);
    // The scroll area now resizes the window to its viewport, so the container's size decides the
    // window's size; below the window's minimum size it scrolls instead.
    container->setWidgetResizable(true);
    container->resize(intended);
    // The container is the top-level window now, so the title has to be set on it to be seen.
    container->setWindowTitle(windowTitle());
    container->setObjectName(objectName());
    // No device is in use yet, so the measuring views start disabled; initdev enables them.
    enableGui(false);
    setCentralWidget(central);
    repositionHoverWindow();
}

void Orvex::startScanThread()
{
    session->startThread();
}

// Loads the saved state into widgets that are already connected. The size is applied first, and
// the list of unreadable files is taken last, after the loads above have run.
void Orvex::loadSettings()
{
    appStyle->loadSettings();
    data->guiSize = appStyle->getGuiSizeState();
    handleGuiSizeChange(data->guiSize);
    deviceInit();
    languageHandler->initLanguageHandler(QString());
    plotSettingsPage->loadConfig(true);
    dataSettingsPage->loadConfig(true);
    channels->loadSettings(true);
    alarmPage->loadConfig(true);
    plot->updateLanguage();
    settingsPage->loadConfig(false);
    const QStringList unreadable = IniFileStatus::takeUnreadable();
    if (!unreadable.isEmpty())
        mainStatusBar->showMessage(tr("Settings that cannot be read, their defaults are used: %1")
                                       .arg(unreadable.join(QStringLiteral(", "))));
}

Orvex::~Orvex()
{
    emit setUpdateAllowed(false);
    QGestureRecognizer::unregisterRecognizer(Qt::GestureType(swipeRecognizer->gestureType()));
    // Shut down without asking: the recording is finished, the measurement
    // and the device stopped whatever the state.
    data->StopScan();
    prozstop();
    // closeEvent may already have released the device, so this is done only while one is in use.
    if (session->inUse())
        usedev(session->registry(), session->usedIndex(), false);
    session->shutdown();
    delete fadeTimer;
    // The scroll area owns its widget and would delete this window a second time from its own
    // destructor; taking the widget out first ends that ownership.
    container->takeWidget();
    delete container;
}

// --- measurement -------------------------------------------------------------

void Orvex::show()
{
    // Fades in instead of appearing at once: the opacity is 0 before the container is shown, and
    // fadeTimer then raises it in handleOpacity.
    container->setWindowOpacity(0);
    QMainWindow::show();
    container->show();
    fadeTimer->start();
}

// Runs every 25 ms while fadeTimer is active and changes the opacity by 0.05, so a fade lasts
// about half a second. The closing flag decides the direction.
void Orvex::handleOpacity()
{
    if (!closing) {
        // With exactly one device listed it is taken without a click; with none or several the
        // operator chooses. The flag is set before the call, so the attempt is made once even if
        // it is refused.
        if (!autoSelectDone && CDevices::count() == 1) {
            autoSelectDone = true;
            usedev(session->registry(), 0, true);
        }
        container->setWindowOpacity(container->windowOpacity() + 0.05);
        // Qt limits the opacity to 1.0, so the sum does reach the end value. The top bar's
        // startScan waits for this moment, when the window is fully visible.
        if (container->windowOpacity() >= 1.0) {
            fadeTimer->stop();
            topBar->startScan();
        }
        return;
    }
    // After the last step the container, which is the real top level, is closed; this window's own
    // close event was ignored in closeEvent.
    container->setWindowOpacity(container->windowOpacity() - 0.05);
    if (container->windowOpacity() <= 0.0) {
        fadeTimer->stop();
        container->close();
    }
}

// Starts on true when nothing runs; false, or true during a running measurement, pauses. The top
// bar is changed only after the session has accepted the start.
void Orvex::prozstart(bool state)
{
    if (state && !session->isRunning()) {
        const CDeviceSession::StartResult started = session->start();
        // A device that was never opened is never measured; a start on its
        // way needs nothing more.
        if (started == CDeviceSession::StartResult::NoDevice
            || started == CDeviceSession::StartResult::AlreadyRunning)
            return;
        topBar->setGuiElements(false);
        // A result other than Started keeps the curves drawn so far.
        if (started == CDeviceSession::StartResult::Started)
            plot->clearPlot();
        emit startDataScan();
        channels->updateOffset();
        graphics->startUpdate();
        return;
    }
    session->pause();
}

// Only asks and stops nothing: true means the caller may go on, either because nothing is being
// recorded or because the operator agreed. Cancel is the default button, so a stray Enter keeps
// the recording.
bool Orvex::askStopRecording(const QString &text)
{
    if (!data->saving)
        return true;
    return QMessageBox::question(this, tr("Stop Scan?"), text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel)
           == QMessageBox::Ok;
}

// Stops the measurement unless the operator wants to keep a recording. Callers that already have
// the answer, such as closeEvent and the destructor, end the recording with data->StopScan first.
// It also runs when a device is taken.
void Orvex::prozstop()
{
    if (!askStopRecording(stopScanQuestion()))
        return;
    topBar->setStopMeasurement();
    session->stop();
    topBar->setGuiElements(true);
    topBar->setStartMeasurement(false);
    graphics->stopUpdate();
}

// Even after a confirmed exit the event is ignored: the window must stay up for the fade-out, and
// handleOpacity closes the container at the end.
void Orvex::closeEvent(QCloseEvent *event)
{
    // A second close during the fade must not ask again or repeat the shutdown.
    if (closing)
        return;
    if (data->saving) {
        if (!askStopRecording(stopScanQuestion())) {
            event->ignore();
            return;
        }
        data->StopScan();
    }
    const auto answer = QMessageBox::question(this, tr("Exit Application"), tr("Really exit application?"),
                                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Ok) {
        MSaveConfigStruct config;
        config.numeric = 10;
        config.plot = 1;
        // config lives on this stack frame, so receivers have to use it during the emit; the two
        // connected ones are in this thread and run directly. It is sent before the device is
        // released.
        emit sendClosing(&config);
        prozstop();
        if (session->inUse())
            usedev(session->registry(), session->usedIndex(), false);
        closing = true;
        hoverWindow->close();
        fadeTimer->start();
    }
    event->ignore();
}

// --- devices -----------------------------------------------------------------

void Orvex::deviceInit()
{
    session->listDevices();
}

// The button is set back before the modal box opens, so it does not show a device in use while the
// operator reads the text.
void Orvex::refuseUse(const QString &text)
{
    topBar->toggleInitializeButton(false);
    QMessageBox::critical(this, tr("Error"), text, QMessageBox::Ok);
}

// The top bar hands the registry's root, which the session holds anyway.
void Orvex::usedev(CDevices *, int id, bool state)
{
    // Release in this order: the recording ends, the channel settings are saved, and only then
    // initdev lets the device go.
    if (!state) {
        if (!askStopRecording(tr("Scan still getting saved. Deinitialize will end saving the Scan.\n"
                                    "Really deinitialize device?"))) {
            // The operator cancelled: the device stays in use, so the button has to show that
            // state again.
            topBar->toggleInitializeButton(true);
            return;
        }
        // Emitted in the top bar's name, so a release runs the same three offset resets as the
        // menu entry.
        emit topBar->sendOffsetReset();
        data->StopScan();
        channels->saveSettings();
        initdev(false);
        return;
    }
    switch (session->use(id)) {
    case CDeviceSession::UseResult::Taken:
        initdev(true);
        break;
    case CDeviceSession::UseResult::InUse:
        refuseUse(tr("Device already in use."));
        break;
    case CDeviceSession::UseResult::Gone:
        refuseUse(tr("Device isn't available anymore."));
        // The device list on screen is out of date, so the devices are listed anew.
        deviceInit();
        break;
    case CDeviceSession::UseResult::NotSelected:
        refuseUse(tr("No device selected."));
        break;
    case CDeviceSession::UseResult::NoDevice:
        break;
    }
}

// The session has opened or released the device; the window follows.
void Orvex::initdev(bool state)
{
    // For a taken device the session has already opened it; on a release the session still holds
    // the device until the release call below, so the measurement can be stopped first.
    enableGui(state);
    if (state) {
        numeric->setChannelAmount(data->blockGeometry.channelsPerSample());
        // Begins with the new device in the stopped state. It follows enableGui(true), which gave
        // the top bar false, so setGuiElements(true) in prozstop has the last word.
        prozstop();
        aboutPage->setFirmwareVersion(session->firmwareVersion());
        updateDisplay();
    } else {
        prozstop();
        session->release();
    }
    topBar->toggleInitializeButton(state);
}

void Orvex::devDisconnected()
{
    qCDebug(lcShell) << "Device disconnected";
    // The device is gone: the recording ends as on Stop, without a question
    // that has no sensible answer.
    const QString file = QDir::toNativeSeparators(data->recordingPath());
    data->StopScan();
    usedev(session->registry(), session->usedIndex(), false);
    // The file's place comes last, where a shortened message still shows it.
    mainStatusBar->showMessage(file.isEmpty()
                                   ? tr("Device unplugged. Plug it in again, then Refresh and Initialize.")
                                   : tr("Device unplugged; the recording ended, its file is complete: %1").arg(file));
}

// --- pages -------------------------------------------------------------------

void Orvex::pauseViews()
{
    // Stops drawing for the time of a slide. Whoever calls this must start a slide afterwards,
    // since animationFinished is what wakes the views.
    numeric->stopUpdate();
    plot->disableReplot();
    graphics->stopUpdate();
}

void Orvex::showMainLook()
{
    bottomBar->show();
    topBarAction->setVisible(true);
    for (QAction *action : {backAction, helpAction, pageLabelAction, leftSpacerAction, rightSpacerAction})
        action->setVisible(false);
}

// Opens a page of the outer stack in place of the main page. A name not in pageIndex leads to
// index 0.
void Orvex::showPage(QString name)
{
    pauseViews();
    bottomBar->hide();
    topBarAction->setVisible(false);
    backAction->setVisible(true);
    helpAction->setVisible(false);
    for (QAction *action : {pageLabelAction, leftSpacerAction, rightSpacerAction})
        action->setVisible(true);
    if (name == QLatin1String("settings"))
        settingsPage->checkComPort();
    const int index = pageIndex.value(name, 0);
    pageLabel->setText(outerStack->widget(index)->windowTitle());
    outerStack->slideInIdx(index);
    outerPageName = name;
    hoverWindow->hide();
}

// Switches the view inside the main page, so unlike showPage it leaves the bottom bar and the top
// bar in place.
void Orvex::showPageWithoutHide(QString name)
{
    pauseViews();
    bottomBar->show();
    const int index = innerPageIndex.value(name, 0);
    pageLabel->setText(innerStack->widget(index)->windowTitle());
    innerStack->slideInIdx(index);
    innerPageName = name;
}

// Answers a page's own sendBackToMain. It does not call the page's backToMain, which
// backToMainPage does for the back button and swipes.
void Orvex::showMainPage()
{
    pauseViews();
    showMainLook();
    outerStack->slideInIdx(0);
    hoverWindow->hide();
    setFocus(Qt::OtherFocusReason);
}

// Leaves a page from outside it: the page is told through backToMain before the slide. On the main
// page already, only the number picker is hidden and the focus reset.
void Orvex::backToMainPage()
{
    if (outerStack->currentIndex() != 0) {
        pauseViews();
        showMainLook();
        // The cast gives null for a widget that is no QSlide, such as innerStack at index 0, and
        // the call is skipped.
        if (auto *slide = qobject_cast<QSlide *>(outerStack->widget(pageIndex.value(outerPageName, 0))))
            slide->backToMain();
        outerStack->slideInIdx(0);
    }
    hoverWindow->hide();
    setFocus(Qt::OtherFocusReason);
}

void Orvex::handleAdminVisibility(MAdminHandle::AdminStates level)
{
    adminState = level;
    if (level == MAdminHandle::Bootloader)
        showPage(QStringLiteral("devMenu"));
}

// Sets the texts owned by the window itself; other widgets have their own updateLanguage,
// connected to the same signal. init calls it once for the first texts.
void Orvex::updateLanguage()
{
    plotsButton->setText(tr("Plots"));
    plotsButton->setToolTip(tr("Show the plot"));
    valuesButton->setText(tr("Values"));
    valuesButton->setToolTip(tr("Show the values"));
    graphicsButton->setText(tr("Graphics"));
    graphicsButton->setToolTip(tr("Show the graphics"));
    for (QPushButton *button : {plotsButton, valuesButton, graphicsButton})
        button->setStatusTip(button->toolTip());
    tabWidget->setTabText(tabWidget->indexOf(channelScroll), tr("Sensors"));
    backButton->setToolTip(tr("Return to main page"));
    backButton->setStatusTip(backButton->toolTip());
    pageLabel->setText(outerStack->currentWidget()->windowTitle());
}

// Called with true when a device was taken, and with false at start-up and on release. The top bar
// gets the opposite value.
void Orvex::enableGui(bool state)
{
    splitter->setEnabled(state);
    numeric->setEnabled(state);
    topBar->setGuiElements(!state);
}

// --- sensor files ------------------------------------------------------------

Orvex::FileChoice Orvex::chooseSensorFile(bool save)
{
    QWidget *parent = save ? this : nullptr;
    if (fileChooser)
        return fileChooser(parent, save);
    QFileDialog dialog(parent, QString(), save ? QString() : QStringLiteral("."),
                       tr("sensorparameter (*.xml);;Modulanordnung (*.xml)"));
    dialog.setWindowTitle(save ? tr("Save") : tr("Load"));
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // An empty file name stands for cancelled; both callers test it first.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The kind is told by the filter's place: its text is translated.
    return {dialog.selectedFiles().first(), dialog.nameFilters().indexOf(dialog.selectedNameFilter())};
}

// Reads a sensor or module file into a local list and hands it to the store only when the whole
// file was read, so a broken file leaves the current records untouched.
void Orvex::filesensorenopen()
{
    const FileChoice choice = chooseSensorFile(false);
    if (choice.file.isEmpty())
        return;
    // A file that does not read whole changes no record; the operator is told.
    const auto readWhole = [this, &choice](CXmlStateHandler &parser, auto &records) {
        if (parser.parseFile(choice.file))
            return true;
        // The records parsed before the error have not reached the store and are freed here.
        qDeleteAll(records);
        mainStatusBar->showMessage(tr("The file could not be read: %1").arg(parser.errorString()));
        return false;
    };
    // Index 0 is the first filter, sensor parameters, and index 1 the module layout; another value
    // loads nothing.
    if (choice.filterIndex == 0) {
        QList<TSensorPara *> records;
        CBlockParser1 parser;
        parser.setSensorList(&records);
        if (!readWhole(parser, records))
            return;
        data->replaceSensorList(records);
        data->setSensorParameters();
        if (!data->sensorList.isEmpty())
            sensorsPage->updateData();
    } else if (choice.filterIndex == 1) {
        QList<TBlockConfig *> records;
        CSensorConfigParser parser;
        parser.setBlockList(&records);
        if (!readWhole(parser, records))
            return;
        data->replaceBlockList(records);
        data->setModuleLayout();
        if (!data->sensorList.isEmpty())
            sensorsPage->updateData();
    }
}

// Writes the sensor list or the module layout, chosen by the filter index. An index other than 0
// and 1, such as the -1 of an unmatched filter, writes nothing.
void Orvex::filesensorensave()
{
    const FileChoice choice = chooseSensorFile(true);
    if (choice.file.isEmpty() || (choice.filterIndex != 0 && choice.filterIndex != 1))
        return;
    QString name = choice.file;
    // The test is case-sensitive: data becomes data.xml, and data.XML becomes data.XML.xml. It
    // comes before the overwrite question, which has to be about the final name.
    if (!name.endsWith(QLatin1String(".xml")))
        name += QLatin1String(".xml");
    QFile existing(name);
    if (existing.open(QIODevice::ReadOnly)) {
        existing.close();
        QMessageBox box(QMessageBox::Question, tr("Save to file"), tr("Do you want to overwrite the file?"),
                        QMessageBox::NoButton, this);
        QPushButton *yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
        box.addButton(tr("No"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.exec();
        if (box.clickedButton() != yes)
            return;
    }
    bool written = false;
    if (choice.filterIndex == 0) {
        // Runs before the save, because the parser works on a pointer to the store's own list and
        // would otherwise write what was there before.
        data->getSensorParameters();
        CBlockParser1 parser;
        parser.setSensorList(&data->sensorList);
        written = parser.saveConfig(name);
    } else {
        data->getModuleLayout();
        CSensorConfigParser parser;
        parser.setBlockList(&data->blockList);
        written = parser.saveConfig(name);
    }
    if (!written)
        mainStatusBar->showMessage(tr("The file could not be written."));
}

// --- number picker and views -------------------------------------------------

void Orvex::handleFocusChange(QWidget *, QWidget *now)
{
    // now is null when the application loses the focus; the picker and its binding are left as
    // they are.
    if (!now)
        return;
    const QString className = QString::fromLatin1(now->metaObject()->className());
    if (!className.contains(QLatin1String("SpinBox"), Qt::CaseInsensitive))
        return;
    // Finishes with the previous box first: its value is written and its connections cut before
    // focusedSpinBox changes. The focus stays where the operator put it.
    handleHoverExit(false);
    focusedSpinBox = now;
    if (!picker->isLoaded()) {
        hoverWindow->hide();
        return;
    }
    // The exact class name is required, so a subclass falls to the last branch and is edited
    // without the picker; handleHoverExit tests the same names.
    if (auto *box = qobject_cast<QDoubleSpinBox *>(now); box && className == QLatin1String("QDoubleSpinBox")) {
        // The picker gets its value before the connections exist, so a value it clamps is not sent
        // back into the box.
        picker->setValue(box->value());
        picker->setDecimalVisible(true);
        connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), picker, qOverload<double>(&MTumbler::setValue));
        connect(picker, &MTumbler::valueChanged, box, &QDoubleSpinBox::setValue);
    } else if (auto *intBox = qobject_cast<QSpinBox *>(now); intBox && className == QLatin1String("QSpinBox")) {
        picker->setValue(intBox->value());
        picker->setDecimalVisible(false);
        connect(intBox, qOverload<int>(&QSpinBox::valueChanged), picker, qOverload<int>(&MTumbler::setValue));
        // The box is the context object, so unbindSpinBox can cut this connection as well. The
        // conversion to int drops the fraction: 7.9 becomes 7.
        connect(picker, &MTumbler::valueChanged, intBox, [intBox](double value) { intBox->setValue(int(value)); });
    } else {
        hoverWindow->hide();
        return;
    }
    repositionHoverWindow();
    hoverWindow->show();
    hoverWindow->adjustSize();
}

// Cuts both directions between box and picker and leaves the other connections of both alone.
// Needs a non-null focusedSpinBox, which handleHoverExit checks.
void Orvex::unbindSpinBox()
{
    QWidget *bound = focusedSpinBox.data();
    disconnect(bound, nullptr, picker, nullptr);
    disconnect(picker, nullptr, bound, nullptr);
}

// Writes the picker's value into the bound box and unbinds it. changeFocus false is for
// handleFocusChange, where a new box already has the focus.
void Orvex::handleHoverExit(bool changeFocus)
{
    if (focusedSpinBox) {
        const QString className = QString::fromLatin1(focusedSpinBox->metaObject()->className());
        const double value = picker->value();
        // A value beyond the picker's range reads back clamped: keep the box's
        // own value unless the operator turned a wheel.
        auto writable = [this](double current) {
            // Example: a box at 20000 shows as 9999.999; untouched it keeps 20000, after a turn of
            // the wheel it takes the picker's value. A box at 12.5 is in range and is written.
            return picker->isLoaded() && (current <= kPickerMaximum || picker->wheelTurned());
        };
        if (className == QLatin1String("QDoubleSpinBox")) {
            auto *box = static_cast<QDoubleSpinBox *>(focusedSpinBox.data());
            if (writable(box->value()))
                box->setValue(value);
            unbindSpinBox();
        } else if (className == QLatin1String("QSpinBox")) {
            auto *box = static_cast<QSpinBox *>(focusedSpinBox.data());
            if (writable(box->value()))
                box->setValue(int(value));
            unbindSpinBox();
        }
    }
    if (changeFocus)
        setFocus(Qt::OtherFocusReason);
}

void Orvex::handleHoverExit()
{
    handleHoverExit(true);
}

// Puts the picker's top left corner at the middle of the window, in screen coordinates: in a
// window of 1300 by 850 that is the local point 650, 425.
void Orvex::repositionHoverWindow()
{
    hoverWindow->move(mapToGlobal(QPoint(width() / 2, height() / 2)));
}

// Allows the on-screen keyboard for line edits only. A spin box has the focus itself, not its
// inner line edit, so its class name fails the test and the keyboard is closed.
void Orvex::handleVirtualKeyboardVisibleChange()
{
    QWidget *focused = focusWidget();
    if (!focused || !QString::fromLatin1(focused->metaObject()->className()).contains(QLatin1String("LineEdit"),
                                                                                     Qt::CaseInsensitive))
        QGuiApplication::inputMethod()->hide();
}

// Works on the container, since the window inside it is no top-level window.
void Orvex::handleFullscreenToogle()
{
    if (container->isFullScreen())
        container->showNormal();
    else
        container->showFullScreen();
}

// Applies a size state to limits and labels. States from Large upwards count as large, which
// relies on the enum being ordered by size. Called for the saved state at start-up and for a
// choice in the top bar.
void Orvex::handleGuiSizeChange(int _guiSize)
{
    data->guiSize = _guiSize;
    topBar->refillLayout();
    const bool large = _guiSize >= MApplicationStyle::Large;
    setMinimumSize(large ? largeMinimumSize : normalMinimumSize);
    tabPane->setMinimumWidth(large ? 325 : 280);
    for (QLabel *label : std::initializer_list<QLabel *>{lowerTime, middleTime, upperTime, xAxisText})
        label->setStyleSheet(large ? QStringLiteral("font-size: 20px") : QString());
}

// The range is in seconds. For 10 to 20, upper is 20000 and span -10000, so the labels read
// 00:00:20.000, 00:00:15.000 and 00:00:10.000.
void Orvex::updateTickLabels(QCPRange _range)
{
    const qint64 upper = qint64(std::llround(_range.upper * 1000.0));
    const double span = (_range.lower - _range.upper) * 1000.0;
    upperTime->setClockText(clockText(upper));
    middleTime->setClockText(clockText(upper + qint64(span * 0.5)));
    lowerTime->setClockText(clockText(upper + qint64(span)));
}

void Orvex::setxAxisLabelText(QString _text)
{
    xAxisText->setText(_text);
}

void Orvex::setNewAverage(int _ms)
{
    data->plotAverage = _ms;
}

// Refreshes the views after a device was taken or the plot settings changed. sendDeviceChanged
// comes last and carries the registry to the numeric, channel and graphics views.
void Orvex::updateDisplay()
{
    channels->updateDisplay(true);
    channels->updateLanguage();
    plot->updateDisplay(true);
    graphics->startUpdate();
    mainStatusBar->updateDisplay();
    emit sendDeviceChanged(session->registry());
}

void Orvex::changeHelp()
{
    QWhatsThis::enterWhatsThisMode();
}

void Orvex::setTimerLabel(int)
{
}

void Orvex::changeAverage()
{
}

void Orvex::offsetUserChanged(int, double)
{
}
