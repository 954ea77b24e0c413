#pragma once

#include "mvaluedisplay.h"

#include <QLabel>

// The label twin of MValueLine: prefix, value and suffix, centred.
class MValueLabel : public MValueDisplay<QLabel>
{
public:
    explicit MValueLabel(QWidget *parent = nullptr);
    MValueLabel(double value, QWidget *parent, QString prefix, QString suffix, int precision);
};
