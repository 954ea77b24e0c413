/*
 * Sends status tips to the parent and counts them as handled even when there is none; other events
 * go to QMenu.
 */
#include "qmymenu.h"

#include <QEvent>

QMyMenu::QMyMenu(const QString &title, QWidget *parent)
    : QMenu(title, parent)
{
}

bool QMyMenu::event(QEvent *e)
{
    if (e->type() == QEvent::StatusTip) {
        // Called through QObject, where event() is public; in QWidget it is protected.
        if (QObject *p = parent())
            p->event(e);
        return true;
    }
    return QMenu::event(e);
}
