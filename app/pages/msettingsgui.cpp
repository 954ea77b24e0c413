/*
 * Moves four settings records (data, plot, alarm, network) between their INI files, the widgets of
 * this page and the signals that hand them on. Loading fills the records from the files, and
 * updateGui copies them into the widgets. Saving runs the other way in prepareConfig, which reads
 * the widgets back, emits each record and writes all but the data record to disk. Edits stay in
 * the widgets until then, so a reload or a restore of the defaults overwrites them. createWidgets
 * has to run first, since the other methods use the widgets without a null check.
 */
#include "msettingsgui.h"

#include "settingsfiles.h"

#include "cdata.h"
#include "malarmsoundcontrols.h"
#include "mrangecombobox.h"
#include "mservicegroup.h"
#include "pagetext.h"
#include "pageslog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

MSettingsGui::MSettingsGui(QWidget *parent, CData *data)
    : QSettingsSlide(parent), m_data(data)
{
    createWidgets();
    // Connected before the load, so that a stored "default" state that checks the box also hides
    // the custom address. An unchecked box emits nothing at start, and the fields stay visible as
    // created.
    connect(m_defaultWifiBox, &QCheckBox::toggled, this, &MSettingsGui::showCustomConnection);
    updateLanguage();
    // Comes after updateLanguage because the text sent at the end of the load contains the rate
    // box's suffix, which is set there.
    loadConfig(true);
}

void MSettingsGui::createWidgets()
{
    // The groups get a layout of their own, so a service widget set later is appended right below
    // "Connection" and above the stretch that takes up spare height.
    auto *container = new QWidget(this);
    m_groups = new QVBoxLayout(container);
    m_groups->addWidget(createDataGroup());
    m_groups->addWidget(createPlotGroup());
    m_groups->addWidget(createAlarmGroup());
    m_groups->addWidget(createConnectionGroup());
    m_serviceGroup = new MServiceGroup(container);
    // From here m_serviceWidget and m_serviceGroup point to the same object. Both are QPointers,
    // so deleting it clears both.
    setServiceWidget(m_serviceGroup);
    auto *content = new QVBoxLayout;
    content->addWidget(container, 0, Qt::AlignTop);
    content->addStretch(1);
    setLayout(content, 1);
}

QGroupBox *MSettingsGui::createDataGroup()
{
    m_dataGroup = new QGroupBox(this);
    auto *grid = new QGridLayout(m_dataGroup);
    m_rateLabel = new QLabel(m_dataGroup);
    m_rateBox = new QSpinBox(m_dataGroup);
    m_rateBox->setRange(1, 100);
    m_rangeLabel = new QLabel(m_dataGroup);
    m_rangeBox = new MRangeComboBox(m_dataGroup);
    m_unitLabel = new QLabel(m_dataGroup);
    m_unitBox = new QComboBox(m_dataGroup);
    // The item data is the divisor kept in measurementUnit, counted in µT: 1 mT is 1000 µT and 1 G
    // is 100 µT. showDataRecord finds the entry by this number, so changing one leaves stored
    // records without a match.
    m_unitBox->addItem(QStringLiteral("mT"), 1000);
    m_unitBox->addItem(QString::fromUtf8("µT"), 1);
    m_unitBox->addItem(QStringLiteral("G"), 100);
    grid->addWidget(m_rateLabel, 0, 0);
    grid->addWidget(m_rateBox, 0, 1);
    grid->addWidget(m_rangeLabel, 1, 0);
    grid->addWidget(m_rangeBox, 1, 1);
    grid->addWidget(m_unitLabel, 2, 0);
    grid->addWidget(m_unitBox, 2, 1);
    return m_dataGroup;
}

QGroupBox *MSettingsGui::createPlotGroup()
{
    m_plotGroup = new QGroupBox(this);
    auto *grid = new QGridLayout(m_plotGroup);
    m_replotLabel = new QLabel(m_plotGroup);
    m_replotBox = new QSpinBox(m_plotGroup);
    // The box clamps what it is given: a stored interval of 50 shows as 100, and the next save
    // writes 100 back to the record.
    m_replotBox->setRange(100, 5000);
    m_replotBox->setSingleStep(100);
    m_xRangeLabel = new QLabel(m_plotGroup);
    m_xRangeBox = new QSpinBox(m_plotGroup);
    m_xRangeBox->setRange(1, 120);
    grid->addWidget(m_replotLabel, 0, 0);
    grid->addWidget(m_replotBox, 0, 1);
    grid->addWidget(m_xRangeLabel, 1, 0);
    grid->addWidget(m_xRangeBox, 1, 1);
    return m_plotGroup;
}

