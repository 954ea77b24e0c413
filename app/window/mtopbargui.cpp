/*
 * Shows the tool bar in one or two rows and turns clicks into signals for the rest of the program.
 * Page controls share pageMapper, which sends a page name; other buttons open a menu, emit a
 * signal of their own or act on the CData store. The initialize and start buttons keep their state
 * as checked or not, and their toggled signal sends the request, so toggleInitializeButton and
 * setStopMeasurement block signals to change it silently. The constructor's order matters:
 * widgets, rows, connections, then texts, since later steps use what earlier ones made.
 */
#include "mtopbargui.h"

#include "cdata.h"
#include "cdevices.h"
#include "shelllog.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalMapper>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace {
constexpr int kTwoRowMaxWidth = 1400;

// Every tool tip is also the status tip, and where the texts say so the
// what's-this help as well.
template <class Control>
void setTips(Control *control, const QString &tip, bool whatsThis)
{
    // A template, because QWidget and QAction both have these setters but share no base class that
    // declares them.
    control->setToolTip(tip);
    control->setStatusTip(tip);
    if (whatsThis)
        control->setWhatsThis(tip);
}

QToolButton *toolButton(QWidget *parent, const char *name, const QString &icon, Qt::ToolButtonStyle style,
                        bool instantPopup)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(icon));
    button->setToolButtonStyle(style);
    if (instantPopup)
        button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

// The text stays empty until updateLanguage sets it. Adding an action to a menu does not hand over
// ownership: the action belongs to the parent given here.
QAction *menuAction(QMenu *menu, QObject *parent, const QString &icon)
{
    auto *action = new QAction(QIcon(icon), QString(), parent);
    menu->addAction(action);
    return action;
}

void clearRow(QHBoxLayout *row)
{
    // Ends when takeAt returns null, so an empty row is fine. The stretches are deleted too;
    // otherwise each refill would add more of them to the row.
    while (QLayoutItem *item = row->takeAt(0))
        delete item; // the widget lives on; only its layout item goes
}
} // namespace

MTopBarGui::MTopBarGui(QWidget *parent, CData *dataStore)
    : QWidget(parent)
    , data(dataStore)
    , adminState(MAdminHandle::User)
{
    createWidgets();
    createLayout();
    setObjectName(QStringLiteral("mainMenu"));
    createConnections();
    updateLanguage();
}

