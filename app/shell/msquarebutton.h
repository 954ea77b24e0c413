#pragma once

#include <QPushButton>

// A push button whose layouts give it a height equal to its width.
class MSquareButton : public QPushButton
{
public:
    explicit MSquareButton(QWidget *parent = nullptr);
    MSquareButton(QString text, QWidget *parent = nullptr);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
};
