#include "madminhandle.h"

#include "caccessfile.h"

#include <QApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QInputDialog>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QShortcut>
#include <QVector>
#include <QtConcurrent>

#include <functional>

Q_LOGGING_CATEGORY(lcAccess, "orvex.shell.access")

MAdminHandle::MAdminHandle(QWidget *parent)
    : QWidget(parent)
    , m_accessFile(CAccessFile::defaultPath())
{
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QKeySequence keys[] = {QKeySequence(Qt::CTRL + Qt::ALT + Qt::Key_F10),
                                 QKeySequence(Qt::CTRL + Qt::ALT + Qt::SHIFT + Qt::Key_F10)};
    for (const QKeySequence &key : keys) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &MAdminHandle::showAdminDialog);
    }
}

void MAdminHandle::setAccessFile(const QString &path)
{
    m_accessFile = path;
}

MAdminHandle::AdminStates MAdminHandle::showAdminDialog()
{
    bool ok = false;
    const QString text = QInputDialog::getText(parentWidget(), tr("Insert password"), tr("Please insert the password:"),
                                               QLineEdit::Password, QString(), &ok);
    const AdminStates level = ok ? levelFor(text.toUtf8()) : User;
    emit sendAdminStatus(level);
    return level;
}

MAdminHandle::AdminStates MAdminHandle::levelFor(const QByteArray &password) const
{
    // The access file is read anew each time, so a password set while the
    // program runs counts at the next try.
    const CAccessFile file(m_accessFile);
    const QMetaEnum levels = QMetaEnum::fromType<AdminStates>();
    QVector<AdminStates> candidates;
    QVector<CAccessDigest> digests;
    for (const QString &name : CAccessFile::levelNames()) {
        bool known = false;
        const int level = levels.keyToValue(name.toLatin1().constData(), &known);
        CAccessDigest digest;
        QString reason;
        const CAccessFile::Entry entry = file.digest(name, digest, &reason);
        if (entry == CAccessFile::Entry::Malformed)
            qCWarning(lcAccess).noquote() << "access level" << name << "cannot be granted:" << reason;
        if (known && entry == CAccessFile::Entry::Found) {
            candidates << AdminStates(level);
            digests << digest;
        }
    }
    if (digests.isEmpty())
        return User;

    // Each key takes about half a second to derive: all of them at once, off
    // the GUI thread, which keeps painting meanwhile. Input waits until the
    // answer is known, so that no second dialog opens over this one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QFutureWatcher<bool> watcher;
    QEventLoop loop;
    connect(&watcher, &QFutureWatcher<bool>::finished, &loop, &QEventLoop::quit);
    const std::function<bool(const CAccessDigest &)> matches = [password](const CAccessDigest &digest) {
        return digest.matches(password);
    };
    watcher.setFuture(QtConcurrent::mapped(digests, matches));
    if (!watcher.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    QApplication::restoreOverrideCursor();

    // The first level in the order of the checks whose password matches.
    const QList<bool> found = watcher.future().results();
    for (int i = 0; i < found.size(); ++i)
        if (found.at(i))
            return candidates.at(i);
    return User;
}
