/*
 * Moves the process into a temporary folder while the object lives. The current directory is
 * shared by the whole process, so nested objects must end in reverse order.
 */
#include "testworkdir.h"

#include <QFile>
#include <QSettings>

TestWorkDir::TestWorkDir()
    : m_previous(QDir::currentPath())
{
    if (m_dir.isValid())
        m_entered = QDir::setCurrent(m_dir.path());
}

TestWorkDir::~TestWorkDir()
{
    // Runs before m_dir is destroyed, so the folder is no longer the current one when it is
    // removed.
    QDir::setCurrent(m_previous);
}

bool TestWorkDir::writeFile(const QString &name, const QByteArray &content) const
{
    QFile f(filePath(name));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

QByteArray TestWorkDir::readFile(const QString &name) const
{
    QFile f(filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool TestWorkDir::writeNetworkIni(int port, const QString &address) const
{
    QSettings s(filePath(QStringLiteral("network.ini")), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Network"));
    s.setValue(QStringLiteral("Port"), port);
    s.setValue(QStringLiteral("IP"), address);
    s.setValue(QStringLiteral("UseDefaultConfig"), false);
    s.endGroup();
    // Writes the file now, so that status() covers the write too.
    s.sync();
    return s.status() == QSettings::NoError;
}
