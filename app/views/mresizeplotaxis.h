#pragma once

#include <QDialog>

class CData;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QPushButton;

// Dialog for a maximum and a minimum of the value scale; every change is
// written to the data store's user scale limits at once.
class MResizePlotAxis : public QDialog
{
    Q_OBJECT
public:
    static constexpr double kLimit = 65000;
    static constexpr double kGap = 0.01;

    MResizePlotAxis(QWidget *parent, CData *data);

    QDoubleSpinBox *maxField() const { return m_maxField; }
    QDoubleSpinBox *minField() const { return m_minField; }

public slots:
    void setData(CData *pDat);
    void updateLanguage();

private slots:
    void okPressed();
    void cancelPressed();
    void rangeMinChanged(double min);
    void rangeMaxChanged(double max);

private:
    CData *m_data;
    QGridLayout *m_layout;
    QLabel *m_maxLabel;
    QLabel *m_minLabel;
    QDoubleSpinBox *m_maxField;
    QDoubleSpinBox *m_minField;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};
