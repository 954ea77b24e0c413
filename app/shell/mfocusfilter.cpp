/*
 * Announces each focus-in and focus-out by signal and returns true to stop it there; other events
 * take QObject's default path.
 */
#include "mfocusfilter.h"

#include <QEvent>

MFocusFilter::MFocusFilter(QObject *parent)
    : QObject(parent)
{
}

bool MFocusFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        emit sendFocusIn();
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        emit sendFocusOut();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
