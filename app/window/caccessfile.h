#pragma once

#include "caccessdigest.h"

#include <QString>
#include <QStringList>

// "access.ini" in the program's folder: group [Access], one digest entry per
// access level that can be granted. The program only reads it; the
// orvex-passwd tool writes it.
class CAccessFile
{
public:
    explicit CAccessFile(const QString &path = defaultPath());

    static QString defaultPath();
    // The keys of the levels that have a password, in the order the dialog
    // tries them.
    static const QStringList &levelNames();

    QString path() const { return m_path; }

    enum class Entry { Found, Missing, Malformed };
    // The level's digest. Missing: no file or no entry; Malformed: an entry
    // or a file that cannot be used (the reason says why).
    Entry digest(const QString &level, CAccessDigest &digest, QString *reason = nullptr) const;
    // Sets the level's entry, keeping the others; false with the reason when
    // the file cannot be written.
    bool setDigest(const QString &level, const CAccessDigest &digest, QString *reason = nullptr) const;

private:
    QString m_path;
};