void MTopBarGui::createWidgets()
{
    mainLayout = new QVBoxLayout(this);
    firstRow = new QHBoxLayout();
    secondRow = new QHBoxLayout();

    deviceBox = new QComboBox(this);
    deviceBox->setObjectName(QStringLiteral("deviceBox"));
    deviceBox->setMinimumWidth(200);
    deviceBox->setView(new QListView(deviceBox));

    initializeButton = toolButton(this, "initializeButton", QStringLiteral(":/Pictures/init"),
                                  Qt::ToolButtonTextUnderIcon, true);
    initializeButton->setCheckable(true);
    refreshButton = toolButton(this, "refreshButton", QStringLiteral(":/Pictures/search"), Qt::ToolButtonTextUnderIcon,
                               true);
    exitButton = toolButton(this, "exitButton", QStringLiteral(":/Pictures/exit"), Qt::ToolButtonIconOnly, true);
    aboutButton = toolButton(this, "aboutButton", QStringLiteral(":/Pictures/info"), Qt::ToolButtonIconOnly, false);
    helpButton = toolButton(this, "helpButton", QStringLiteral(":/Pictures/help"), Qt::ToolButtonIconOnly, false);
    helpButton->setVisible(false);
    saveButton = toolButton(this, "saveButton", QStringLiteral(":/Pictures/save"), Qt::ToolButtonIconOnly, true);
    languageButton = toolButton(this, "languageButton", QStringLiteral(":/Pictures/language"), Qt::ToolButtonIconOnly,
                                false);
    sizeButton = toolButton(this, "sizeButton", QStringLiteral(":/Pictures/size"), Qt::ToolButtonIconOnly, true);

    sizeGroup = new QActionGroup(this);
    sizeGroup->setExclusive(true);
    sizeMapper = new QSignalMapper(this);
    sizeMenu = new QMenu(this);
    sizeNormalAction = new QAction(this);
    sizeLargeAction = new QAction(this);
    sizeExtraLargeAction = new QAction(this);
    const std::pair<QAction *, int> sizes[] = {{sizeNormalAction, MApplicationStyle::Normal},
                                               {sizeLargeAction, MApplicationStyle::Large},
                                               {sizeExtraLargeAction, MApplicationStyle::ExtraLarge}};
    for (const auto &size : sizes) {
        size.first->setCheckable(true);
        sizeGroup->addAction(size.first);
        sizeMenu->addAction(size.first);
        // The mapper turns the chosen action into its size value, which sendGuiSize then carries.
        sizeMapper->setMapping(size.first, size.second);
    }
    sizeNormalAction->setChecked(true);
    sizeExtraLargeAction->setVisible(false);

    settingsButton = toolButton(this, "settingsButton", QStringLiteral(":/Pictures/settings"), Qt::ToolButtonIconOnly,
                                true);
    settingsMenu = new QMenu(this);
    plotSettingsAction = menuAction(settingsMenu, this, QStringLiteral(":/Pictures/plot"));
    alarmSettingsAction = menuAction(settingsMenu, this, QStringLiteral(":/Pictures/alarm"));

    saveMenu = new QMenu(this);
    // A QMenu does not show the tool tips of its actions unless told to.
    saveMenu->setToolTipsVisible(true);
    saveMeasurementAction = menuAction(saveMenu, this, QStringLiteral(":/Pictures/save"));
    savePlotAction = menuAction(saveMenu, this, QStringLiteral(":/Pictures/image"));
    loadMeasurementAction = menuAction(saveMenu, this, QStringLiteral(":/Pictures/load"));
    loadMeasurementAction->setVisible(false);

    adminButton = toolButton(this, "adminButton", QStringLiteral(":/Pictures/tool"), Qt::ToolButtonIconOnly, true);
    adminButton->setVisible(false);
    adminMenu = new QMenu(this);
    sensorsAction = menuAction(adminMenu, this, QStringLiteral(":/Pictures/sensors"));
    consoleAction = menuAction(adminMenu, this, QStringLiteral(":/Pictures/console"));

    // Device names come from the device: never read as rich text.
    deviceLabel = new QLabel(this);
    deviceLabel->setObjectName(QStringLiteral("deviceLabel"));
    deviceLabel->setTextFormat(Qt::PlainText);
    deviceLabel->setVisible(false);

    pageMapper = new QSignalMapper(this);

    startButton = new QPushButton(QIcon(QStringLiteral(":/Pictures/start")), QString(), this);
    startButton->setObjectName(QStringLiteral("startButton"));
    startButton->setCheckable(true);
    offsetButton = toolButton(this, "offsetButton", QStringLiteral(":/Pictures/offset"), Qt::ToolButtonTextUnderIcon,
                              true);
    offsetMenu = new QMenu(this);
    offsetMenu->setToolTipsVisible(true);
    offsetAction = menuAction(offsetMenu, this, QStringLiteral(":/Pictures/offset"));
    resetOffsetAction = menuAction(offsetMenu, this, QStringLiteral(":/Pictures/remove"));
    stopButton = new QPushButton(QIcon(QStringLiteral(":/Pictures/stop")), QString(), this);
    stopButton->setObjectName(QStringLiteral("stopButton"));

    // Has to come after the buttons, the device box and the label are created, as it shows, hides
    // or relabels them.
    setDeviceActive(false);

    // The names that sendShowPage carries: triggering consoleAction, for example, sends "console".
    // An entry here sends nothing by itself; createConnections must also route the control's
    // signal to the mapper.
    const std::pair<QObject *, const char *> pages[] = {
        {settingsButton, "settings"},         {consoleAction, "console"},
        {sensorsAction, "sensors"},           {plotSettingsAction, "plotSettings"},
        {alarmSettingsAction, "alarmSettings"}, {saveMeasurementAction, "saveMeasurement"},
        {savePlotAction, "savePlot"},         {aboutButton, "aboutWindow"},
        {languageButton, "languageGui"},      {helpButton, "contextHelp"}};
    for (const auto &page : pages)
        pageMapper->setMapping(page.first, QString::fromLatin1(page.second));
}

