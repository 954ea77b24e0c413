/*
 * Turns the raw samples of one sensor into averaged numbers and watches those averages for held
 * extremes and alarm limits. updateDisplay marks overloads as samples come and feeds the averaging
 * window; once that is full, its means go to the labels and through holdAndAlarm to the hold
 * read-outs and alarm checks. A raised alarm brings its channel's panel forward and starts that
 * channel's timer, whose timeouts play the sound. Hold and alarm state lives in the widgets
 * themselves: checked buttons, read-out texts and spin box values. One channel id indexes the
 * label, panel, timer and sound arrays alike.
 */
#include "mnumericgui.h"

#include "cdata.h"
#include "cdevices.h"
#include "fieldmagnitude.h"
#include "pagetext.h"
#include "viewsupport.h"

#include <QAudioDeviceInfo>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSoundEffect>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kBigFont = QStringLiteral("font-size: 40px;");
// updateDisplay recognises an overloaded label by the word "red" in its style, so this string must
// contain it and the normal and stale styles must not.
const QString kOverload = QStringLiteral("color: red; font-size: 40px;");
// Values that no new sample confirms.
const QString kStale = QStringLiteral("color: gray; font-size: 40px;");
const QString kAlarmRaised = QStringLiteral("background-color: red");
const QString kIconMute = QStringLiteral(":/Pictures/muteSound");
const QString kIconSound = QStringLiteral(":/Pictures/sound");
// Stands in for the system beep, which X11 desktops mostly keep silent.
const QUrl kDefaultAlarmSound(QStringLiteral("qrc:/Sounds/alarm"));
constexpr int kHeadingRow = 0;
// Grid rows of the value labels by channel id: BTotal sits above Bx.
constexpr int kValueRow[MNumericGui::ChannelIds] = {2, 3, 4, 5, 1};

// The hold and the alarm groups share one grid: the Max and Min buttons side
// by side (row 10), below them label and value of each (row 20).
void fillMaxMinGrid(QGridLayout *grid, const std::array<QWidget *, 6> &w)
{
    // The order of w is fixed: Max button, Min button, then label and value for Max and for Min.
    // Each button spans two columns, so Max stands over w[2] and w[3], and Min over w[4] and w[5].
    grid->addWidget(w[0], 10, 0, 1, 2, Qt::AlignTop);
    grid->addWidget(w[1], 10, 2, 1, 2, Qt::AlignTop);
    for (int c = 0; c < 4; ++c)
        grid->addWidget(w[2 + c], 20, c, Qt::AlignTop);
}

// The hold and alarm buttons: checkable, 32-px icon, 50 px high.
QPushButton *checkableButton(QWidget *parent, const QString &name, const QString &icon)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setMinimumHeight(50);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(32, 32));
    return button;
}

QString fixed3(double value)
{
    return QString::number(value, 'f', 3);
}

} // namespace

// The order matters. The label texts must exist before the widgets that show them, and the layout
// needs the widgets. The connections come after the start values are set, so these send no
// signals, but before updateLanguage, whose filling of the method selector reaches
// averageTypeChanged and so gives the window its first method.
MNumericGui::MNumericGui(QWidget *parent, CData *data)
    : QWidget(parent), m_data(data)
{
    buildLabelTexts();
    createWidgets();
    createLayout();
    createConnections();
    updateLanguage();
    setStyleSheet(QStringLiteral(
        "QLabel, QGroupBox, QSpinBox, QDoubleSpinBox, QPushButton, QComboBox{font-size: 20px;}"));
    updateOptions(0);
}

// Without a data store the brackets stay empty, as in "Bx []". The temperature text does not
// depend on the store's unit.
void MNumericGui::buildLabelTexts()
{
    const QString unit = m_data ? m_data->unitText : QString();
    m_labelTexts[0] = QStringLiteral("Bx [") + unit + QLatin1Char(']');
    m_labelTexts[1] = QStringLiteral("By [") + unit + QLatin1Char(']');
    m_labelTexts[2] = QStringLiteral("Bz [") + unit + QLatin1Char(']');
    m_labelTexts[3] = QStringLiteral("T [°C]");
    m_labelTexts[4] = QStringLiteral("BTotal [") + unit + QLatin1Char(']');
}

