#include "mvaluelabel.h"

#include "valuetext.h"

MValueLabel::MValueLabel(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setText(QStringLiteral("0"));
}

MValueLabel::MValueLabel(double value, QWidget *parent, QString prefix, QString suffix, int precision)
    : QLabel(parent)
    , m_suffix(suffix)
    , m_prefix(prefix)
    , m_value(value)
    , m_precision(precision)
{
    setAlignment(Qt::AlignCenter);
    refresh();
}

void MValueLabel::setValue(double value)
{
    m_value = value;
    refresh();
}

void MValueLabel::setPrefix(QString prefix)
{
    m_prefix = prefix;
    refresh();
}

void MValueLabel::setSuffix(QString suffix)
{
    m_suffix = suffix;
    refresh();
}

void MValueLabel::setPrecision(int precision)
{
    m_precision = precision;
}

void MValueLabel::refresh()
{
    setText(valueText(m_prefix, m_value, m_precision, m_suffix));
}
