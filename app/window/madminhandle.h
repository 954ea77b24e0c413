#pragma once

#include <QString>
#include <QWidget>

// Grants the operator an access level through a password dialog opened by
// Ctrl+Alt+F10 or Ctrl+Alt+Shift+F10 (X11 keeps the first for itself). The
// level is announced by signal and never remembered between runs. The handle
// is an empty child of the main window: it takes no room and no clicks, but
// stays visible so that its window shortcuts fire. It creates both shortcuts
// itself; a second shortcut on the same keys elsewhere in the window would
// make both ambiguous, so that neither fires.
class MAdminHandle : public QWidget
{
    Q_OBJECT
public:
    enum AdminStates { User = 10, Service = 20, Admin = 30, SuperUser = 40, Bootloader = 50 };
    Q_ENUM(AdminStates)

    explicit MAdminHandle(QWidget *parent);

    // The access file the dialog checks; the program's "access.ini" unless
    // set otherwise.
    void setAccessFile(const QString &path);
    QString accessFile() const { return m_accessFile; }

public slots:
    MAdminHandle::AdminStates showAdminDialog();

signals:
    void sendAdminStatus(MAdminHandle::AdminStates status);
    void sendDeveloperPage();

private:
    MAdminHandle::AdminStates levelFor(const QByteArray &password) const;

    QString m_accessFile;
};
