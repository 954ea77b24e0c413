#pragma once

#include <QWidget>

class MFocusFilter;
class QComboBox;
class QHBoxLayout;
class QSpinBox;

// A spin box with a list of averaging units ("ms", "values") beside it.
class MAverageSpinBox : public QWidget
{
    Q_OBJECT
public:
    explicit MAverageSpinBox(QWidget *parent = nullptr);

signals:
    void valueChanged(int);
    void activated(int);

public slots:
    void updateLanguage();

private slots:
    void setSpinSuffix();

private:
    QHBoxLayout *m_layout;
    QSpinBox *m_spinBox;
    MFocusFilter *m_focusFilter;
    QComboBox *m_unitBox;
};
