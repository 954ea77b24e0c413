/*
 * Builds one button per key and shows the buttons in one of two arrangements, five text rows or a
 * numeric grid, moving the same buttons between them. The constructor fills m_keys first; layouts,
 * signal connections and label changes all work from that list. A click on a mapped key passes
 * through m_keyMapper to keyPressed(), which sends the label as it stands and then lets the
 * one-shot modifiers go. Modifiers act by rewriting the labels, so what a key types is read from
 * its button.
 */
#include "mkeyboard.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QSignalMapper>
#include <QVBoxLayout>

namespace {
// A marker compared with Key::upper, not a label: the key then changes the case of its current
// label instead of taking a fixed text.
const QString kCase = QStringLiteral("\x01case");
const QString kSpace = QStringLiteral(" ");

struct NumericPlace
{
    const char *label;
    int row;
    int column;
};
// Each label is looked up among the keys' lower labels, so an entry without such a key would leave
// its grid cell empty.
const NumericPlace kNumericPlaces[] = {
    {"+", 0, 0}, {"-", 0, 1}, {",", 0, 2},
    {"1", 10, 0}, {"2", 10, 1}, {"3", 10, 2},
    {"4", 20, 0}, {"5", 20, 1}, {"6", 20, 2},
    {"7", 30, 0}, {"8", 30, 1}, {"9", 30, 2},
    {"0", 40, 0}, {" ", 40, 1}, {".", 40, 2},
};
} // namespace

MKeyboard::MKeyboard(QWidget *parent)
    : QWidget(parent)
    , m_mainLayout(new QVBoxLayout)
    , m_numericLayout(new QGridLayout)
    , m_keyMapper(new QSignalMapper(this))
{
    const QString none;
    addKey(1, "^", QStringLiteral("°"), none, Action::Mapped);
    addKey(1, "1", "!", none, Action::Mapped);
    addKey(1, "2", "\"", QStringLiteral("³"), Action::Mapped);
    addKey(1, "3", QStringLiteral("§"), QStringLiteral("§"), Action::Mapped);
    addKey(1, "4", "$", none, Action::Mapped);
    addKey(1, "5", "%", none, Action::Mapped);
    addKey(1, "6", "&&", none, Action::Mapped);
    addKey(1, "7", "/", "{", Action::Mapped);
    addKey(1, "8", "(", "[", Action::Mapped);
    addKey(1, "9", ")", "]", Action::Mapped);
    addKey(1, "0", "=", "}", Action::Mapped);
    addKey(1, QStringLiteral("ß"), "?", "\\", Action::Mapped);
    addKey(1, QStringLiteral("´"), "`", none, Action::Mapped);
    addKey(1, QStringLiteral("←"), none, none, Action::None);
    addKey(2, QStringLiteral("↹"), none, none, Action::None);
    // A key with an AltGr label names its upper label in full instead of using kCase: going back
    // by toLower() would leave "@" as it is and never bring "q" back.
    addKey(2, "q", "Q", "@", Action::Mapped);
    addKey(2, "w", kCase, none, Action::Mapped);
    addKey(2, "e", "E", QStringLiteral("€"), Action::Mapped);
    for (const char *letter : {"r", "t", "z", "u", "i", "o", "p"})
        addKey(2, letter, kCase, none, Action::Mapped);
    addKey(2, QStringLiteral("ü"), kCase, none, Action::Mapped);
    addKey(2, "+", "*", "~", Action::Mapped);
    addKey(3, QStringLiteral("⇩"), none, none, Action::CapsLock, true);
    for (const char *letter : {"a", "s", "d", "f", "g", "h", "j", "k", "l"})
        addKey(3, letter, kCase, none, Action::Mapped);
    addKey(3, QStringLiteral("ö"), kCase, none, Action::Mapped);
    addKey(3, QStringLiteral("ä"), kCase, none, Action::Mapped);
    addKey(3, "#", "'", none, Action::Mapped);
    addKey(4, QStringLiteral("⇧"), none, none, Action::Shift, true);
    addKey(4, "<", ">", "|", Action::Mapped);
    for (const char *letter : {"y", "x", "c", "v", "b", "n", "m"})
        addKey(4, letter, kCase, none, Action::Mapped);
    addKey(4, ",", ";", none, Action::Mapped);
    addKey(4, ".", ":", none, Action::Mapped);
    addKey(4, "-", "_", none, Action::Mapped);
    addKey(4, QStringLiteral("⇧"), none, none, Action::None, true);
    addKey(5, "Ctrl", none, none, Action::Control, true);
    addKey(5, "Win", none, none, Action::None);
    addKey(5, "Alt", none, none, Action::Alt, true);
    addKey(5, kSpace, none, none, Action::None);
    addKey(5, "Alt", none, none, Action::None, true);
    addKey(5, "Win", none, none, Action::None);
    addKey(5, "Ctrl", none, none, Action::None, true);

    m_mainLayout->setSizeConstraint(QLayout::SetMinimumSize);
    // The rows must exist before changeLayoutToText(), which puts a key of row 1 into
    // m_rowLayouts[0] and one of row 5 into m_rowLayouts[4].
    for (int row = 0; row < 5; ++row) {
        m_rowLayouts.append(new QHBoxLayout);
        m_mainLayout->addLayout(m_rowLayouts.last());
    }
    m_mainLayout->addLayout(m_numericLayout);
    setLayout(m_mainLayout);
    changeLayoutToText();

    for (const Key &key : qAsConst(m_keys)) {
        if (key.action != Action::Mapped)
            continue;
        connect(key.button, &QPushButton::clicked, m_keyMapper, QOverload<>::of(&QSignalMapper::map));
        // The cast picks the QObject overload of setMapping(), the one that makes the mapper emit
        // mappedObject().
        m_keyMapper->setMapping(key.button, static_cast<QObject *>(key.button));
    }
    connect(m_keyMapper, &QSignalMapper::mappedObject, this, &MKeyboard::keyPressed);
    connect(firstKeyOf(Action::CapsLock), &QPushButton::toggled, this, &MKeyboard::capsPressed);
    connect(firstKeyOf(Action::Shift), &QPushButton::toggled, this, &MKeyboard::shiftPressed);
    connect(firstKeyOf(Action::Alt), &QPushButton::toggled, this, &MKeyboard::altPressed);
    connect(firstKeyOf(Action::Control), &QPushButton::toggled, this, &MKeyboard::controlPressed);

    setWindowTitle(QString());
    setWindowFlags(Qt::ToolTip);
    setWindowState(Qt::WindowActive);
    setWindowModality(Qt::WindowModal);
    QPalette black = palette();
    black.setBrush(QPalette::Window, QBrush(Qt::black, Qt::SolidPattern));
    setPalette(black);
    setAutoFillBackground(true);
}

