#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QTimer>
#include <QWidget>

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

// Answers every message box that opens while it lives with OK, noting its
// title and text.
class MessageBoxAnswer : public QObject
{
public:
    MessageBoxAnswer()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            titles << box->windowTitle();
            texts << box->text();
            plain << (box->textFormat() == Qt::PlainText);
            box->button(QMessageBox::Ok)->click();
        });
        m_timer.start(20);
    }
    QStringList titles;
    QStringList texts;
    QList<bool> plain;

private:
    QTimer m_timer;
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
