#pragma once

#include <QString>
#include <QWidget>

// The views show every tool tip as the status tip as well.
inline void setTip(QWidget *widget, const QString &tip)
{
    widget->setToolTip(tip);
    widget->setStatusTip(tip);
}