// Starts with everything in one row and the second row empty. The first resize event already
// refills both rows for the real width.
void MTopBarGui::createLayout()
{
    mainLayout->addLayout(firstRow);
    mainLayout->addLayout(secondRow);
    fillFirstRow(true);
    fillTrailingGroup(firstRow);
}

// A widget meant for the rows has to be added here or in fillTrailingGroup: refillLayout empties
// both rows and rebuilds them from these two methods, so one added elsewhere would lose its place
// at the next resize. With the second stretch the measurement buttons float between the device
// controls and the trailing group; without it they move to the right edge.
void MTopBarGui::fillFirstRow(bool withStretch)
{
    firstRow->addWidget(deviceBox);
    firstRow->addWidget(deviceLabel);
    firstRow->addWidget(initializeButton);
    firstRow->addWidget(refreshButton);
    firstRow->addStretch(1);
    firstRow->addWidget(startButton);
    firstRow->addWidget(stopButton);
    firstRow->addWidget(offsetButton);
    if (withStretch)
        firstRow->addStretch(1);
}

void MTopBarGui::fillTrailingGroup(QHBoxLayout *row)
{
    row->addWidget(saveButton);
    row->addStretch(1);
    row->addWidget(settingsButton);
    row->addStretch(1);
    row->addWidget(languageButton);
    row->addWidget(sizeButton);
    row->addStretch(1);
    row->addWidget(aboutButton);
    row->addWidget(helpButton);
    row->addWidget(adminButton);
    row->addWidget(exitButton);
}

void MTopBarGui::createConnections()
{
    // The overload of map() without arguments looks up the mapping by sender(), so the control's
    // signal must be connected to it directly; a call through another slot would find the wrong
    // sender.
    auto mapAction = [this](QAction *action) {
        connect(action, &QAction::triggered, pageMapper, qOverload<>(&QSignalMapper::map));
    };
    auto mapButton = [this](QAbstractButton *button) {
        connect(button, &QAbstractButton::clicked, pageMapper, qOverload<>(&QSignalMapper::map));
    };
    for (QAction *action : {sensorsAction, consoleAction, plotSettingsAction, alarmSettingsAction,
                            saveMeasurementAction, savePlotAction})
        mapAction(action);
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(aboutButton),
                                    static_cast<QAbstractButton *>(languageButton),
                                    static_cast<QAbstractButton *>(settingsButton)})
        mapButton(button);
    connect(loadMeasurementAction, &QAction::triggered, this, &MTopBarGui::loadData);
    connect(helpButton, &QToolButton::clicked, this, &MTopBarGui::changeHelp);
    connect(pageMapper, &QSignalMapper::mappedString, this, &MTopBarGui::sendShowPage);
    // toggled also fires when code changes the checked state, unlike clicked. A change from code
    // therefore sends a request as well, unless signals are blocked.
    connect(initializeButton, &QToolButton::toggled, this, &MTopBarGui::setInitialize);
    connect(refreshButton, &QToolButton::clicked, this, &MTopBarGui::sendGetDevices);
    connect(exitButton, &QToolButton::clicked, this, &MTopBarGui::sendShowClose);
    // After the page request, so the page slides in before it is filled.
    connect(aboutButton, &QToolButton::clicked, this, &MTopBarGui::sendShowAbout);
    // Slots run in the order of their connection, so the button already shows its new look when
    // the request goes out.
    connect(startButton, &QPushButton::toggled, this, &MTopBarGui::setStartMeasurement);
    connect(startButton, &QPushButton::toggled, this, &MTopBarGui::sendStartMeasurement);
    connect(stopButton, &QPushButton::clicked, this, &MTopBarGui::sendStopMeasurement);
    connect(offsetButton, &QToolButton::clicked, this, &MTopBarGui::showOffsetMenu);
    connect(offsetAction, &QAction::triggered, this, &MTopBarGui::sendOffset);
    connect(resetOffsetAction, &QAction::triggered, this, &MTopBarGui::sendOffsetReset);
    connect(adminButton, &QToolButton::clicked, this, &MTopBarGui::showAdminMenu);
    connect(saveButton, &QToolButton::clicked, this, &MTopBarGui::showSaveMenu);
    connect(sizeButton, &QToolButton::clicked, this, &MTopBarGui::showSizeMenu);
    for (QAction *action : {sizeNormalAction, sizeLargeAction, sizeExtraLargeAction})
        connect(action, &QAction::triggered, sizeMapper, qOverload<>(&QSignalMapper::map));
    connect(sizeMapper, &QSignalMapper::mappedInt, this, &MTopBarGui::sendGuiSize);
}