QGroupBox *MSettingsGui::createAlarmGroup()
{
    m_alarmGroup = new QGroupBox(this);
    auto *grid = new QGridLayout(m_alarmGroup);
    m_sound = new MAlarmSoundControls(m_alarmGroup, grid);
    m_sound->intervalBox->setRange(300, 2000);
    m_sound->intervalBox->setSingleStep(100);
    return m_alarmGroup;
}

QGroupBox *MSettingsGui::createConnectionGroup()
{
    m_connectionGroup = new QGroupBox(this);
    auto *grid = new QGridLayout(m_connectionGroup);
    m_defaultWifiLabel = new QLabel(m_connectionGroup);
    m_defaultWifiBox = new QCheckBox(m_connectionGroup);
    m_ipLabel = new QLabel(m_connectionGroup);
    auto *ipGrid = new QGridLayout;
    ipGrid->setSpacing(10);
    // Boxes take the even columns and dots the odd ones: box 1 sits in column 2 and its dot in
    // column 3. The last box gets no dot, as m_ipDots is one shorter than m_ipBoxes.
    for (int i = 0; i < kIpParts; ++i) {
        m_ipBoxes[i] = new QSpinBox(m_connectionGroup);
        m_ipBoxes[i]->setRange(0, 255);
        m_ipBoxes[i]->setMinimumWidth(70);
        ipGrid->addWidget(m_ipBoxes[i], 0, 2 * i);
        if (i + 1 < kIpParts) {
            m_ipDots[i] = new QLabel(QStringLiteral("."), m_connectionGroup);
            m_ipDots[i]->setFixedSize(10, 10);
            ipGrid->addWidget(m_ipDots[i], 0, 2 * i + 1);
        }
    }
    m_portLabel = new QLabel(m_connectionGroup);
    m_portBox = new QSpinBox(m_connectionGroup);
    m_portBox->setRange(0, 65535);
    grid->addWidget(m_defaultWifiLabel, 0, 0);
    grid->addWidget(m_defaultWifiBox, 0, 1);
    grid->addWidget(m_ipLabel, 2, 0);
    grid->addLayout(ipGrid, 2, 1);
    grid->addWidget(m_portLabel, 3, 0);
    grid->addWidget(m_portBox, 3, 1);
    return m_connectionGroup;
}

void MSettingsGui::setServiceWidget(QWidget *widget)
{
    // Deleting the old widget also takes it out of the layout, and clears m_serviceGroup if it was
    // the page's own group. The new widget must be a different one, because the old one is gone
    // before it is added. Null leaves the place empty.
    delete m_serviceWidget;
    m_serviceWidget = widget;
    if (widget)
        m_groups->addWidget(widget);
}

MServiceGroup *MSettingsGui::serviceGroup() const
{
    return m_serviceGroup;
}

void MSettingsGui::checkComPort()
{
    // The group is gone once setServiceWidget has replaced it; there is nothing to look for then.
    if (m_serviceGroup)
        m_serviceGroup->checkComPort();
}

void MSettingsGui::setData(CData *dataPtr)
{
    m_data = dataPtr;
}

QString MSettingsGui::settingsText() const
{
    // Built from the widgets and not from the records, so they must show the wanted values first.
    // The rate includes its translated suffix: a rate of 10 gives "10 ms;" followed by the text of
    // the selected range.
    return m_rateBox->text() + QLatin1Char(';') + m_rangeBox->currentText();
}

void MSettingsGui::loadConfig(bool withEmit)
{
    // The load stands first in the condition so that it runs whatever withEmit says. A record
    // whose file fails to load is not sent, and the remaining files are still tried.
    if (m_plotConfig.loadFromFile(SettingsFiles::plot(), QSettings::IniFormat) && withEmit)
        emit sendPlotSettings(m_plotConfig);
    if (m_dataConfig.loadFromFile(SettingsFiles::data(), QSettings::IniFormat) && withEmit)
        emit sendDataSettings(m_dataConfig);
    if (m_alarmConfig.loadFromFile(SettingsFiles::alarm(), QSettings::IniFormat) && withEmit)
        emit sendAlarmSettings(m_alarmConfig);
    if (m_networkConfig.loadFromFile(SettingsFiles::network(), QSettings::IniFormat) && withEmit)
        emit sendNetworkSettings(m_networkConfig);
    updateGui();
    // Sent even without withEmit, and only after updateGui, since settingsText reads the widgets.
    emit sendSettingsToCDATA(settingsText());
}

