#pragma once

#include <QLineEdit>
#include <QString>

// Read-only, centred field that shows prefix, value and suffix.
class MValueLine : public QLineEdit
{
public:
    explicit MValueLine(QWidget *parent = nullptr);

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