void MTopBarGui::updateLanguage()
{
    // Start and initialize texts depend on the checked state, so they are chosen anew from it; the
    // language can thus change during a measurement without turning "Pause" back into "Start".
    applyStartLook(startButton->isChecked());
    refreshButton->setText(tr("Refresh"));
    setTips(refreshButton, tr("Search for new connected devices"), true);
    applyInitializeTexts();
    setTips(deviceBox, tr("Select a device to use"), true);
    offsetButton->setText(tr("Offset"));
    setTips(offsetButton, tr("Show offset settings"), true);
    offsetAction->setText(tr("Offset"));
    setTips(offsetAction, tr("Average a certain amount of values on all channels to reset all following data to zero"),
            false);
    resetOffsetAction->setText(tr("Reset Offset"));
    setTips(resetOffsetAction, tr("Set the offset on all channels to zero"), true);
    stopButton->setText(tr("Stop"));
    setTips(stopButton, tr("Stop the measurement"), true);
    plotSettingsAction->setText(tr("Plot.."));
    setTips(plotSettingsAction, tr("Show the settings for the plot"), true);
    alarmSettingsAction->setText(tr("Alarm.."));
    setTips(alarmSettingsAction, tr("Show the settings for the alarm"), true);
    savePlotAction->setText(tr("Save plot"));
    setTips(savePlotAction, tr("Save the current plot"), true);
    setTips(saveButton, tr("Open the save menu"), false);
    setTips(settingsButton, tr("Open the settings"), false);
    setTips(languageButton, tr("Open the language settings"), false);
    setTips(sizeButton, tr("Change the size of the gui"), false);
    setTips(aboutButton, tr("Show information about the application"), false);
    setTips(exitButton, tr("Close the application"), false);
    sizeNormalAction->setText(tr("Normal"));
    sizeLargeAction->setText(tr("Large"));
    sizeExtraLargeAction->setText(tr("Extra Large"));
    sensorsAction->setText(tr("Sensors.."));
    consoleAction->setText(tr("Console.."));
    // Reflects the store at the moment of the call; without a store the action reads as not
    // saving.
    if (data && data->saving) {
        saveMeasurementAction->setText(tr("Stop saving"));
        setTips(saveMeasurementAction, tr("Stop saving after confirmation"), false);
    } else {
        saveMeasurementAction->setText(tr("Save measurement"));
        setTips(saveMeasurementAction, tr("Save the measurement into a file"), false);
    }
    loadMeasurementAction->setText(tr("Load measurement"));
    setTips(loadMeasurementAction, tr("Load a measurement from a file to the plot"), false);
}

