#pragma once

#include <QString>

// Prefix, the value in fixed notation with the given decimals, suffix; shared
// by the value field and the value label.
inline QString valueText(const QString &prefix, double value, int precision, const QString &suffix)
{
    return prefix + QString::number(value, 'f', precision) + suffix;
}
