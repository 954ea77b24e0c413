/*
 * Looks up and stores one password digest per level in an INI file, leaving the text form to
 * CAccessDigest. Both directions pass the file through IniValueFilter before QSettings works with
 * its values. Reading tells an absent entry from an unusable one, and writing reports success only
 * after the file has been synced.
 */
#include "caccessfile.h"

#include "inivaluefilter.h"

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

// The list is built on the first call and shared afterwards. digest() and setDigest() do not check
// their level against it, so callers should take the names from here.
const QStringList &CAccessFile::levelNames()
{
    static const QStringList names{QStringLiteral("Admin"), QStringLiteral("Service"), QStringLiteral("SuperUser"),
                                   QStringLiteral("Bootloader")};
    return names;
}

// The result is filled only when Found is returned. The reason is optional and is left alone on
// success.
CAccessFile::Entry CAccessFile::digest(const QString &level, CAccessDigest &result, QString *reason) const
{
    auto report = [reason](Entry entry, const QString &why) {
        if (reason)
            *reason = why;
        return entry;
    };
    // Tested separately because QSettings reports no error for a file that is not there; without
    // this the answer would be a missing entry rather than a missing file.
    if (!QFileInfo::exists(m_path))
        return report(Entry::Missing, QStringLiteral("%1 does not exist").arg(m_path));
    // Serialized values are never parsed: a crafted one makes QSettings
    // allocate without bound.
    const IniValueFilter::ReadableCopy source(m_path);
    // The filtered copy is declared before the settings, so it is destroyed after them and its
    // path stays in use no longer than the copy lives.
    QSettings settings(source.path(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return report(Entry::Malformed, QStringLiteral("%1 cannot be read").arg(m_path));
    // For the level "Service" the key is "Access/Service", the line Service in section [Access].
    const QString key = kGroup + QLatin1Char('/') + level;
    const QVariant stored = settings.value(key);
    // A value that the filter does not count as plain is reported just like an absent one.
    if (!stored.isValid() || !IniValueFilter::isPlain(stored))
        return report(Entry::Missing, QStringLiteral("no entry for %1").arg(level));
    QString why;
    if (!CAccessDigest::parse(stored.toString(), result, &why))
        return report(Entry::Malformed, QStringLiteral("entry for %1: %2").arg(level, why));
    return Entry::Found;
}

bool CAccessFile::setDigest(const QString &level, const CAccessDigest &digest, QString *reason) const
{
    // QSettings reads the old content back when it saves.
    if (QFileInfo::exists(m_path) && !IniValueFilter::dropSerializedValues(m_path)) {
        // The new entry has not been set at this point, so a failed filtering step does not go on
        // to store the digest. A file that does not exist skips that step and is created by the
        // save.
        if (reason)
            *reason = QStringLiteral("%1 cannot be written").arg(m_path);
        return false;
    }
    QSettings settings(m_path, QSettings::IniFormat);
    settings.setValue(kGroup + QLatin1Char('/') + level, digest.toString());
    // setValue() changes only memory; sync() does the writing, so the status says whether the file
    // was written only after it.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        if (reason)
            *reason = QStringLiteral("%1 cannot be written").arg(m_path);
        return false;
    }
    return true;
}
