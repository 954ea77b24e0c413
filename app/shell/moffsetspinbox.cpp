/*
 * Forwards each value change of the spin box together with the id given by setId(), so one slot
 * can serve several boxes.
 */
#include "moffsetspinbox.h"

MOffsetSpinBox::MOffsetSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    connect(this, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &MOffsetSpinBox::prepareValue);
}

void MOffsetSpinBox::prepareValue(double value)
{
    emit sendOffsetChanged(m_id, value);
}

void MOffsetSpinBox::setId(int _id)
{
    m_id = _id;
}

int MOffsetSpinBox::getId()
{
    return m_id;
}
