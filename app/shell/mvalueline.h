#pragma once

#include "mvaluedisplay.h"

#include <QLineEdit>

// Read-only, centred field that shows prefix, value and suffix.
class MValueLine : public MValueDisplay<QLineEdit>
{
public:
    explicit MValueLine(QWidget *parent = nullptr);
};
