/*
 * Takes status tip events out of the event stream and hands their text to the main window's own
 * status bar; without a main window or a bar, events pass on untouched.
 */
#include "mstatustipfilter.h"

#include "mstatusbar.h"

#include <QMainWindow>
#include <QStatusTipEvent>

MStatusTipFilter::MStatusTipFilter(QObject *parent)
    : QObject(parent)
    , mainWindow(qobject_cast<QMainWindow *>(parent))
{
}

bool MStatusTipFilter::eventFilter(QObject *, QEvent *event)
{
    if (!mainWindow || event->type() != QEvent::StatusTip)
        return false;
    auto *tipEvent = dynamic_cast<QStatusTipEvent *>(event);
    if (!tipEvent)
        return false;
    // statusBar() would create a bar where there is none.
    QStatusBar *bar = mainWindow->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar)
        return false;
    if (auto *statusBar = qobject_cast<MStatusBar *>(bar))
        statusBar->showTip(tipEvent->tip());
    // Consumed, so that Qt does not show the tip a second time.
    return true;
}
