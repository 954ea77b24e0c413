#pragma once

#include <QString>
#include <QWidget>

// Shows prefix, a value in fixed notation and suffix as the widget's text;
// shared by the value field (a QLineEdit) and the value label (a QLabel).
template <class Widget>
class MValueDisplay : public Widget
{
public:
    explicit MValueDisplay(QWidget *parent)
        : Widget(parent)
    {
        this->setAlignment(Qt::AlignCenter);
        this->setText(QStringLiteral("0"));
    }

    void setValue(double value)
    {
        m_value = value;
        refresh();
    }
    void setPrefix(QString prefix)
    {
        m_prefix = prefix;
        refresh();
    }
    void setSuffix(QString suffix)
    {
        m_suffix = suffix;
        refresh();
    }
    // Takes effect with the next call of one of the other setters.
    void setPrecision(int precision) { m_precision = precision; }

    double value() const { return m_value; }
    QString prefix() const { return m_prefix; }
    QString suffix() const { return m_suffix; }
    int precision() const { return m_precision; }

private:
    // A line edit lays out and repaints its text on every setText, even the
    // same one; fields refreshed at the plot's rate mostly show the same.
    void refresh()
    {
        const QString text = m_prefix + QString::number(m_value, 'f', m_precision) + m_suffix;
        if (text != this->text())
            this->setText(text);
    }

    QString m_suffix;
    QString m_prefix;
    double m_value = 0.0;
    int m_precision = 3;
};
