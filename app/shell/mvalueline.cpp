/*
 * Switches the line edit to display only when it is constructed.
 */
#include "mvalueline.h"

MValueLine::MValueLine(QWidget *parent)
    : MValueDisplay<QLineEdit>(parent)
{
    setReadOnly(true);
}
