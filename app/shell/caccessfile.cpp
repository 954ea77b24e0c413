/*
 * Keeps one digest per access level as text in the "Access" group of an INI file. digest() goes
 * from the file to the key to the parsed text and stops at the first step that fails; setDigest()
 * writes one entry. Each call opens its own QSettings, so the path is the one thing held between
 * calls.
 */
#include "caccessfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
const QString kGroup = QStringLiteral("Access");
const QString kFileName = QStringLiteral("access.ini");
} // namespace

CAccessFile::CAccessFile(const QString &path)
    : m_path(path)
{
}

QString CAccessFile::defaultPath()
{
    // The program's own folder: the working folder may belong to anyone.
    return QDir(QCoreApplication::applicationDirPath()).filePath(kFileName);
}

const QStringList &CAccessFile::levelNames()
{
    static const QStringList names{QStringLiteral("Admin"), QStringLiteral("Service"), QStringLiteral("SuperUser"),
                                   QStringLiteral("Bootloader")};
    return names;
}

CAccessFile::Entry CAccessFile::digest(const QString &level, CAccessDigest &result, QString *reason) const
{
    auto report = [reason](Entry entry, const QString &why) {
        if (reason)
            *reason = why;
        return entry;
    };
    // QSettings reports no error for a file that isn't there, so its absence has to be tested
    // first to get a reason of its own.
    if (!QFileInfo::exists(m_path))
        return report(Entry::Missing, QStringLiteral("%1 does not exist").arg(m_path));
    QSettings settings(m_path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return report(Entry::Malformed, QStringLiteral("%1 cannot be read").arg(m_path));
    const QString key = kGroup + QLatin1Char('/') + level;
    if (!settings.contains(key))
        return report(Entry::Missing, QStringLiteral("no entry for %1").arg(level));
    QString why;
    // The result is meaningful to the caller when Found is returned; on a parse failure, the
    // parser's own explanation is passed on with the level's name.
    if (!CAccessDigest::parse(settings.value(key).toString(), result, &why))
        return report(Entry::Malformed, QStringLiteral("entry for %1: %2").arg(level, why));
    return Entry::Found;
}

bool CAccessFile::setDigest(const QString &level, const CAccessDigest &digest, QString *reason) const
{
    QSettings settings(m_path, QSettings::IniFormat);
    settings.setValue(kGroup + QLatin1Char('/') + level, digest.toString());
    // Writes at once, so that status() covers the write. Otherwise it would wait for the
    // destructor, after the return value is already chosen.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        if (reason)
            *reason = QStringLiteral("%1 cannot be written").arg(m_path);
        return false;
    }
    return true;
}
