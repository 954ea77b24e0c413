#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QSignalMapper;
class QVBoxLayout;

// A touch keyboard window with a German text layout and a numeric layout.
// Mapped keys report their label with sendKey(); Shift and AltGr (Ctrl and
// Alt together) last for one key, Caps lock until it is pressed again.
class MKeyboard : public QWidget
{
    Q_OBJECT
public:
    explicit MKeyboard(QWidget *parent = nullptr);

signals:
    void sendKey(QString key);

public slots:
    void updateLanguage();
    void changeLayoutToNumeric();
    void changeLayoutToText();

private slots:
    void keyPressed(QObject *keyObject);
    void capsPressed(bool value);
    void controlPressed(bool value);
    void altPressed(bool value);
    void shiftPressed(bool value = false);
    void convertKeysToHigh();
    void convertKeysToUpper();
    void convertKeysToLower();

protected:
    bool event(QEvent *event) override;

private:
    enum class Action { Mapped, None, CapsLock, Shift, Control, Alt };
    struct Key
    {
        QPushButton *button;
        int row;
        QString lower;
        QString upper;  // empty: unchanged; kCase: the label's upper-case form
        QString altGr;  // empty: unchanged
        Action action;
    };

    void addKey(int row, const QString &lower, const QString &upper, const QString &altGr,
                Action action, bool checkable = false);
    void removeFromLayouts(QPushButton *button);
    void releaseOneShot(QPushButton *button);
    QPushButton *firstKeyOf(Action action) const;

    QVBoxLayout *m_mainLayout;
    QList<QHBoxLayout *> m_rowLayouts;
    QGridLayout *m_numericLayout;
    QList<Key> m_keys;
    QSignalMapper *m_keyMapper;
    bool m_capsLock = false;
    bool m_shift = false;
    bool m_control = false;
    bool m_alt = false;
};
