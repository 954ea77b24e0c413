/*
 * Makes a push button ask layouts for a height equal to its width.
 */
#include "msquarebutton.h"

namespace {
void keepSquare(QPushButton *button)
{
    // The policy is a copy, so it must be written back; its other settings stay unchanged.
    QSizePolicy policy = button->sizePolicy();
    policy.setHeightForWidth(true);
    button->setSizePolicy(policy);
}
} // namespace

MSquareButton::MSquareButton(QWidget *parent)
    : QPushButton(parent)
{
    keepSquare(this);
}

MSquareButton::MSquareButton(QString text, QWidget *parent)
    : QPushButton(text, parent)
{
    keepSquare(this);
}

bool MSquareButton::hasHeightForWidth() const
{
    return true;
}

int MSquareButton::heightForWidth(int width) const
{
    return width;
}