void MSettingsGui::loadConfig()
{
    loadConfig(false);
}

void MSettingsGui::showDataRecord()
{
    m_rateBox->setValue(m_dataConfig.frequencyMs);
    // The record takes on the range that showRange returns, so showing a record can change it.
    m_dataConfig.MeasurementRange = m_rangeBox->showRange(m_dataConfig.MeasurementRange);
    // A divisor that is not in the list gives -1 and leaves the box without a selection;
    // prepareConfig then keeps the record's divisor.
    m_unitBox->setCurrentIndex(m_unitBox->findData(m_dataConfig.measurementUnit));
}

void MSettingsGui::showDataSettings(MDataSettingsStruct settings)
{
    // Its own Save comes back this way.
    if (settings == m_dataConfig)
        return;
    // Only the data group is refreshed. Unsaved edits in it are lost, while those in the other
    // groups stay.
    m_dataConfig = settings;
    showDataRecord();
    emit sendSettingsToCDATA(settingsText());
}

void MSettingsGui::updateGui()
{
    showDataRecord();

    m_replotBox->setValue(m_plotConfig.replotIntervalMs);
    m_xRangeBox->setValue(m_plotConfig.xAxisRange);

    m_sound->showRecord(m_alarmConfig);

    splitIpAddress(m_networkConfig.IP);
    m_portBox->setValue(m_networkConfig.Port);
    // A change of state emits toggled and thereby runs showCustomConnection; setting the same
    // state again leaves the visibility as it is.
    m_defaultWifiBox->setChecked(m_networkConfig.UseDefaultConfig);
}

// Parts that are missing or not numbers show 0; the boxes clamp the rest.
void MSettingsGui::splitIpAddress(const QString &ip)
{
    // Empty parts are kept so that the later ones hold their place: "10..0.7" shows as 10, 0, 0,
    // 7. "300.1" shows as 255, 1, 0, 0, since the first box clamps and the last two parts are
    // missing.
    const QStringList parts = ip.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    for (int i = 0; i < kIpParts; ++i) {
        bool ok = false;
        const int value = i < parts.size() ? parts.at(i).toInt(&ok, 10) : 0;
        m_ipBoxes[i]->setValue(ok ? value : 0);
    }
}

QString MSettingsGui::joinIpAddress() const
{
    QStringList parts;
    for (const QSpinBox *box : m_ipBoxes)
        parts << QString::number(box->value());
    return parts.join(QLatin1Char('.'));
}

void MSettingsGui::prepareConfig()
{
    // Paired with the sendStopData(false) at the end. A return added in between would leave the
    // receivers in the stopped state.
    emit sendStopData(true);

    m_dataConfig.frequencyMs = m_rateBox->value();
    // The range is stored as the position in the box, so the order of its entries is part of the
    // file's meaning.
    m_dataConfig.MeasurementRange = m_rangeBox->currentIndex();
    // Without a unit selected the record's divisor stays; a loaded record
    // never holds one that cannot divide.
    if (m_unitBox->currentIndex() >= 0)
        m_dataConfig.measurementUnit = m_unitBox->currentData().toDouble();
    // The record is complete before it goes out. If it comes back through showDataSettings during
    // this call, it compares equal and is ignored.
    emit sendDataSettings(m_dataConfig);

    emit sendSettingsToCDATA(settingsText());

    // The plot settings page may have saved the other fields since this
    // page loaded them; only the two fields shown here are taken over.
    m_plotConfig.loadFromFile(SettingsFiles::plot(), QSettings::IniFormat);
    m_plotConfig.replotIntervalMs = m_replotBox->value();
    m_plotConfig.xAxisRange = m_xRangeBox->value();
    emit sendPlotSettings(m_plotConfig);

    m_sound->takeRecord(m_alarmConfig);
    emit sendAlarmSettings(m_alarmConfig);

    m_networkConfig.IP = joinIpAddress();
    m_networkConfig.Port = m_portBox->value();
    m_networkConfig.UseDefaultConfig = m_defaultWifiBox->isChecked();
    emit sendNetworkSettings(m_networkConfig);

    // Runs after all widgets have been read, because it writes the records and not the widgets.
    saveConfig();
    emit sendBackToMain();
    emit sendStopData(false);
}

// The data record is stored by whoever puts it in force (sendDataSettings).
void MSettingsGui::saveConfig()
{
    m_plotConfig.saveToFile(SettingsFiles::plot(), QSettings::IniFormat);
    m_alarmConfig.saveToFile(SettingsFiles::alarm(), QSettings::IniFormat);
    m_networkConfig.saveToFile(SettingsFiles::network(), QSettings::IniFormat);
}

