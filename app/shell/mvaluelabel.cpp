/*
 * Builds a value label with its complete text.
 */
#include "mvaluelabel.h"

MValueLabel::MValueLabel(QWidget *parent)
    : MValueDisplay<QLabel>(parent)
{
}

MValueLabel::MValueLabel(double value, QWidget *parent, QString prefix, QString suffix, int precision)
    : MValueDisplay<QLabel>(parent)
{
    // Precision comes first because setting it does not rebuild the text.
    setPrecision(precision);
    setPrefix(prefix);
    setSuffix(suffix);
    setValue(value);
}