// The button names the action a click will take, not the present state: checked means the device
// is in use, so it offers to release it. The texts follow isChecked(), so callers must set the
// checked state first.
void MTopBarGui::applyInitializeTexts()
{
    if (initializeButton->isChecked()) {
        initializeButton->setText(tr("Deinitialize"));
        setTips(initializeButton, tr("Deinitialize the device"), true);
    } else {
        initializeButton->setText(tr("Initialize"));
        setTips(initializeButton, tr("Initialize the chosen device"), true);
    }
}

// Changes text, tips and icon but not the checked state, which lets updateLanguage call it without
// starting or pausing anything.
void MTopBarGui::applyStartLook(bool measuring)
{
    if (measuring) {
        startButton->setText(tr("Pause"));
        setTips(startButton, tr("Pause/Continue the measurement"), true);
        startButton->setIcon(QIcon(QStringLiteral(":/Pictures/pause")));
    } else {
        startButton->setText(tr("Start"));
        setTips(startButton, tr("Begin the measurement"), true);
        startButton->setIcon(QIcon(QStringLiteral(":/Pictures/start")));
    }
    // The rows may hold a width taken before the text changed (they are
    // rebuilt on every resize): lay them out again, so that no text is cut.
    if (layout()) {
        // invalidate() drops the cached size hints and activate() lays out at once; without the
        // second call the new widths would wait for the event loop.
        layout()->invalidate();
        layout()->activate();
    }
}

// Swaps the controls for choosing a device with those for using it. The initialize button stays in
// both cases, since it also releases the device. The hidden deviceBox keeps its selection, from
// which setDeviceState takes the name for the label.
void MTopBarGui::setDeviceActive(bool state)
{
    for (QWidget *w : {static_cast<QWidget *>(startButton), static_cast<QWidget *>(offsetButton),
                       static_cast<QWidget *>(stopButton), static_cast<QWidget *>(saveButton)})
        w->setVisible(state);
    deviceBox->setVisible(!state);
    refreshButton->setVisible(!state);
    deviceLabel->setVisible(state);
    // A device taken into use (or released) starts without a state.
    setDeviceState(QString());
    applyInitializeTexts();
}

// With the device "A1" and the state "lost" the label reads "A1 — lost" in red; an empty state
// gives the plain name in the normal colour. The state is kept so that setInitialize can write the
// label again.
void MTopBarGui::setDeviceState(const QString &state)
{
    deviceState = state;
    const QString name = deviceBox->currentText();
    deviceLabel->setText(state.isEmpty() ? name : name + QStringLiteral(" — ") + state);
    deviceLabel->setStyleSheet(state.isEmpty() ? QString() : QStringLiteral("color: #b00000;"));
}

void MTopBarGui::setGuiElements(bool active)
{
    // True locks the offset button and false frees it; the other controls are left alone.
    offsetButton->setEnabled(!active);
}

void MTopBarGui::setAdminMode(MAdminHandle::AdminStates state)
{
    adminState = state;
}

// Marks a size that was set elsewhere. setChecked emits toggled but not triggered, and the mapper
// listens to triggered, so this does not send sendGuiSize back. The exclusive group unchecks the
// previous size.
void MTopBarGui::setGuiSize(MApplicationStyle::GuiSizeStates guiSize)
{
    switch (guiSize) {
    case MApplicationStyle::Large:
        sizeLargeAction->setChecked(true);
        break;
    case MApplicationStyle::ExtraLarge:
        sizeExtraLargeAction->setChecked(true);
        break;
    default:
        sizeNormalAction->setChecked(true);
        break;
    }
}

void MTopBarGui::setData(CData *pDat)
{
    // Swaps the pointer without redrawing: the save texts follow at the next updateLanguage and
    // the rows at the next refill. Null is allowed, as the methods here test it before use.
    data = pDat;
}

