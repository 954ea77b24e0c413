/*
 * Builds and runs the list of channel rows, whose shared index links channelButtons, offsetFields,
 * peakFields and the entries of channelConfig; the last row is BTotal. updateDisplay discards the
 * old rows, creates new ones from the data store's channel count and then loads the stored colours
 * and visibility into them. A button's signal passes through handleStateChange or
 * handleColorChange into channelConfig and on to the widget's listeners, and saveSettings writes
 * the record out later. The group toggles act on the buttons, and setChannelState brings toggles
 * back in line with them.
 */
#include "mchannelwidget.h"

#include "cdata.h"
#include "cdevices.h"
#include "mcolorbutton.h"
#include "mvalueline.h"
#include "pagetext.h"
#include "viewsupport.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kChannelsFile = QStringLiteral("channels.ini");
const char *const kAxisLabels[4] = {"Bx", "By", "Bz", "t"};

QFont rowFont()
{
    return QFont(QStringLiteral("Helvetica"), 10, QFont::Normal);
}

} // namespace

MChannelWidget::MChannelWidget(QWidget *parent, CData *data)
    : QWidget(parent)
    , m_data(data)
    , rowLabels({QStringLiteral("Bx"), QStringLiteral("By"), QStringLiteral("Bz"), QStringLiteral("t"),
                 QStringLiteral("BTotal")})
{
    auto *main = new QVBoxLayout(this);
    toggleGroup = new QGroupBox(this);
    auto *toggles = new QHBoxLayout(toggleGroup);
    toggles->setAlignment(Qt::AlignTop);
    for (QPushButton *&toggle : m_toggles) {
        toggle = new QPushButton(toggleGroup);
        toggle->setCheckable(true);
        toggle->setMinimumWidth(10);
    }
    for (Toggle t : {ToggleAll, ToggleBTotal, ToggleX, ToggleY, ToggleZ})
        toggles->addWidget(m_toggles[t]);
    toggleGroup->hide();

    channelGroup = new QGroupBox(this);
    m_grid = new QGridLayout(channelGroup);
    m_grid->setAlignment(Qt::AlignTop);
    for (int c = 0; c < 3; ++c) {
        m_headers[c] = new QLabel(channelGroup);
        m_headers[c]->setFont(rowFont());
        m_headers[c]->setMinimumWidth(70);
        m_grid->addWidget(m_headers[c], 0, c, Qt::AlignTop | Qt::AlignHCenter);
    }
    channelGroup->hide();
    main->addWidget(toggleGroup, 0, Qt::AlignTop);
    main->addWidget(channelGroup, 1, Qt::AlignTop);

    // toggled also fires when code calls setChecked, which is why setChannelState blocks the
    // toggles' signals.
    connect(m_toggles[ToggleBTotal], &QPushButton::toggled, this, &MChannelWidget::setBTotalState);
    connect(m_toggles[ToggleAll], &QPushButton::toggled, this, &MChannelWidget::setAllChannelStates);
    connect(m_toggles[ToggleX], &QPushButton::toggled, this, &MChannelWidget::setAllChannelStatesX);
    connect(m_toggles[ToggleY], &QPushButton::toggled, this, &MChannelWidget::setAllChannelStatesY);
    connect(m_toggles[ToggleZ], &QPushButton::toggled, this, &MChannelWidget::setAllChannelStatesZ);
    updateLanguage();
}

MChannelWidget::~MChannelWidget()
{
    // The member lists still exist in the destructor's body, so saveSettings can tell whether rows
    // have been built.
    saveSettings();
}

// With 5 rows the labels are Bx, By, Bz, t and BTotal. With 9, row 5 becomes By2, from 5 % 4 = 1
// and 5 / 4 + 1 = 2.
QString MChannelWidget::rowLabel(int row, int rows)
{
    if (row == rows - 1)
        return QStringLiteral("BTotal");
    if (rows <= 5)
        return QLatin1String(kAxisLabels[row]);
    // Past one module each row names its axis and its module.
    return QLatin1String(kAxisLabels[row % 4]) + QString::number(row / 4 + 1);
}