void MSettingsGui::discardConfig()
{
    // Puts the stored values back into records and widgets without sending the records; just the
    // settings text goes out again.
    loadConfig(false);
    qCDebug(lcPages) << "CONF";
}

void MSettingsGui::restoreDefaultConfig()
{
    // Nothing is written or sent here; the defaults take effect with the next save and a discard
    // brings the stored values back. As that save rereads the plot file, the plot fields not shown
    // on this page keep their stored values.
    m_dataConfig = MDataSettingsStruct();
    m_plotConfig = MPlotConfigStruct();
    m_alarmConfig = MAlarmSettingsStruct();
    m_networkConfig = MNetworkConfigStruct();
    updateGui();
}

void MSettingsGui::showSoundFile(bool state)
{
    m_sound->showSoundFile(state);
}

void MSettingsGui::showCustomConnection(bool state)
{
    // The argument is the state of the "default" box, so true hides the address and port fields.
    const bool visible = !state;
    m_ipLabel->setVisible(visible);
    for (QSpinBox *box : m_ipBoxes)
        box->setVisible(visible);
    for (QLabel *dot : m_ipDots)
        dot->setVisible(visible);
    m_portLabel->setVisible(visible);
    m_portBox->setVisible(visible);
}

void MSettingsGui::showWiFiSettings(bool state)
{
    m_defaultWifiLabel->setVisible(!state);
    m_defaultWifiBox->setVisible(!state);
    // With state true the custom fields are hidden along with the check box. With false they
    // return only if the box is unchecked, so the operator's choice survives hiding and showing.
    showCustomConnection(state || m_defaultWifiBox->isChecked());
}

void MSettingsGui::searchSoundFile()
{
    m_sound->searchSoundFile();
}

void MSettingsGui::updateLanguage()
{
    setWindowTitle(tr("Settings"));
    const QString ms = QLatin1Char(' ') + tr("ms");

    m_dataGroup->setTitle(tr("Data"));
    m_rateLabel->setText(withColon(tr("Data Rate")));
    // This suffix becomes part of settingsText, so the same rate gives a different text in another
    // language.
    m_rateBox->setSuffix(ms);
    setHint({m_rateLabel, m_rateBox}, tr("Set the rate at which the sensor collects data"));
    m_rangeLabel->setText(withColon(tr("Measurement Range")));
    setHint({m_rangeLabel, m_rangeBox}, tr("Set the measurement range"));
    m_unitLabel->setText(withColon(tr("Unit")));

    m_plotGroup->setTitle(tr("Plot"));
    m_replotLabel->setText(withColon(tr("Replot Interval")));
    m_replotBox->setSuffix(ms);
    setHint({m_replotLabel, m_replotBox}, tr("Set the rate at which the plot updates"));
    m_xRangeLabel->setText(withColon(tr("x-Axis Range")));
    m_xRangeBox->setSuffix(QLatin1Char(' ') + tr("s"));
    setHint({m_xRangeLabel, m_xRangeBox}, tr("Set the range of the x Axis"));

    m_alarmGroup->setTitle(tr("Alarm"));
    m_sound->updateLanguage();
    setHint({m_sound->beepLabel, m_sound->beepBox}, tr("Use the generic system sound"));
    setHint({m_sound->searchButton}, tr("Search for a custom soundfile to use as alarm"));
    setHint({m_sound->fileLabel, m_sound->fileEdit}, tr("Path to the custom soundfile"));
    setHint({m_sound->intervalLabel, m_sound->intervalBox}, tr("Set the interval"));

    m_connectionGroup->setTitle(tr("Connection"));
    m_defaultWifiLabel->setText(withColon(tr("Default WiFi settings")));
    setHint({m_defaultWifiLabel, m_defaultWifiBox}, tr("Use the standard WiFi settings"));
    m_ipLabel->setText(withColon(tr("Custom IP")));
    // The boxes are listed by hand, so a change of kIpParts has to be followed here.
    setHint({m_ipLabel, m_ipBoxes[0], m_ipBoxes[1], m_ipBoxes[2], m_ipBoxes[3]}, tr("Set a custom IP"));
    m_portLabel->setText(withColon(tr("Custom Port")));
    setHint({m_portLabel, m_portBox}, tr("Set a custom port"));

    if (m_serviceGroup)
        m_serviceGroup->updateLanguage();
    QSettingsSlide::updateLanguage();
}
