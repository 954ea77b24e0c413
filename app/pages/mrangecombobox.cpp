/*
 * Fills the range box and guards its selection against unknown codes.
 */
#include "mrangecombobox.h"

#include "pageslog.h"

MRangeComboBox::MRangeComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // The number of items has to equal kRangeCount, the bound for loops over them.
    addItems({QStringLiteral("0,1 T"), QStringLiteral("0,5 T"), QStringLiteral("3 T"), QStringLiteral("20 T")});
}

int MRangeComboBox::showRange(int index)
{
    // Codes 0 to 3 pass; -1 or 4 is logged.
    if (index >= 0 && index < count())
        setCurrentIndex(index);
    else
        qCWarning(lcPages).noquote() << "The stored measurement range" << index << "is unknown;" << currentText()
                                     << "is used";
    return currentIndex();
}
