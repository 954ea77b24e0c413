/*
 * A checkable channel button that shows its colour when checked and lets the user change it. A
 * right click opens the dialog, whose acceptance leads through setNewColor() to setColor(), which
 * rebuilds the style sheet and reports the colour with the button's id. Left clicks and
 * setChecked() report the checked state with the same id.
 */
#include "mcolorbutton.h"

#include <QColorDialog>
#include <QMouseEvent>

namespace {

int luma(const QColor &c)
{
    // The weights add up to 1000, so the result stays within 0 to 255; pure red gives 299 * 255 /
    // 1000 = 76.
    return (299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000;
}

// The inverted colour, unless it is about as light as the colour itself (the
// greys of the middle), where the text would vanish: then black or white.
QColor textColorOn(const QColor &c)
{
    QColor inverted(255 - c.red(), 255 - c.green(), 255 - c.blue(), c.alpha());
    constexpr int kLeastLumaStep = 32;
    // Red (76) against its inverse cyan (178) differs by 102, so cyan is used. Grey 128 against
    // 127 differs by 1, so the text turns black.
    if (qAbs(luma(inverted) - luma(c)) >= kLeastLumaStep)
        return inverted;
    return luma(c) >= 128 ? QColor(0, 0, 0, c.alpha()) : QColor(255, 255, 255, c.alpha());
}

} // namespace

MColorButton::MColorButton(QWidget *parent)
    : QPushButton(parent)
{
    // Sets m_color before the dialog below takes it as its starting colour.
    setColor(Qt::red);
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::TapAndHoldGesture);
    // A child of the button, so that a channel list that rebuilds its rows
    // leaves no dialogs behind.
    m_colorDialog = new QColorDialog(m_color, this);
    m_colorDialog->setWindowModality(Qt::ApplicationModal);
    connect(m_colorDialog, &QColorDialog::accepted, this, &MColorButton::setNewColor);
}

void MColorButton::setColor(QColor _color)
{
    m_color = _color;
    const QColor inverted = textColorOn(m_color);
    const QString ir = QString::number(inverted.red());
    const QString ig = QString::number(inverted.green());
    const QString ib = QString::number(inverted.blue());
    // The leading dot matches this exact class, which keeps the rules off the child dialog and off
    // subclasses.
    const QString style =
        QStringLiteral(".MColorButton{ font-weight: bold; } ")
        + QStringLiteral(".MColorButton:checked{ background-color: rgb(%1,%2,%3); color: rgb(%4,%5,%6); "
                         "border: 1px solid rgb(%7,%8,%9); } ")
              .arg(m_color.red())
              .arg(m_color.green())
              .arg(m_color.blue())
              .arg(ir, ig, ib, ir, ig, ib)
        + QStringLiteral(".MColorButton:hover{ border: 2px outset rgb(%1,%2,%3); } ").arg(ir, ig, ib);
    setStyleSheet(style);
    emit sendColorChanged(m_color, m_id);
}

QColor MColorButton::getColor()
{
    return m_color;
}

void MColorButton::setId(int _id)
{
    m_id = _id;
}

int MColorButton::getId()
{
    return m_id;
}

void MColorButton::setChecked(bool state)
{
    // The base method isn't virtual, so a call through a QPushButton pointer skips the signal
    // below. Here it is sent even if the state stays the same.
    QPushButton::setChecked(state);
    emit sendChannelState(m_id, isChecked());
}

void MColorButton::closeColor()
{
    m_colorDialog->close();
}

void MColorButton::getUserColor()
{
    // Starts from the present colour again, so a choice cancelled earlier doesn't linger in the
    // dialog.
    m_colorDialog->setCurrentColor(m_color);
    m_colorDialog->exec();
}

void MColorButton::setNewColor()
{
    setColor(m_colorDialog->currentColor());
}

void MColorButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The base class toggles the button here, so isChecked() below gives the new state. It
        // doesn't go through this class's setChecked(), hence the separate signal.
        QPushButton::mouseReleaseEvent(event);
        emit sendChannelState(m_id, isChecked());
    } else if (event->button() == Qt::RightButton) {
        getUserColor();
    }
}
