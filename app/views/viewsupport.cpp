/*
 * Defines the views' logging category and two helpers that take a locked copy of the offsets and
 * avoid needless restyling.
 */
#include "viewsupport.h"

#include "cdata.h"

#include <QMutexLocker>
#include <QWidget>

Q_LOGGING_CATEGORY(lcViews, "orvex.views")

namespace ViewSupport {

QVector<float> offsets(const CData &data)
{
    QMutexLocker lock(&data.offsetLock);
    // A null array or a negative count gives an empty vector. The copy is complete before the lock
    // is released, as the returned value is built first.
    const int n = data.offsets.values ? qMax(0, int(data.offsets.count)) : 0;
    return QVector<float>(data.offsets.values, data.offsets.values + n);
}

void setStyleSheetIfChanged(QWidget *widget, const QString &styleSheet)
{
    if (widget->styleSheet() != styleSheet)
        widget->setStyleSheet(styleSheet);
}

} // namespace ViewSupport
