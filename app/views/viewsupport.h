#pragma once

#include <QLoggingCategory>
#include <QVector>

class CData;
class QWidget;

Q_DECLARE_LOGGING_CATEGORY(lcViews)

namespace ViewSupport {

// A copy of the data store's offsets, taken under its offset lock; callers
// index it with value(i, 0) so channels beyond the record read as 0.
QVector<float> offsets(const CData &data);

// Replaces the style sheet only when it differs: setting one restyles the
// widget, which is costly at sample rate.
void setStyleSheetIfChanged(QWidget *widget, const QString &styleSheet);

} // namespace ViewSupport
