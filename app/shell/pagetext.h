#pragma once

#include <QString>
#include <QWidget>

#include <initializer_list>

// A label text: the translated text, then ":".
inline QString withColon(const QString &text)
{
    return text + QLatin1Char(':');
}

// A row's hint is both the tool tip and the status tip of its widgets.
inline void setHint(std::initializer_list<QWidget *> widgets, const QString &text)
{
    for (QWidget *w : widgets) {
        w->setToolTip(text);
        w->setStatusTip(text);
    }
}
