#include "madminhandle.h"

#include "caccessfile.h"

#include <QInputDialog>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QShortcut>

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
    for (const QString &name : CAccessFile::levelNames()) {
        bool known = false;
        const int level = levels.keyToValue(name.toLatin1().constData(), &known);
        CAccessDigest digest;
        QString reason;
        const CAccessFile::Entry entry = file.digest(name, digest, &reason);
        if (entry == CAccessFile::Entry::Malformed)
            qCWarning(lcAccess).noquote() << "access level" << name << "cannot be granted:" << reason;
        if (known && entry == CAccessFile::Entry::Found && digest.matches(password))
            return AdminStates(level);
    }
    return User;
}
