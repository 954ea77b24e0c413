#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QHash>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

// Small helpers of the page tests.
namespace PageTest {

// The page's push button with this text, or null.
inline QPushButton *button(QWidget *page, const QString &text)
{
    for (QPushButton *b : page->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Every key of a group of an INI file with its text, for comparing files key
// by key.
inline QMap<QString, QString> iniGroup(const QString &file, const QString &group)
{
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(group);
    QMap<QString, QString> keys;
    for (const QString &key : settings.childKeys())
        keys.insert(key, settings.value(key).toString());
    return keys;
}

// Answers every message box that opens while it lives, with the button given
// for its title (OK when none is given), and notes what each box said.
class MessageBoxAnswer : public QObject
{
public:
    MessageBoxAnswer()
    {
        connect(&m_timer, &QTimer::timeout, this, &MessageBoxAnswer::poll);
        m_timer.start(20);
    }
    // The button for boxes of this title, and what to do just before it is clicked.
    void answer(const QString &title, QMessageBox::StandardButton button, std::function<void()> before = {})
    {
        m_answers.insert(title, button);
        m_before.insert(title, std::move(before));
    }
    // "title|text" of every box seen, in order.
    QStringList seen() const
    {
        QStringList result;
        for (int i = 0; i < titles.size(); ++i)
            result << titles.at(i) + QLatin1Char('|') + texts.at(i);
        return result;
    }
    QStringList titles;
    QStringList texts;
    QList<bool> plain;

private:
    void poll()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            titles << box->windowTitle();
            texts << box->text();
            plain << (box->textFormat() == Qt::PlainText);
            if (const std::function<void()> before = m_before.value(box->windowTitle()))
                before();
            if (QAbstractButton *target = box->button(m_answers.value(box->windowTitle(), QMessageBox::Ok)))
                target->click();
            else
                box->reject();
        }
    }

    QTimer m_timer;
    QHash<QString, QMessageBox::StandardButton> m_answers;
    QHash<QString, std::function<void()>> m_before;
};

// Answers the next file dialog: with path chosen, or cancelled when path is
// empty.
class FileDialogAnswer : public QObject
{
public:
    explicit FileDialogAnswer(const QString &path)
    {
        connect(&m_timer, &QTimer::timeout, this, [this, path] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_timer.stop();
            captions << dialog->windowTitle();
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            // Typed as the operator would, so that the choice does not wait
            // for the dialog's folder listing.
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                edit->setText(path);
            // accept() is the dialog's own check of the choice.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        m_timer.start(20);
    }
    QStringList captions;

private:
    QTimer m_timer;
};

} // namespace PageTest
