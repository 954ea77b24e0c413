#include "mrangecombobox.h"

MRangeComboBox::MRangeComboBox(QWidget *parent)
    : QComboBox(parent)
{
    addItems({QStringLiteral("0,1 T"), QStringLiteral("0,5 T"), QStringLiteral("3 T"), QStringLiteral("20 T")});
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] { m_showsStored = true; });
}

void MRangeComboBox::showRange(int index)
{
    m_showsStored = index >= 0 && index < count();
    if (m_showsStored)
        setCurrentIndex(index);
}

int MRangeComboBox::rangeFor(int stored) const
{
    return m_showsStored && currentIndex() >= 0 ? currentIndex() : stored;
}
