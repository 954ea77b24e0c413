#pragma once

#include <QDoubleSpinBox>

// A double spin box that reports its value together with its id.
class MOffsetSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit MOffsetSpinBox(QWidget *parent = nullptr);

signals:
    void sendOffsetChanged(int _id, double _value);

private slots:
    void prepareValue(double value);

public slots:
    void setId(int _id);
    int getId();

private:
    int m_id = 0;
};
