#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class MKeyboard;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

// Event filter that brings up the on-screen keyboard when an editable field
// gets the focus and types the keyboard's keys into a focused line edit.
// Spin boxes switch the keyboard to its numeric layout.
class MKeyboardEvent : public QObject
{
    Q_OBJECT
public:
    explicit MKeyboardEvent(QObject *parent = nullptr);
    ~MKeyboardEvent() override;

    MKeyboard *keyboard() const { return m_keyboard.get(); }

public slots:
    void receiveKey(QString key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void registerTarget(QObject *object);
    void forgetTarget();

    // A window of its own without a parent; deleted with the filter.
    std::unique_ptr<MKeyboard> m_keyboard;
    QString m_targetType;
    int m_insertPosition = -1;
    int m_selectionStart = -1;
    // The field registered last; compared by object, since names may repeat or be empty.
    QPointer<QObject> m_target;
    QPointer<QLineEdit> m_lineEdit;
    QPointer<QSpinBox> m_spinBox;
    QPointer<QDoubleSpinBox> m_doubleSpinBox;
};