void MNumericGui::createWidgets()
{
    for (int id = 0; id < ChannelIds; ++id) {
        m_beepTimers[id] = new QTimer(this);
        m_beepTimers[id]->setObjectName(QStringLiteral("beepTimer%1").arg(id));
        // Holds until setSettings brings the configured interval.
        m_beepTimers[id]->setInterval(1000);
    }

    // The loop variable is a reference to the pointer, so that the new label lands in the array
    // and not in a copy.
    for (QLabel *&heading : m_headings) {
        heading = new QLabel(this);
        heading->setMaximumHeight(110);
        heading->setStyleSheet(kBigFont);
    }
    m_channelGroup = new QButtonGroup(this);
    m_channelGroup->setExclusive(true);
    for (int id = 0; id < ChannelIds; ++id) {
        m_valueLabels[id] = new QLabel(QStringLiteral("0"), this);
        m_valueLabels[id]->setObjectName(QStringLiteral("value%1").arg(id));
        m_valueLabels[id]->setStyleSheet(kBigFont);
        m_channelButtons[id] = new QPushButton(m_labelTexts[id], this);
        m_channelButtons[id]->setObjectName(QStringLiteral("channel%1").arg(id));
        m_channelButtons[id]->setCheckable(true);
        m_channelButtons[id]->setStyleSheet(kBigFont);
        m_channelGroup->addButton(m_channelButtons[id], id);
    }
    m_channelButtons[0]->setChecked(true);
    for (int i = 0; i < 3; ++i) {
        m_offsetLabels[i] = new QLabel(QStringLiteral("0"), this);
        m_offsetLabels[i]->setObjectName(QStringLiteral("offset%1").arg(i));
        m_offsetLabels[i]->setStyleSheet(kBigFont);
    }

    m_averageGroup = new QGroupBox(this);
    m_methodSelector = new QComboBox(m_averageGroup);
    m_methodSelector->setObjectName(QStringLiteral("averageMethod"));
    m_amountLabel = new QLabel(m_averageGroup);
    m_amount = new QSpinBox(m_averageGroup);
    m_amount->setObjectName(QStringLiteral("averageAmount"));
    // The range is set before the value; the lower bound of 1 keeps the amount that updateDisplay
    // asks the window for above zero.
    m_amount->setRange(1, 1000);
    m_amount->setSingleStep(1);
    m_amount->setValue(10);

    for (int id = 0; id < ChannelIds; ++id)
        createPanel(id);

    m_sensorSelector = new QComboBox(this);
    m_sensorSelector->setObjectName(QStringLiteral("sensorSelector"));
    m_sensorSelector->hide();
    m_channelList = new QComboBox(this);
    m_channelList->setObjectName(QStringLiteral("channelList"));
    m_channelList->hide();

    changeGuiSize(0);
}

// Builds the hold and alarm groups for one channel and fills m_panels[id]. The object names end in
// the channel id, for example "holdMax0" and "maxThreshold4". Qt's parent chain owns the widgets,
// so the struct holds plain pointers.
QGroupBox *MNumericGui::createPanel(int id)
{
    ChannelPanel &p = m_panels[id];
    const auto named = [id](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name) + QString::number(id));
    };
    p.panel = new QGroupBox(m_labelTexts[id], this);
    named(p.panel, "panel");

    p.holdGroup = new QGroupBox(p.panel);
    p.holdMax = checkableButton(p.holdGroup, QStringLiteral("holdMax%1").arg(id), QStringLiteral(":/Pictures/holdMax"));
    p.holdMin = checkableButton(p.holdGroup, QStringLiteral("holdMin%1").arg(id), QStringLiteral(":/Pictures/holdMin"));
    p.maxLabel = new QLabel(p.holdGroup);
    p.maxReadout = new QLabel(p.holdGroup);
    p.minLabel = new QLabel(p.holdGroup);
    p.minReadout = new QLabel(p.holdGroup);
    named(p.maxReadout, "maxReadout");
    named(p.minReadout, "minReadout");
    for (QLabel *label : {p.maxLabel, p.maxReadout, p.minLabel, p.minReadout})
        label->setMinimumHeight(50);
    fillMaxMinGrid(new QGridLayout(p.holdGroup), {p.holdMax, p.holdMin, p.maxLabel, p.maxReadout, p.minLabel,
                                                  p.minReadout});

    p.alarmGroup = new QGroupBox(p.panel);
    p.alarmMax = checkableButton(p.alarmGroup, QStringLiteral("alarmMax%1").arg(id), kIconMute);
    p.alarmMin = checkableButton(p.alarmGroup, QStringLiteral("alarmMin%1").arg(id), kIconMute);
    p.alarmMaxLabel = new QLabel(p.alarmGroup);
    p.alarmMinLabel = new QLabel(p.alarmGroup);
    p.maxThreshold = new QDoubleSpinBox(p.alarmGroup);
    p.minThreshold = new QDoubleSpinBox(p.alarmGroup);
    named(p.maxThreshold, "maxThreshold");
    named(p.minThreshold, "minThreshold");
    for (QDoubleSpinBox *s : {p.maxThreshold, p.minThreshold}) {
        s->setRange(-9999.999, 9999.999);
        s->setDecimals(3);
        s->setValue(0.0);
        s->setMinimumHeight(50);
    }
    // A layout built with a widget as its parent installs itself there, so the group box owns it
    // and no setLayout call is needed.
    auto *alarm = new QGridLayout(p.alarmGroup);
    alarm->setSpacing(10);
    fillMaxMinGrid(alarm, {p.alarmMax, p.alarmMin, p.alarmMaxLabel, p.maxThreshold, p.alarmMinLabel,
                           p.minThreshold});

    auto *panelLayout = new QVBoxLayout(p.panel);
    panelLayout->addWidget(p.holdGroup);
    panelLayout->addWidget(p.alarmGroup);
    return p.panel;
}

