/*
 * Follows the focus of the fields it is installed on and edits the focused line edit on the
 * keyboard's behalf. FocusIn shows the keyboard and registers the field, keys then arrive in
 * receiveKey() through the sendKey() signal, and FocusOut forgets the field. The insert position
 * is kept here between keys and counts for one stay in the field.
 */
#include "mkeyboardevent.h"

#include "mkeyboard.h"
#include "shelllog.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QLineEdit>
#include <QSpinBox>

namespace {
const QString kLineEdit = QStringLiteral("QLineEdit");
const QString kSpinBox = QStringLiteral("QSpinBox");
const QString kDoubleSpinBox = QStringLiteral("QDoubleSpinBox");

// The class itself or its direct base must be the field type.
bool isOfType(const QObject *object, const QString &type)
{
    const QMetaObject *meta = object->metaObject();
    return type == QLatin1String(meta->className())
        || (meta->superClass() && type == QLatin1String(meta->superClass()->className()));
}
} // namespace

MKeyboardEvent::MKeyboardEvent(QObject *parent)
    : QObject(parent)
    , m_keyboard(std::make_unique<MKeyboard>())
{
    connect(m_keyboard.get(), &MKeyboard::sendKey, this, &MKeyboardEvent::receiveKey);
}

// Defined here because deleting the MKeyboard held by the unique_ptr needs the complete class,
// which the header only declares.
MKeyboardEvent::~MKeyboardEvent() = default;

bool MKeyboardEvent::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (m_keyboard->isVisible()) {
            m_keyboard->raise();
        } else {
            qCDebug(lcShell) << "Showing Keyboard";
            m_keyboard->show();
        }
        if (watched != m_target)
            registerTarget(watched);
        // The field still needs its own focus-in (cursor, selection).
        return false;
    case QEvent::FocusOut:
        forgetTarget();
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}

void MKeyboardEvent::registerTarget(QObject *object)
{
    // An object of none of the three types changes nothing here, neither the target nor the
    // layout.
    if (isOfType(object, kLineEdit)) {
        m_targetType = kLineEdit;
        qCDebug(lcShell) << "Register: QLineEdit";
        m_lineEdit = static_cast<QLineEdit *>(object);
        m_target = object;
        m_keyboard->changeLayoutToText();
    } else if (isOfType(object, kSpinBox)) {
        m_targetType = kSpinBox;
        qCDebug(lcShell) << "Register: QSpinBox";
        m_spinBox = static_cast<QSpinBox *>(object);
        m_target = object;
        m_keyboard->changeLayoutToNumeric();
    } else if (isOfType(object, kDoubleSpinBox)) {
        m_targetType = kDoubleSpinBox;
        qCDebug(lcShell) << "Register: QDoubleSpinBox";
        m_doubleSpinBox = static_cast<QDoubleSpinBox *>(object);
        m_target = object;
        m_keyboard->changeLayoutToNumeric();
    }
}

void MKeyboardEvent::forgetTarget()
{
    // The value -1 makes the next key read cursor and selection from the field anew.
    m_insertPosition = -1;
    m_selectionStart = -1;
    m_targetType.clear();
    m_target = nullptr;
    m_lineEdit = nullptr;
    m_spinBox = nullptr;
    m_doubleSpinBox = nullptr;
}

void MKeyboardEvent::receiveKey(QString key)
{
    qCDebug(lcShell) << "Key: " << key;
    if (m_targetType != kLineEdit || !m_lineEdit)
        return;
    if (m_insertPosition == -1) {
        m_insertPosition = m_lineEdit->cursorPosition();
        m_selectionStart = m_lineEdit->selectionStart();
    }
    qCDebug(lcShell) << "CursorPos: " << m_insertPosition;
    QString text = m_lineEdit->text();
    // With "bc" selected in "abcd", the key "x" gives "axd" and position 2, so a following "y"
    // gives "axyd".
    if (m_selectionStart != -1) {
        text.remove(m_selectionStart, m_lineEdit->selectedText().size());
        text.insert(m_selectionStart, key);
        // Later keys go after the replaced selection.
        m_insertPosition = m_selectionStart;
        m_selectionStart = -1;
    } else {
        text.insert(m_insertPosition, key);
    }
    m_lineEdit->setText(text);
    m_insertPosition += key.size();
    // setText() has moved the cursor to the end of the text, so it is set back to just behind the
    // new key.
    m_lineEdit->setCursorPosition(m_insertPosition);
}