// Matches rows 3, 7, 11 and so on without knowing the list's length. Callers must rule out BTotal
// themselves: with three channels it is row 3 and would match too.
bool MChannelWidget::isTemperatureRow(int row)
{
    return (row + 1) % 4 == 0;
}

int MChannelWidget::channelCount() const
{
    return m_data ? m_data->blockGeometry.channelsPerSample() : 0;
}

void MChannelWidget::setData(CData *pDat)
{
    m_data = pDat;
}

// ---- rows ----

void MChannelWidget::updateDisplay(bool active)
{
    const int n = channelCount();
    if (!active || n == 0)
        return;
    // The order matters: the record gets n + 1 entries to match the rows, and loadSettings needs
    // both in place, since updateGui copies from one to the other. Three channels give rows 0 to 3
    // and a record with count 4.
    clearRows();
    channelConfig = MChannelStruct(n);
    for (int row = 0; row <= n; ++row)
        addRow(row, n);
    loadSettings(true);
    toggleGroup->hide();
    channelGroup->show();
}

void MChannelWidget::clearRows()
{
    // Deleting a button deletes its colour dialog with it.
    for (QWidget *w : channelButtons)
        delete w;
    for (QWidget *w : offsetFields)
        delete w;
    for (QWidget *w : peakFields)
        delete w;
    // The lists must be emptied as well, or later loops over them would follow pointers to deleted
    // widgets.
    channelButtons.clear();
    offsetFields.clear();
    peakFields.clear();
}

void MChannelWidget::addRow(int row, int channels)
{
    const bool bTotal = row == channels;
    // BTotal is a field magnitude whatever its position.
    const bool temperature = !bTotal && isTemperatureRow(row);
    const QString unit = QLatin1Char(' ') + (m_data ? m_data->unitText : QString());
    const int gridRow = row + 1;

    auto *button = new MColorButton(channelGroup);
    button->setColor(Qt::black);
    button->setId(row);
    button->setText(rowLabel(row, channels + 1));
    button->setCheckable(true);
    button->setAutoFillBackground(true);
    button->setFont(rowFont());
    m_grid->addWidget(button, gridRow, 0, Qt::AlignTop);
    channelButtons.append(button);

    auto *offset = new MValueLine(channelGroup);
    offset->setObjectName(QStringLiteral("offset%1").arg(row));
    offset->setPrecision(3);
    offset->setSuffix(temperature ? QStringLiteral(" °C") : unit);
    // Fields that do not apply to a row are created and hidden rather than left out, which keeps
    // the three lists aligned by row.
    offset->setVisible(!bTotal);
    m_grid->addWidget(offset, gridRow, 1, Qt::AlignTop);
    offsetFields.append(offset);

    auto *peak = new MValueLine(channelGroup);
    peak->setObjectName(QStringLiteral("peak%1").arg(row));
    peak->setPrecision(3);
    if (!temperature)
        peak->setSuffix(unit);
    peak->setVisible(!temperature);
    m_grid->addWidget(peak, gridRow, 2, Qt::AlignTop);
    peakFields.append(peak);

    setRowTips(row);

    // Slots run in connection order, so channelConfig is up to date before setChannelState adjusts
    // the group toggles.
    connect(button, &MColorButton::sendChannelState, this, &MChannelWidget::handleStateChange);
    connect(button, &MColorButton::sendChannelState, this, &MChannelWidget::setChannelState);
    connect(button, &MColorButton::sendColorChanged, this, &MChannelWidget::handleColorChange);
    connect(this, &MChannelWidget::closeColor, button, &MColorButton::closeColor);
}

void MChannelWidget::setRowTips(int row)
{
    setHint({channelButtons[row]}, tr("Show/Hide graph in plotter\nRight-click to assign a color"));
    setHint({offsetFields[row]}, tr("Offset of the channel"));
    setHint({peakFields[row]}, tr("Peak to peak calculation of the channel in the current visual range"));
}