void MNumericGui::createLayout()
{
    auto *grid = new QGridLayout;
    grid->setSpacing(5);
    for (int c = 0; c < 3; ++c)
        grid->addWidget(m_headings[c], kHeadingRow, c, Qt::AlignCenter);
    for (int id = 0; id < ChannelIds; ++id) {
        grid->addWidget(m_valueLabels[id], kValueRow[id], 1, Qt::AlignCenter);
        grid->addWidget(m_channelButtons[id], kValueRow[id], 2, Qt::AlignVCenter);
    }
    for (int i = 0; i < 3; ++i)
        grid->addWidget(m_offsetLabels[i], kValueRow[i], 0, Qt::AlignCenter);

    auto *average = new QGridLayout(m_averageGroup);
    average->addWidget(m_methodSelector, 0, 0);
    average->addWidget(m_amountLabel, 1, 0);
    average->addWidget(m_amount, 1, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(m_averageGroup, 1);
    // The panels of all channels are stacked in one column. updateOptions hides all but one, and a
    // hidden widget takes no room in a layout, so the visible panel gets the space.
    for (const ChannelPanel &p : m_panels)
        right->addWidget(p.panel, 2);

    auto *page = new QHBoxLayout(this);
    page->setSpacing(35);
    page->addLayout(grid, 5);
    page->addLayout(right, 3);
}

void MNumericGui::createConnections()
{
    // idPressed comes from a user's press and not from setChecked, so updateOptions can check a
    // button when an alarm switches channels without calling itself again.
    connect(m_channelGroup, &QButtonGroup::idPressed, this,
            &MNumericGui::handleChannelChanged);
    connect(m_methodSelector, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MNumericGui::averageTypeChanged);
    connect(m_amount, qOverload<int>(&QSpinBox::valueChanged), this, &MNumericGui::sendAverage);
    // The channels share the same slots. The alarm and beep slots find their channel from
    // sender(), while the hold slots need none because they act on all channels.
    for (int id = 0; id < ChannelIds; ++id) {
        const ChannelPanel &p = m_panels[id];
        connect(p.holdMax, &QPushButton::toggled, this, &MNumericGui::buttonMaxToggled);
        connect(p.holdMin, &QPushButton::toggled, this, &MNumericGui::buttonMinToggled);
        connect(p.alarmMax, &QPushButton::toggled, this, &MNumericGui::setMaxAlarm);
        connect(p.alarmMin, &QPushButton::toggled, this, &MNumericGui::setMinAlarm);
        connect(m_beepTimers[id], &QTimer::timeout, this, &MNumericGui::beepSound);
    }
}

void MNumericGui::setDataPointer(CData *dataPtr)
{
    m_data = dataPtr;
}

// The number of values one sensor takes up in a sample, fields first and then temperatures as the
// labels are indexed; 0 without a data store. With three field channels and one temperature
// channel it is 4.
int MNumericGui::groupChannels() const
{
    if (!m_data)
        return 0;
    return quint16(m_data->blockGeometry.fieldChannels + m_data->blockGeometry.temperatureChannels);
}

// ---- samples ----

void MNumericGui::updateDisplay(const RawDllData &_data)
{
    if (m_stopped)
        return;
    const int g = groupChannels();
    const int k = qMin(g, 4);
    // The sensors' groups follow one another in the sample: with g = 4 the second sensor (index 1)
    // starts at value 4. An empty selector has index -1, which is raised to 0 and so means the
    // first sensor.
    const int base = qMax(0, m_sensorSelector->currentIndex()) * g;

    bool allValid = true;
    for (int j = 0; j < k; ++j) {
        const int index = base + j;
        // A short sample leaves the labels of its missing values as they are.
        if (index >= _data.count || !_data.values || !_data.status)
            break;
        QLabel *label = m_valueLabels[j];
        // Overload is shown at once, sample by sample, while numbers wait for the window to fill.
        if (_data.status[index] != RawDllData::Valid) {
            ViewSupport::setStyleSheetIfChanged(label, kOverload);
            label->setText(QStringLiteral("OL"));
            allValid = false;
            continue;
        }
        // Only a red label is set back here. The grey of stale values is left for setStale, and a
        // label in normal style is spared a needless restyle on every sample.
        if (label->styleSheet().contains(QLatin1String("red")))
            label->setStyleSheet(kBigFont);
    }
    m_window.add(_data, base, k);
    QLabel *total = m_valueLabels[BTotalId];
    if (!allValid) {
        ViewSupport::setStyleSheetIfChanged(total, kOverload);
        total->setText(QStringLiteral("OL"));
    } else if (total->styleSheet().contains(QLatin1String("red"))) {
        total->setStyleSheet(kBigFont);
    }

    // Until the window has reached the chosen amount, a sample changes nothing beyond the overload
    // marks. The amount is read anew for each sample, so an edit in the spin box already counts
    // for the window in progress.
    if (!m_window.anyReached(k, m_amount->value()))
        return;

    std::array<float, ChannelIds> means {};
    for (int j = 0; j < 4; ++j) {
        // A channel that gathered nothing in this window keeps its label text; its 0 in means is a
        // placeholder and must not be shown, held or checked.
        if (m_window.count(j) <= 0)
            continue;
        means[j] = float(m_window.average(j));
        m_valueLabels[j]->setText(fixed3(means[j]));
    }
    // BTotal is formed from the three averaged components, not averaged from the totals of single
    // samples. If one component has no values, there is no total for this window and its holds and
    // alarm are skipped as well.
    const bool xyz = m_window.count(0) > 0 && m_window.count(1) > 0 && m_window.count(2) > 0;
    if (xyz) {
        means[BTotalId] = fieldMagnitude(means[0], means[1], means[2]);
        total->setText(fixed3(means[BTotalId]));
    }

    for (int j = 0; j < 4; ++j) {
        if (m_window.count(j) > 0)
            holdAndAlarm(j, means[j]);
    }
    if (xyz)
        holdAndAlarm(BTotalId, means[BTotalId]);

    // Cleared only after the holds have run, because holdReadout uses the flag to put "-" into
    // read-outs that are not held during the first complete window.
    m_firstWindow = false;
    m_window.clear(k);
}

// Runs once per channel and full window, so holds and alarms see means and not single samples: a
// spike shorter than the window counts only as far as it moves the mean.
void MNumericGui::holdAndAlarm(int id, float mean)
{
    const ChannelPanel &p = m_panels[id];
    holdReadout(p.maxReadout, p.holdMax->isChecked(), mean, true);
    holdReadout(p.minReadout, p.holdMin->isChecked(), mean, false);
    checkAlarm(id, mean);
}

void MNumericGui::holdReadout(QLabel *readout, bool held, float mean, bool higher)
{
    if (!held) {
        // After the first window a released hold leaves its last text standing.
        if (m_firstWindow)
            readout->setText(QStringLiteral("-"));
        return;
    }
    bool isNumber = false;
    const double shown = readout->text().toDouble(&isNumber);
    if (!isNumber || (higher ? mean > shown : mean < shown))
        readout->setText(fixed3(mean));
}

// ---- alarms ----

void MNumericGui::checkAlarm(int id, float mean)
{
    const ChannelPanel &p = m_panels[id];
    if (p.alarmMax->isChecked() && mean > p.maxThreshold->value())
        raiseAlarm(id, p.alarmMax);
    else if (p.alarmMin->isChecked() && mean < p.minThreshold->value())
        raiseAlarm(id, p.alarmMin);
    else
        m_beepTimers[id]->stop();
}

// Shows the alarming channel's panel, replacing the one on display, so that the red button can be
// seen.
void MNumericGui::raiseAlarm(int id, QPushButton *button)
{
    ViewSupport::setStyleSheetIfChanged(button, kAlarmRaised);
    updateOptions(id);
    // A running timer must not be started again, since that would begin its interval anew. With a
    // 1000 ms interval and a window every 100 ms it would never time out and the alarm would stay
    // silent.
    if (!m_beepTimers[id]->isActive())
        m_beepTimers[id]->start();
}

// The record is stored first because alarmSource reads it. The warning flag is reset before the
// sources change, so that a new file that fails to load is reported again, and the audio output is
// looked up afresh at the next beep.
void MNumericGui::setSettings(MAlarmSettingsStruct _settings)
{
    m_alarmSettings = _settings;
    const QUrl source = alarmSource();
    m_soundWarned = false;
    m_audioOutput = AudioOutput::Unknown;
    for (int id = 0; id < ChannelIds; ++id) {
        m_beepTimers[id]->setInterval(m_alarmSettings.Interval);
        // Effects not made yet need nothing here, as sound() takes the current source when it
        // creates them. An unchanged source is not loaded a second time.
        if (m_sounds[id] && m_sounds[id]->source() != source)
            m_sounds[id]->setSource(source);
    }
}

QUrl MNumericGui::alarmSource() const
{
    return m_alarmSettings.SystemBeep ? kDefaultAlarmSound : QUrl::fromLocalFile(m_alarmSettings.SoundFile);
}

// Made on a channel's first beep and kept: opening the audio output is slow
// and needless for channels that never alarm.
QSoundEffect *MNumericGui::sound(int id)
{
    if (!m_sounds[id]) {
        m_sounds[id] = new QSoundEffect(this);
        // Connected before the source is set, so that a failure while loading is not missed. The
        // page is the receiver, and the connection ends with it.
        connect(m_sounds[id], &QSoundEffect::statusChanged, this, [this, id] {
            if (m_sounds[id]->status() == QSoundEffect::Error)
                warnSoundOnce(cannotPlay(m_sounds[id]->source()));
        });
        m_sounds[id]->setSource(alarmSource());
    }
    return m_sounds[id];
}

void MNumericGui::beepSound()
{
    // The position of the sending timer in the array is the channel id. A call that comes from
    // none of the timers finds nothing, gives 5 and is ignored.
    const int id = int(std::find(m_beepTimers.begin(), m_beepTimers.end(), sender()) - m_beepTimers.begin());
    if (id >= ChannelIds)
        return;
    // Without an audio output every sound object would try the audio server
    // again; none is made then.
    if (!audioOutputAvailable()) {
        warnSoundOnce(tr("The alarm sound cannot be played: there is no audio output."));
        return;
    }
    QSoundEffect *effect = sound(id);
    // An effect that failed earlier sends no further statusChanged, so its state is checked on
    // each beep. This repeats the warning once after setSettings has reset the flag.
    if (effect->status() == QSoundEffect::Error) {
        warnSoundOnce(cannotPlay(effect->source()));
        return;
    }
    effect->play();
}

// Forgets the cached answer, so the new probe is asked at the next beep. An empty function
// restores the query to Qt's default output device.
void MNumericGui::setAudioOutputProbe(std::function<bool()> probe)
{
    m_audioOutputProbe = std::move(probe);
    m_audioOutput = AudioOutput::Unknown;
}

// Asks once and keeps the answer, including a negative one, until setSettings or
// setAudioOutputProbe resets it; otherwise each beep would query the audio system.
bool MNumericGui::audioOutputAvailable()
{
    if (m_audioOutput == AudioOutput::Unknown) {
        const bool present = m_audioOutputProbe ? m_audioOutputProbe()
                                                : !QAudioDeviceInfo::defaultOutputDevice().isNull();
        m_audioOutput = present ? AudioOutput::Present : AudioOutput::Missing;
    }
    return m_audioOutput == AudioOutput::Present;
}

QString MNumericGui::cannotPlay(const QUrl &sound)
{
    return tr("The alarm sound %1 cannot be played.").arg(sound.toString());
}

// Logs and signals the first problem only. The flag is shared by all channels and both causes, so
// a repeating timer cannot flood the operator with messages.
void MNumericGui::warnSoundOnce(const QString &text)
{
    if (m_soundWarned)
        return;
    m_soundWarned = true;
    qCWarning(lcViews).noquote() << text;
    emit sendWarning(text);
}

// When no alarm button is the sender, as in a direct call of the slot, the channel on display is
// meant.
int MNumericGui::alarmOwner(QObject *button, bool isMax) const
{
    for (int id = 0; id < ChannelIds; ++id) {
        if (button == (isMax ? m_panels[id].alarmMax : m_panels[id].alarmMin))
            return id;
    }
    return m_selectedChannel;
}

void MNumericGui::setMaxAlarm(bool val)
{
    toggleAlarm(alarmOwner(sender(), true), val, true);
}

void MNumericGui::setMinAlarm(bool val)
{
    toggleAlarm(alarmOwner(sender(), false), val, false);
}

// The toggled button's own channel is the one switched, so that a reset of
// every button silences every channel, not only the one on display.
void MNumericGui::toggleAlarm(int id, bool val, bool isMax)
{
    const ChannelPanel &p = m_panels[id];
    QPushButton *button = isMax ? p.alarmMax : p.alarmMin;
    const QPushButton *other = isMax ? p.alarmMin : p.alarmMax;
    if (val) {
        button->setIcon(QIcon(kIconSound));
    } else {
        // The two alarms of a channel share one timer. If the other one is still armed the timer
        // is left alone, and checkAlarm decides at the next full window whether it goes on.
        if (!other->isChecked() && m_beepTimers[id]->isActive())
            m_beepTimers[id]->stop();
        button->setIcon(QIcon(kIconMute));
        button->setStyleSheet(QString());
    }
    // Sent for switching on and off alike, with the threshold as it stands at that moment.
    if (isMax)
        emit setThresholdMax(id, val, p.maxThreshold->value());
    else
        emit setThresholdMin(id, val, p.minThreshold->value());
}

// ---- panels, holds, averaging choice ----

void MNumericGui::updateOptions(int id)
{
    if (id < 0 || id >= ChannelIds)
        return;
    m_selectedChannel = id;
    for (int i = 0; i < ChannelIds; ++i)
        m_panels[i].panel->setVisible(i == id);
    m_channelButtons[id]->setChecked(true);
}

void MNumericGui::handleChannelChanged(int id)
{
    updateOptions(id);
}

void MNumericGui::averageTypeChanged()
{
    // Arithmetic Mean is 0, every other choice (RMS) 3.
    const AverageMethod method = m_methodSelector->currentData().toInt() == ArithmeticMean
        ? AverageMethod::ArithmeticMean
        : AverageMethod::RootMeanSquare;
    // The values gathered so far are dropped below, so that no window spans two methods. An
    // emptied selector has no data, which converts to 0 and counts as root mean square until the
    // entries are back.
    m_window.setMethod(method);
    emit sendAverageType(short(method), m_methodSelector->currentText());
    m_window.clear();
}

void MNumericGui::buttonMaxToggled(bool tog)
{
    setAllHolds(tog, true);
}

void MNumericGui::buttonMinToggled(bool tog)
{
    setAllHolds(tog, false);
}

// The five Hold Max (or Hold Min) buttons act as one; switching on starts
// every read-out afresh.
void MNumericGui::setAllHolds(bool on, bool isMax)
{
    for (const ChannelPanel &p : m_panels) {
        QPushButton *button = isMax ? p.holdMax : p.holdMin;
        if (on)
            (isMax ? p.maxReadout : p.minReadout)->clear();
        // Without the blocker each setChecked would enter this method again through toggled. It
        // covers one pass of the loop, one button at a time.
        const QSignalBlocker block(button);
        button->setChecked(on);
    }
}

// ---- offsets, unit, device ----

void MNumericGui::updateOffset()
{
    if (m_data) {
        const int g = groupChannels();
        const int base = qMax(0, m_sensorSelector->currentIndex()) * g;
        const QVector<float> offsets = ViewSupport::offsets(*m_data);
        for (int i = 0; i < 3; ++i)
            m_offsetLabels[i]->setText(fixed3(offsets.value(base + i, 0.0f)));
    }
    for (const ChannelPanel &p : m_panels) {
        // Releasing one checked button releases its whole row through setAllHolds, so the later
        // calls find nothing to change.
        p.holdMax->setChecked(false);
        p.holdMin->setChecked(false);
        for (QPushButton *alarm : {p.alarmMax, p.alarmMin}) {
            // Unchecking an armed alarm runs toggleAlarm, which also reports the change. A button
            // that was off sends no signal, so icon and style are set here for it.
            alarm->setChecked(false);
            alarm->setIcon(QIcon(kIconMute));
            alarm->setStyleSheet(QString());
        }
    }
}

void MNumericGui::unitChanged()
{
    showUnit();
    // A value of the old unit under the new label would be wrong by the
    // unit's factor, and so would a window that mixes both.
    for (QLabel *label : m_valueLabels)
        label->clear();
    // The held extremes below are emptied for the same reason; a hold that is still on starts
    // again with the first mean in the new unit.
    m_window.clear();
    for (const ChannelPanel &p : m_panels) {
        p.maxReadout->clear();
        p.minReadout->clear();
        p.maxThreshold->setValue(0.0);
        p.minThreshold->setValue(0.0);
    }
}

// Works from the selected device and not from the argument. Everything is shown first, because the
// previous device may have had fewer channels and left labels hidden.
void MNumericGui::deviceChanged(CDevices *)
{
    for (int id = 0; id < ChannelIds; ++id) {
        m_channelButtons[id]->setVisible(true);
        m_valueLabels[id]->setVisible(true);
    }
    for (QLabel *offset : m_offsetLabels)
        offset->setVisible(true);
    const CDevices *e = CDevices::selected();
    if (!e)
        return;
    // The zero test must come first, as it guards the division. The division is whole-numbered:
    // with chanPerTemp 3, an anzSens of 3 gives 1 and keeps the temperature, while 2 gives 0 and
    // hides it.
    if (e->chanPerTemp == 0 || e->anzSens / e->chanPerTemp == 0) {
        m_channelButtons[3]->hide();
        m_valueLabels[3]->hide();
    }
    if (e->anzSens < 2) {
        m_channelButtons[BTotalId]->hide();
        m_valueLabels[BTotalId]->hide();
    }
    for (int i = 0; i < 3; ++i) {
        // With an anzSens of 2, for example, Bx and By stay and Bz goes, together with its offset.
        if (e->anzSens <= i) {
            m_channelButtons[i]->hide();
            m_valueLabels[i]->hide();
            m_offsetLabels[i]->hide();
        }
    }
}

// ---- configuration, pausing, size ----

void MNumericGui::loadConfig()
{
    m_config.loadFromFile(QStringLiteral("conf.ini"), QSettings::IniFormat);
    m_amount->setValue(m_config.numeric);
    // setValue signals only when the amount changes, so this tells the receivers even if the
    // stored amount is the one already shown.
    emit sendAverage(m_config.numeric);
}

void MNumericGui::saveConfig(MSaveConfigStruct *con)
{
    if (!con)
        return;
    // Only the amount is filled in here; the caller's other fields go to saveToFile as they are.
    con->numeric = m_amount->value();
    con->saveToFile(QStringLiteral("conf.ini"), QSettings::IniFormat);
}

// On the way back only labels that are still grey are changed, so a red overload mark set in the
// meantime survives.
void MNumericGui::setStale(bool stale)
{
    for (QLabel *label : m_valueLabels) {
        if (stale)
            ViewSupport::setStyleSheetIfChanged(label, kStale);
        else if (label->styleSheet() == kStale)
            label->setStyleSheet(kBigFont);
    }
}

// Samples that come while stopped are dropped and not averaged. The values already in the window
// stay there and count after startUpdate.
void MNumericGui::stopUpdate()
{
    m_stopped = true;
}

void MNumericGui::startUpdate()
{
    m_stopped = false;
}

void MNumericGui::changeGuiSize(int)
{
    for (QWidget *w : m_channelButtons)
        w->setMinimumHeight(70);
    for (QWidget *w : m_valueLabels)
        w->setMinimumHeight(70);
    for (QWidget *w : m_offsetLabels)
        w->setMinimumHeight(70);
    for (QWidget *w : m_headings)
        w->setMinimumHeight(70);
}

// Writes the first four values of the data store's record directly, with four decimals, past the
// window, the holds and the alarms. A record with fewer than four values leaves the labels alone.
void MNumericGui::addData()
{
    if (!m_data || m_data->sampleRecord.count < 4 || !m_data->sampleRecord.values)
        return;
    for (int j = 0; j < 4; ++j)
        m_valueLabels[j]->setText(QString::number(m_data->sampleRecord.values[j], 'f', 4));
}

void MNumericGui::setChannelAmount(int value)
{
    // Read before clear, which resets the index. The choice survives if it still exists: index 2
    // is kept for a value of 3, whereas index 3 falls back to the first entry. The list never
    // exceeds five entries, and each carries its channel id for showUnit.
    const int kept = m_channelList->currentIndex();
    m_channelList->clear();
    for (int i = 0; i < qMin(value, int(ChannelIds)); ++i)
        m_channelList->addItem(tr("Channel '%1'").arg(m_labelTexts[i]), i);
    if (kept >= 0 && kept < value)
        m_channelList->setCurrentIndex(kept);
}

// ---- language ----

void MNumericGui::showUnit()
{
    buildLabelTexts();
    // Channel 3 is left out because its text is the same for every unit.
    for (int id : {0, 1, 2, BTotalId})
        m_channelButtons[id]->setText(m_labelTexts[id]);
    for (int id = 0; id < ChannelIds; ++id)
        m_panels[id].panel->setTitle(m_labelTexts[id]);
    // Entries are renamed in place, which keeps the current choice, and are matched by the id
    // stored with them.
    for (int i = 0; i < m_channelList->count(); ++i) {
        const int id = m_channelList->itemData(i).toInt();
        if (id >= 0 && id < ChannelIds)
            m_channelList->setItemText(i, tr("Channel '%1'").arg(m_labelTexts[id]));
    }
}

void MNumericGui::updateLanguage()
{
    const QString colon = QStringLiteral(":");
    showUnit();
    m_headings[0]->setText(tr("Offset"));
    m_headings[1]->setText(tr("Value"));
    m_headings[2]->setText(tr("Channel"));
    m_averageGroup->setTitle(tr("Average") + colon);
    m_amountLabel->setText(tr("Amount") + colon);
    const QString amountTip = tr("Set the amount of values that gets averaged");
    setHint({m_amountLabel, m_amount}, amountTip);

    const QString maxTip = tr("Show the highest value");
    const QString minTip = tr("Show the lowest value");
    const QString alarmTip = tr("Set the alarm active");
    const QString thresholdTip = tr("Set the value at which the alarm gets triggerd");
    for (int id = 0; id < ChannelIds; ++id) {
        const ChannelPanel &p = m_panels[id];
        p.holdGroup->setTitle(tr("Hold Max/Min") + colon);
        p.alarmGroup->setTitle(tr("Alarm") + colon);
        p.holdMax->setText(tr("Hold Max"));
        p.holdMin->setText(tr("Hold Min"));
        p.maxLabel->setText(tr("Max") + colon);
        p.minLabel->setText(tr("Min") + colon);
        setHint({p.holdMax, p.maxLabel, p.maxReadout}, maxTip);
        setHint({p.holdMin, p.minLabel, p.minReadout}, minTip);
        p.alarmMax->setText(tr("Alarm Max"));
        p.alarmMin->setText(tr("Alarm Min"));
        setHint({p.alarmMax, p.alarmMin}, alarmTip);
        p.alarmMaxLabel->setText(tr("Max") + colon);
        p.alarmMinLabel->setText(tr("Min") + colon);
        setHint({p.alarmMaxLabel, p.alarmMinLabel, p.maxThreshold, p.minThreshold}, thresholdTip);
    }

    // The index is saved because the entries are rebuilt in the new language. Clearing and
    // refilling changes the current index, so averageTypeChanged runs, the type is sent again and
    // the averaging window starts over.
    const int method = m_methodSelector->currentIndex();
    m_methodSelector->clear();
    m_methodSelector->addItem(tr("Arithmetic Mean"), int(ArithmeticMean));
    m_methodSelector->addItem(tr("Root Mean Square"), int(RMS));
    if (method >= 0 && method < m_methodSelector->count())
        m_methodSelector->setCurrentIndex(method);

    m_sensorSelector->clear();
    // Without a data store the list stays empty and its index at -1, which the readers treat as
    // the first sensor.
    const int groups = m_data ? m_data->blockGeometry.sampleMultiplier : 0;
    for (int i = 1; i <= groups; ++i)
        m_sensorSelector->addItem(tr("Sensor") + QLatin1Char(' ') + QString::number(i));
    m_sensorSelector->setCurrentIndex(0);
    setHint({m_channelList}, tr("Choose a channel"));
}
