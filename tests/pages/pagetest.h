#pragma once

#include <QApplication>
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

} // namespace PageTest
