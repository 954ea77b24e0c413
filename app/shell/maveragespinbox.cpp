/*
 * Puts a number field and a unit list in one row and passes their signals on as its own. The list
 * starts hidden, appears on the focus filter's focus-in signal and hides again on focus-out or
 * once a unit is picked.
 */
#include "maveragespinbox.h"

#include "mfocusfilter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListView>
#include <QSpinBox>

MAverageSpinBox::MAverageSpinBox(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_spinBox(new QSpinBox(this))
    // Owned by the widget so that it goes with it.
    , m_focusFilter(new MFocusFilter(this))
    , m_unitBox(new QComboBox(this))
{
    m_spinBox->setRange(0, 10000);
    m_unitBox->setView(new QListView(m_unitBox));
    m_unitBox->hide();
    m_layout->addWidget(m_spinBox);
    m_layout->addWidget(m_unitBox);

    connect(m_focusFilter, &MFocusFilter::sendFocusIn, m_unitBox, &QWidget::show);
    connect(m_focusFilter, &MFocusFilter::sendFocusOut, m_unitBox, &QWidget::hide);
    connect(m_spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &MAverageSpinBox::valueChanged);
    // Connected ahead of the forwarding below, so the list is already hidden when directly
    // connected listeners hear of the choice.
    connect(m_unitBox, QOverload<int>::of(&QComboBox::activated), this, &MAverageSpinBox::setSpinSuffix);
    // Sent for a user's choice alone, so the index set again in updateLanguage() isn't reported as
    // one.
    connect(m_unitBox, QOverload<int>::of(&QComboBox::activated), this, &MAverageSpinBox::activated);
    updateLanguage();
}

void MAverageSpinBox::updateLanguage()
{
    // The list is empty on the constructor's call and its index is -1, which becomes 0. Later
    // calls keep the chosen unit, which clear() would lose.
    const int index = qMax(0, m_unitBox->currentIndex());
    m_unitBox->clear();
    m_unitBox->insertItems(0, {tr("ms"), tr("values")});
    m_unitBox->setCurrentIndex(index);
    m_unitBox->hide();
}

void MAverageSpinBox::setSpinSuffix()
{
    m_unitBox->hide();
}
