#pragma once

#include <QLabel>
#include <QString>

// The label twin of MValueLine: prefix, value and suffix, centred.
class MValueLabel : public QLabel
{
public:
    explicit MValueLabel(QWidget *parent = nullptr);
    MValueLabel(double value, QWidget *parent, QString prefix, QString suffix, int precision);

    void setValue(double value);
    void setPrefix(QString prefix);
    void setSuffix(QString suffix);
    // Takes effect with the next call of one of the other setters.
    void setPrecision(int precision);

    double value() const { return m_value; }
    QString prefix() const { return m_prefix; }
    QString suffix() const { return m_suffix; }
    int precision() const { return m_precision; }

private:
    void refresh();

    QString m_suffix;
    QString m_prefix;
    double m_value = 0.0;
    int m_precision = 3;
};