void MTopBarGui::setDeviceList(CDevices *devs)
{
    // Kept just to be passed on with sendInitialize; the box is filled from CDevices::listed().
    devices = devs;
    // By index, not by name: the registry numbers its entries in a stable order.
    const int remembered = deviceBox->currentIndex();
    // Clearing resets the current index to -1, so it had to be read before. If it was -1 already,
    // the first item added becomes the current one.
    deviceBox->clear();
    const QList<CDevices *> entries = CDevices::listed();
    for (int i = 0; i < entries.size(); ++i) {
        const QString name = entries.at(i)->name;
        // Unnamed devices get a dash instead of being skipped, so that row i of the box stays
        // entry i of the list. setInitialize hands the row straight to CDevices::select, and a
        // skipped entry would shift all rows after it.
        deviceBox->addItem(QIcon(), name.isEmpty() ? QStringLiteral("-") : name, i);
    }
    // Index 2 is chosen again if the new list has four entries. If it has two, row 2 does not
    // exist and nothing stays selected, a case in which setInitialize returns early.
    if (remembered >= 0)
        deviceBox->setCurrentIndex(remembered);
}

void MTopBarGui::toggleInitializeButton(bool state)
{
    // This shows a state without requesting it: with signals on, setChecked would run
    // setInitialize and emit sendInitialize. The earlier blocking state is restored at the end
    // rather than simply switched off, so a caller's own blocking survives.
    const bool blocked = initializeButton->blockSignals(true);
    initializeButton->setChecked(state);
    // After setChecked, because the button's texts are chosen from the checked state.
    setDeviceActive(state);
    initializeButton->blockSignals(blocked);
}

void MTopBarGui::setStartMeasurement(bool state)
{
    applyStartLook(state);
    // Coming from toggled(false), the button is unchecked already and this does nothing. On a
    // direct call with false while it is checked, it emits toggled, which runs this slot once more
    // and sends sendStartMeasurement(false). A direct call with true changes just the look.
    if (!state)
        startButton->setChecked(false);
}

void MTopBarGui::resizeEvent(QResizeEvent *event)
{
    Q_UNUSED(event)
    refillLayout();
}

void MTopBarGui::refillLayout()
{
    // At a width of 1400 with the Large size the bar takes two rows, at 1401 one row. Sizes below
    // Large and a missing store give one row at any width. The comparison relies on the size
    // values rising with the size.
    const bool twoRows = width() <= kTwoRowMaxWidth && data && data->guiSize >= MApplicationStyle::Large;
    // Both rows are emptied because the trailing group may sit in either one from the last fill.
    clearRow(firstRow);
    clearRow(secondRow);
    fillFirstRow(!twoRows);
    fillTrailingGroup(twoRows ? secondRow : firstRow);
}

void MTopBarGui::setStopMeasurement()
{
    // With the start button unchecked nothing happens, so a repeated call does not reach StopScan
    // again.
    if (!startButton->isChecked())
        return;
    // Blocked so that unchecking does not emit sendStartMeasurement(false). The toggled slot is
    // silent too, so the look has to be changed by the explicit call to setStartMeasurement.
    const bool blocked = startButton->blockSignals(true);
    startButton->setChecked(false);
    setStartMeasurement(false);
    startButton->blockSignals(blocked);
    if (data)
        data->StopScan();
}

void MTopBarGui::handleSaveStart()
{
    // Removes every receiver of clicked, including any connected from outside this class. If
    // showSaveMenu stayed connected, one click would open the menu and stop the scan as well.
    disconnect(saveButton, &QToolButton::clicked, nullptr, nullptr);
    saveButton->setToolTip(tr("Stop saving"));
    saveButton->setStatusTip(tr("Stop saving"));
    saveButton->setStyleSheet(QStringLiteral("background: red"));
    // Saving needs a running measurement: if the button was unchecked, this emits toggled and
    // requests the start. If it is checked already, no second request goes out.
    startButton->setChecked(true);
    connect(saveButton, &QToolButton::clicked, this, &MTopBarGui::stopSaveTriggerd);
}

