/*
 * Shows messages and status tips on the left of the bar and the device's data layout and rate on
 * the right. Text arrives through showMessage, which keeps it in standing, or through showTip,
 * which covers it without storing; both end in an ElidedLabel that cuts the text to its width.
 * Device values are pulled from the CData store when updateDisplay is called, while
 * updateFrequency gets its settings handed in. The captions are filled by updateLanguage, so it
 * has to run after createWidgets.
 */
#include "mstatusbar.h"

#include "cdata.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace {
constexpr int kIconHeight = 24;
const QString kNoValue = QStringLiteral("-");

QLabel *iconLabel(const QString &resource, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(QPixmap(resource).scaledToHeight(kIconHeight, Qt::FastTransformation));
    return label;
}

// A one-line label that never widens its bar: a text longer than the room
// it has is shortened in the middle, and its tool tip then holds it whole.
class ElidedLabel : public QLabel
{
public:
    explicit ElidedLabel(QWidget *parent) : QLabel(parent)
    {
        // The Ignored policy makes the layout disregard the text's own width, so a long message
        // cannot push the right group out; the minimum of about 20 characters keeps the label from
        // shrinking to nothing.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(fontMetrics().averageCharWidth() * 20);
        setTextFormat(Qt::PlainText);
    }
    void setWholeText(const QString &text)
    {
        whole = text;
        fit();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }
    void showEvent(QShowEvent *event) override
    {
        QLabel::showEvent(event);
        fit();
    }

private:
    // Runs after a new text, a resize and a show, since each can alter what fits. It starts from
    // whole, not from the text on display, so a label cut while narrow gets its full text back
    // when it grows.
    void fit()
    {
        // Hidden, the label has no width of its own yet.
        const QString shown = isVisible() ? fontMetrics().elidedText(whole, Qt::ElideMiddle, contentsRect().width())
                                          : whole;
        setText(shown);
        setToolTip(shown == whole ? QString() : whole);
    }
    QString whole;
};

QLabel *valueLabel(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

MStatusBar::MStatusBar(QWidget *parent, CData *dataStore)
    : QStatusBar(parent)
    , data(dataStore)
{
    createWidgets();
    createLayout();
    updateLanguage();
}

void MStatusBar::createWidgets()
{
    leftGroup = new QWidget(this);
    leftLayout = new QHBoxLayout(leftGroup);
    textIcon = iconLabel(QStringLiteral(":/Pictures/text"), leftGroup);
    messageLabel = new ElidedLabel(leftGroup);
    messageLabel->setObjectName(QStringLiteral("messageLabel"));
    rightGroup = new QWidget(this);
    rightLayout = new QHBoxLayout(rightGroup);
    boardIcon = iconLabel(QStringLiteral(":/Pictures/board"), rightGroup);
    sensorsCaption = new QLabel(rightGroup);
    sensorsValue = valueLabel("sensorsValue", kNoValue, rightGroup);
    channelsCaption = new QLabel(rightGroup);
    channelsValue = valueLabel("channelsValue", kNoValue, rightGroup);
    temperatureCaption = new QLabel(rightGroup);
    temperatureValue = valueLabel("temperatureValue", kNoValue, rightGroup);
    frequencyCaption = new QLabel(rightGroup);
    frequencyIcon = iconLabel(QStringLiteral(":/Pictures/frequency"), rightGroup);
    frequencyValue = valueLabel("frequencyValue", QStringLiteral("500Hz"), rightGroup);
}

void MStatusBar::createLayout()
{
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(textIcon, 0);
    leftLayout->addWidget(messageLabel, 1);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : {static_cast<QWidget *>(boardIcon), static_cast<QWidget *>(sensorsCaption),
                       static_cast<QWidget *>(sensorsValue), static_cast<QWidget *>(channelsCaption),
                       static_cast<QWidget *>(channelsValue), static_cast<QWidget *>(temperatureCaption),
                       static_cast<QWidget *>(temperatureValue), static_cast<QWidget *>(frequencyIcon),
                       static_cast<QWidget *>(frequencyCaption), static_cast<QWidget *>(frequencyValue)})
        rightLayout->addWidget(w, 0);
    setContentsMargins(0, 0, 0, 0);
    // Permanent widgets stay in view while QStatusBar shows a temporary message, which would hide
    // those added with addWidget. The stretch of 1 gives the message side the spare width.
    addPermanentWidget(leftGroup, 1);
    addPermanentWidget(rightGroup, 0);
}

void MStatusBar::setDataPtr(CData *dataPtr)
{
    data = dataPtr;
}

void MStatusBar::updateDisplay()
{
    if (!data)
        return;
    const TBlockGeometry &geometry = data->blockGeometry;
    // A layout without channels leaves nothing to count, so dashes replace the old numbers; a null
    // store, above, leaves the labels as they are.
    if (geometry.channelsPerSample() == 0) {
        sensorsValue->setText(kNoValue);
        channelsValue->setText(kNoValue);
        temperatureValue->setText(kNoValue);
        return;
    }
    temperatureValue->setText(QString::number(geometry.temperatureChannels));
    sensorsValue->setText(QString::number(geometry.sampleMultiplier));
    channelsValue->setText(QString::number(geometry.fieldChannels));
}

void MStatusBar::updateLanguage()
{
    sensorsCaption->setText(tr("Sensors:"));
    channelsCaption->setText(tr("Channels per Sensor:"));
    temperatureCaption->setText(tr("Temperature per Sensor:"));
    frequencyCaption->setText(tr("Frequency:"));
}

void MStatusBar::showMessage(QString text, int timeout)
{
    standing = text;
    // The cast holds because createWidgets makes messageLabel an ElidedLabel; the header knows it
    // as a plain QLabel.
    static_cast<ElidedLabel *>(messageLabel)->setWholeText(text);
    // The label keeps the text after the timeout, which ends just the base class's temporary
    // message; a timeout of 0 starts none.
    if (timeout > 0)
        QStatusBar::showMessage(text, timeout);
}

void MStatusBar::showTip(QString tip)
{
    static_cast<ElidedLabel *>(messageLabel)->setWholeText(tip.isEmpty() ? standing : tip);
}

void MStatusBar::showMessage(QString text)
{
    showMessage(text, 0);
}

void MStatusBar::updateFrequency(MDataSettingsStruct cfg)
{
    // A period of 4 ms gives 1000.0 / 4, shown as 250.00Hz, and 3 ms gives 333.33Hz.
    const quint32 periodMs = quint32(cfg.frequencyMs);
    // A period of 0 has no frequency; "inf" would tell the operator nothing.
    frequencyValue->setText(periodMs == 0 ? kNoValue
                                          : QString::number(1000.0 / periodMs, 'f', 2) + QStringLiteral("Hz"));
}