void MKeyboard::addKey(int row, const QString &lower, const QString &upper, const QString &altGr,
                       Action action, bool checkable)
{
    auto *button = new QPushButton(lower, this);
    button->setCheckable(checkable);
    m_keys.append(Key{button, row, lower, upper, altGr, action});
}

// Returns the first match in the order of the addKey() calls, or null. Callers use the result
// unchecked, so m_keys needs a key for each of CapsLock, Shift, Alt and Control.
QPushButton *MKeyboard::firstKeyOf(Action action) const
{
    for (const Key &key : m_keys)
        if (key.action == action)
            return key.button;
    return nullptr;
}

void MKeyboard::updateLanguage()
{
}

// Works without knowing where the button is: removing it from a layout that does not hold it does
// nothing. The button stays a child of the keyboard.
void MKeyboard::removeFromLayouts(QPushButton *button)
{
    m_numericLayout->removeWidget(button);
    for (QHBoxLayout *row : qAsConst(m_rowLayouts))
        row->removeWidget(button);
}

void MKeyboard::changeLayoutToNumeric()
{
    // Keys outside the numeric set stay in their rows but hidden, and hidden widgets take no room
    // in a layout.
    for (const Key &key : qAsConst(m_keys))
        key.button->hide();
    for (const NumericPlace &place : kNumericPlaces) {
        const QString label = QString::fromUtf8(place.label);
        for (const Key &key : qAsConst(m_keys)) {
            if (key.lower != label || (label == kSpace && key.row != 5))
                continue;
            removeFromLayouts(key.button);
            m_numericLayout->addWidget(key.button, place.row, place.column);
            key.button->show();
            break;
        }
    }
}

