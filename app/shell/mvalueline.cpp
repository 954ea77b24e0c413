#include "mvalueline.h"

#include "valuetext.h"

MValueLine::MValueLine(QWidget *parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    setAlignment(Qt::AlignCenter);
    setText(QStringLiteral("0"));
}

void MValueLine::setValue(double value)
{
    m_value = value;
    refresh();
}

void MValueLine::setPrefix(QString prefix)
{
    m_prefix = prefix;
    refresh();
}

void MValueLine::setSuffix(QString suffix)
{
    m_suffix = suffix;
    refresh();
}

void MValueLine::setPrecision(int precision)
{
    m_precision = precision;
}

void MValueLine::refresh()
{
    setText(valueText(m_prefix, m_value, m_precision, m_suffix));
}
