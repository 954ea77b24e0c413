#pragma once

#include <QVariant>
#include <QVector>
#include <QWidget>

class QHBoxLayout;
class QQuickWidget;

// Hosts the number-picker component in a QQuickWidget and talks to it by
// calling its functions by name. A component that fails to load leaves an
// empty widget: every call then does nothing and reads 0.
class MTumbler : public QWidget
{
    Q_OBJECT
public:
    explicit MTumbler(QWidget *parent = nullptr);

    double value();
    int index();
    void setDecimalVisible(bool visible);
    void fillModel(int from, int to, int increment);
    void setModel(QVector<QVariant> model);
    // True when the user turned a wheel since the last setValue(); a value
    // the wheels cannot show is then not written back unchanged.
    bool wheelTurned();
    bool isLoaded() const { return m_rootObject != nullptr; }

signals:
    void valueChanged(double _value);
    void indexChanged(int _index);

public slots:
    void setValue(int _value);
    void setValue(double _value);
    void setIndex(int _index);

private slots:
    void handleValueChanged();

private:
    QVariant call(const char *function, const QVariant &argument = QVariant());

    QQuickWidget *m_quickWidget;
    QObject *m_rootObject = nullptr;
    QHBoxLayout *m_layout;
};