void MChannelWidget::hideRow(int row)
{
    if (row >= channelButtons.size())
        return;
    // Goes straight to the listeners and past handleStateChange, so channelConfig keeps the stored
    // visibility of a row hidden for the device.
    emit sendChannelState(row, false);
    channelButtons[row]->hide();
    offsetFields[row]->hide();
    peakFields[row]->hide();
}

// ---- settings ----

void MChannelWidget::loadSettings(bool withEmit)
{
    channelConfig.loadFromFile(kChannelsFile, QSettings::IniFormat);
    updateGui();
    if (withEmit)
        emit sendConfig(channelConfig);
}

// Before the first rebuild the record holds only the constructor's black,
// hidden entries; writing them would wipe the operator's stored colours.
void MChannelWidget::saveSettings()
{
    if (channelButtons.isEmpty()) {
        qCDebug(lcViews) << "Channel list not built; channels.ini left as it is";
        return;
    }
    channelConfig.saveToFile(kChannelsFile, QSettings::IniFormat);
}

void MChannelWidget::updateGui()
{
    // Before the rows are built there are no buttons, so the smaller of the two sizes keeps the
    // loop in range.
    const int rows = qMin(channelButtons.size(), int(channelConfig.count));
    for (int i = 0; i < rows; ++i) {
        channelButtons[i]->setChecked(channelConfig.states[i]);
        channelButtons[i]->setColor(channelConfig.colors[i]);
    }
}

void MChannelWidget::handleStateChange(int id, bool state)
{
    if (id < 0 || quint32(id) >= channelConfig.count)
        return;
    channelConfig.states[id] = state;
    emit sendChannelState(id, state);
}

void MChannelWidget::handleColorChange(QColor color, int id)
{
    if (id < 0 || quint32(id) >= channelConfig.count)
        return;
    channelConfig.colors[id] = color;
    emit sendColorChanged(color, id);
}

void MChannelWidget::handleOffsetChange(int id, double value)
{
    if (id < 0 || quint32(id) >= channelConfig.count || !m_data)
        return;
    {
        // The lock covers the check as well as the write, as pointer and count belong together.
        // Its scope ends before the emit so that directly connected slots do not run under it.
        QMutexLocker lock(&m_data->offsetLock);
        if (!m_data->offsets.values || id >= m_data->offsets.count)
            return;
        m_data->offsets.values[id] = float(value);
    }
    emit sendOffsetChanged(id, value);
}

// ---- group toggles ----

void MChannelWidget::setChannelState(int t, bool state)
{
    if (t >= 0 && t <= 2) {
        const QSignalBlocker block(m_toggles[ToggleX + t]);
        m_toggles[ToggleX + t]->setChecked(state);
    }
    const int checked = int(std::count_if(channelButtons.cbegin(), channelButtons.cend(),
                                          [](const MColorButton *b) { return b->isChecked(); }));
    // Without the blocker, unchecking one channel would uncheck the All toggle, whose signal would
    // make setAllChannelStates uncheck every other row too.
    const QSignalBlocker block(m_toggles[ToggleAll]);
    m_toggles[ToggleAll]->setChecked(checked == channelButtons.size());
}

void MChannelWidget::setAllChannelStates(bool state)
{
    for (MColorButton *button : channelButtons)
        button->setChecked(state);
}

// Walks the modules from the row given by first. With 8 channels and temperature channels present,
// first = 1 reaches rows 1 and 5, and the bound leaves out BTotal in row 8. Taking the smaller of
// both counts keeps the index valid if the store has changed since the rows were built.
void MChannelWidget::setAxisStates(int first, bool state)
{
    const int step = m_data && m_data->blockGeometry.temperatureChannels != 0 ? 4 : 3;
    const int channels = qMin(channelCount(), channelButtons.size());
    for (int row = first; row < channels; row += step)
        channelButtons[row]->setChecked(state);
}