void MTopBarGui::handleSaveStop()
{
    saveButton->setStyleSheet(QString());
    // Disconnecting first also covers a call without a preceding handleSaveStart: showSaveMenu
    // would otherwise be connected twice and run twice for one click.
    disconnect(saveButton, &QToolButton::clicked, nullptr, nullptr);
    connect(saveButton, &QToolButton::clicked, this, &MTopBarGui::showSaveMenu);
    saveButton->setToolTip(tr("Open the save menu"));
    saveButton->setStatusTip(tr("Open the save menu"));
}

// Ends the whole scan, not just the saving. The button keeps its red look and its stop action
// until handleSaveStop is called.
void MTopBarGui::stopSaveTriggerd()
{
    if (data)
        data->StopScan();
}

void MTopBarGui::startScan()
{
    // Works through the checked state, so toggled sends the request just as a click would; an
    // already checked button sends nothing.
    startButton->setChecked(true);
}

void MTopBarGui::setInitialize(bool state)
{
    const int index = deviceBox->currentIndex();
    // No device in the registry or no row selected: there is nothing to pass on, and -1 must not
    // reach select().
    if (CDevices::count() < 1 || index == -1)
        return;
    // Before the signal, so that directly connected receivers find the chosen device already
    // selected.
    CDevices::select(index);
    emit sendInitialize(devices, index, state);
    // deviceState is read after the signal, so a state that a directly connected receiver has set
    // meanwhile is shown rather than overwritten.
    setDeviceState(deviceState);
}

void MTopBarGui::refreshGui()
{
}

void MTopBarGui::changeHelp()
{
    // The next click on a control then shows its what's-this text instead of acting; setTips
    // supplies that text where its last argument is true.
    QWhatsThis::enterWhatsThisMode();
}

void MTopBarGui::showOffsetMenu()
{
    popUnder(offsetMenu, offsetButton);
}

void MTopBarGui::showAdminMenu()
{
    popUnder(adminMenu, adminButton);
}

void MTopBarGui::showSizeMenu()
{
    popUnder(sizeMenu, sizeButton);
}

void MTopBarGui::showSettingMenu()
{
    popUnder(settingsMenu, settingsButton);
}

void MTopBarGui::showSaveMenu()
{
    popUnder(saveMenu, saveButton);
}

void MTopBarGui::popUnder(QMenu *menu, QWidget *button)
{
    // The point is the button's lower left corner in screen coordinates, as popup() expects: a
    // button at (300, 10) and 40 high opens its menu at (300, 50). popup() returns at once, and
    // the choice arrives later through the action's triggered signal.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void MTopBarGui::loadData()
{
    if (data && data->measurementRunning) {
        QMessageBox::warning(this, tr("Warning"), tr("Please stop the current measurement before loading any file!"),
                             QMessageBox::Ok);
        return;
    }
    const QString file = QFileDialog::getOpenFileName(
        this, tr("Select measurement file"), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
        tr("Measurement File") + QStringLiteral(" (*.csv *.xls)"));
    qCDebug(lcShell) << file;
    // A cancelled dialog returns an empty name, which does not exist as a file and so ends here
    // too.
    if (!QFile::exists(file))
        return;
    // The last four characters hold the dot and the suffix: "run1.csv" gives ".csv". A name that
    // contains neither suffix there sends no signal.
    const QString suffix = file.right(4);
    if (suffix.contains(QLatin1String("csv"))) {
        qCDebug(lcShell) << "csv";
        emit sendLoadDataCSV(file);
    } else if (suffix.contains(QLatin1String("xls"))) {
        qCDebug(lcShell) << "xls";
        emit sendLoadDataXLS(file);
    }
}
