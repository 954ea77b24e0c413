#include "mclocklabel.h"

#include <QEvent>

MClockLabel::MClockLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    fitSize();
}

void MClockLabel::setClockText(const QString &text)
{
    if (text != this->text())
        setText(text);
}

void MClockLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitSize();
}

// The size hint of the time written with the font's widest digit.
void MClockLabel::fitSize()
{
    const QFontMetrics metrics(font());
    QChar widest = QLatin1Char('0');
    for (char d = '1'; d <= '9'; ++d)
        if (metrics.horizontalAdvance(QLatin1Char(d)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(d);
    const QString shown = text();
    QString probe = QStringLiteral("00:00:00.000");
    probe.replace(QLatin1Char('0'), widest);
    // a fixed size would keep the old hint: free it while measuring
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setText(probe);
    const QSize hint = sizeHint();
    setText(shown);
    setFixedSize(hint);
}