void MChannelWidget::setAllChannelStatesX(bool state)
{
    setAxisStates(0, state);
}

void MChannelWidget::setAllChannelStatesY(bool state)
{
    setAxisStates(1, state);
}

void MChannelWidget::setAllChannelStatesZ(bool state)
{
    setAxisStates(2, state);
}

void MChannelWidget::setBTotalState(bool state)
{
    if (!channelButtons.isEmpty())
        channelButtons.last()->setChecked(state);
}

// ---- values ----

void MChannelWidget::updateOffset()
{
    if (!m_data)
        return;
    const QVector<float> offsets = ViewSupport::offsets(*m_data);
    // The last field belongs to BTotal, which has no offset. Channels past the end of a shorter
    // offset list show 0.
    for (int i = 0; i < offsetFields.size() - 1; ++i)
        offsetFields[i]->setValue(offsets.value(i, 0.0f));
}

void MChannelWidget::resetOffset()
{
    for (int i = 0; i < offsetFields.size() - 1; ++i)
        offsetFields[i]->setValue(0.0);
}

void MChannelWidget::calculatePeak(QList<QCPRange> rangeList)
{
    const int rows = qMin(rangeList.size(), peakFields.size());
    // Ranges are matched to rows by position; one from -2.5 to 4 shows 6.5.
    for (int i = 0; i < rows; ++i)
        peakFields[i]->setValue(std::fabs(rangeList[i].upper - rangeList[i].lower));
}

void MChannelWidget::deviceChanged(CDevices *)
{
    const CDevices *e = CDevices::selected();
    if (!e)
        return;
    const int s = e->anzSens;
    const int c = e->chanPerTemp;
    // c is tested first to avoid a division by zero. The division is whole: 3 / 4 gives 0 and
    // hides row 3, while 4 / 4 gives 1 and keeps it.
    if (c == 0 || s / c == 0)
        hideRow(3);
    if (s <= 1)
        hideRow(4);
    for (int r = 0; r < 3; ++r) {
        if (s <= r)
            hideRow(r);
    }
}

// ---- language ----

void MChannelWidget::unitChanged()
{
    const int rows = channelButtons.size();
    const QString unit = QLatin1Char(' ') + (m_data ? m_data->unitText : QString());
    for (int row = 0; row < rows; ++row) {
        const bool bTotal = row == rows - 1;
        // Temperature rows keep their °C. In a list of four rows BTotal is row 3, which
        // isTemperatureRow would match, so it is tested separately.
        if ((!bTotal && !isTemperatureRow(row)) || (bTotal && rows > 2)) {
            offsetFields[row]->setSuffix(unit);
            peakFields[row]->setSuffix(unit);
        }
    }
}

void MChannelWidget::updateLanguage()
{
    // When the constructor calls this there are no rows yet, so the unit and the row tips have
    // nothing to update.
    unitChanged();
    for (int row = 0; row < channelButtons.size(); ++row)
        setRowTips(row);

    const QString colon = QStringLiteral(":");
    channelGroup->setTitle(tr("Channels") + colon);
    toggleGroup->setTitle(tr("Visibility") + colon);
    m_headers[0]->setText(tr("ID"));
    m_headers[1]->setText(tr("Offset"));
    m_headers[2]->setText(tr("Peak-Peak"));

    const struct
    {
        Toggle toggle;
        QString text;
        QString tip;
    } toggles[] = {
        {ToggleBTotal, tr("BTotal"), tr("Activate/ Deactivate every BTotal channel")},
        {ToggleAll, tr("All"), tr("Activate/ Deactivate every channel")},
        {ToggleX, tr(" X "), tr("Activate/ Deactivate every x channel")},
        {ToggleY, tr(" Y "), tr("Activate/ Deactivate every y channel")},
        {ToggleZ, tr(" Z "), tr("Activate/ Deactivate every z channel")},
    };
    for (const auto &t : toggles) {
        m_toggles[t.toggle]->setText(t.text);
        setHint({m_toggles[t.toggle]}, t.tip);
    }
}
