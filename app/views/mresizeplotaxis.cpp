/*
 * Edits two limits that keep each other apart: a change in one field is stored through m_data and
 * then moves the allowed range of the other. A narrowed range can push the other field's value,
 * which fires that field's slot and stores its limit too. m_data is used without a check, so it
 * must point to a living object whenever a field changes.
 */
#include "mresizeplotaxis.h"

#include "cdata.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

MResizePlotAxis::MResizePlotAxis(QWidget *parent, CData *data)
    : QDialog(parent)
    , m_data(data)
{
    m_layout = new QGridLayout(this);
    m_maxLabel = new QLabel(this);
    m_minLabel = new QLabel(this);
    m_maxField = new QDoubleSpinBox(this);
    m_minField = new QDoubleSpinBox(this);
    m_okButton = new QPushButton(this);
    m_cancelButton = new QPushButton(this);
    m_layout->addWidget(m_maxLabel, 0, 0);
    m_layout->addWidget(m_minLabel, 1, 0);
    m_layout->addWidget(m_maxField, 0, 1);
    m_layout->addWidget(m_minField, 1, 1);
    m_layout->addWidget(m_okButton, 2, 0);
    m_layout->addWidget(m_cancelButton, 2, 1);

    setWindowTitle(tr("Range"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // the flags as Qt completed them, without the help button it adds
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    connect(m_okButton, &QPushButton::clicked, this, &MResizePlotAxis::okPressed);
    connect(m_cancelButton, &QPushButton::clicked, this, &MResizePlotAxis::cancelPressed);
    connect(m_minField, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &MResizePlotAxis::rangeMinChanged);
    connect(m_maxField, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &MResizePlotAxis::rangeMaxChanged);
    updateLanguage();
}

// Only later edits reach the new store: the fields are not refilled from it, and the old one is
// not deleted.
void MResizePlotAxis::setData(CData *pDat)
{
    m_data = pDat;
}

void MResizePlotAxis::updateLanguage()
{
    m_okButton->setText(tr("Ok"));
    m_cancelButton->setText(tr("Cancel"));
    m_maxLabel->setText(tr("Max range:"));
    m_minLabel->setText(tr("Min range:"));
}

void MResizePlotAxis::okPressed()
{
    accept();
}

void MResizePlotAxis::cancelPressed()
{
    reject();
}

// With a min of 5 the maximum may run from 5.01 to 65000. A maximum of 3 is raised to 5.01;
// rangeMaxChanged() then stores that and limits the minimum to 5.00, where 5 still fits, so the
// exchange ends.
void MResizePlotAxis::rangeMinChanged(double min)
{
    m_data->userScaleMin = min;
    m_maxField->setRange(min + kGap, kLimit);
}

void MResizePlotAxis::rangeMaxChanged(double max)
{
    m_data->userScaleMax = max;
    m_minField->setRange(-kLimit, max - kGap);
}