void MKeyboard::changeLayoutToText()
{
    for (const Key &key : qAsConst(m_keys)) {
        key.button->show();
        removeFromLayouts(key.button);
        // Every key is taken out and appended again in list order, so the rows regain their order
        // whatever the numeric layout took from them. The space bar gets the stretch of its row.
        m_rowLayouts[key.row - 1]->addWidget(key.button, key.lower == kSpace ? 1 : 0);
    }
}

void MKeyboard::keyPressed(QObject *keyObject)
{
    const QMetaObject *meta = keyObject->metaObject();
    const bool isButton = qstrcmp(meta->className(), "QPushButton") == 0
        || (meta->superClass() && qstrcmp(meta->superClass()->className(), "QPushButton") == 0);
    if (isButton) {
        // "&&" is how a button shows a single ampersand; the key types one.
        QString text = static_cast<QPushButton *>(keyObject)->text();
        text.replace(QStringLiteral("&&"), QStringLiteral("&"));
        emit sendKey(text);
    }
    if (m_shift) {
        releaseOneShot(firstKeyOf(Action::Shift));
        m_shift = false;
        convertKeysToLower();
    }
    // The label has been sent by now, so it may change. With Ctrl and Alt down, the key 7 shows
    // "{"; a click sends "{", then both modifiers come up and the key shows 7 again. Ctrl or Alt
    // alone stays down.
    if (m_alt && m_control) {
        releaseOneShot(firstKeyOf(Action::Control));
        releaseOneShot(firstKeyOf(Action::Alt));
        m_alt = false;
        m_control = false;
        convertKeysToLower();
    }
}

void MKeyboard::releaseOneShot(QPushButton *button)
{
    // With signals blocked, setChecked(false) does not run the slots connected to toggled();
    // keyPressed() resets the flags and labels itself. The previous blocking state is put back
    // afterwards.
    const bool blocked = button->blockSignals(true);
    button->setChecked(false);
    button->blockSignals(blocked);
}

void MKeyboard::capsPressed(bool value)
{
    m_capsLock = value;
    value ? convertKeysToUpper() : convertKeysToLower();
}

void MKeyboard::shiftPressed(bool value)
{
    m_shift = value;
    value ? convertKeysToUpper() : convertKeysToLower();
}

void MKeyboard::altPressed(bool value)
{
    // AltGr labels need both flags, so whichever of Ctrl and Alt goes down second turns them on,
    // and releasing either one turns them off.
    m_alt = value;
    (m_alt && m_control) ? convertKeysToHigh() : convertKeysToLower();
}

void MKeyboard::controlPressed(bool value)
{
    m_control = value;
    (m_alt && m_control) ? convertKeysToHigh() : convertKeysToLower();
}

void MKeyboard::convertKeysToHigh()
{
    for (const Key &key : qAsConst(m_keys))
        if (!key.altGr.isEmpty())
            key.button->setText(key.altGr);
}

void MKeyboard::convertKeysToUpper()
{
    for (const Key &key : qAsConst(m_keys)) {
        if (key.upper == kCase)
            key.button->setText(key.button->text().toUpper());
        else if (!key.upper.isEmpty())
            key.button->setText(key.upper);
    }
}

void MKeyboard::convertKeysToLower()
{
    // Also undoes the AltGr labels. A key with neither an upper nor an AltGr text never had its
    // label changed and is skipped.
    for (const Key &key : qAsConst(m_keys)) {
        if (key.upper == kCase)
            key.button->setText(key.button->text().toLower());
        else if (!key.upper.isEmpty() || !key.altGr.isEmpty())
            key.button->setText(key.lower);
    }
}

bool MKeyboard::event(QEvent *event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::FocusIn) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            // Centres the window at the lower edge: with 1920 x 1040 available and a frame of 800
            // x 300 it moves to x = 960 - 400 = 560 and y = 1040 - 300 = 740.
            const QRect available = screen->availableGeometry();
            const QRect frame = frameGeometry();
            move(available.width() / 2 - frame.width() / 2, available.height() - frame.height());
        }
        return true;
    }
    return QWidget::event(event);
}
