/*
 * Finds out why a settings file cannot be read or written and puts the reason into translated
 * words. Reading is judged by parsing a temporary copy, writing by inspecting the path, its folder
 * and the disk without writing anything. Noted read problems gather in one process-wide record,
 * guarded by a mutex, until they are taken.
 */
#include "inifilestatus.h"

#include "inivaluefilter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QSettings>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <unistd.h>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("IniFileStatus", text);
}

// taken holds absolute paths and only grows; pending holds the finished texts and is emptied by
// each take.
struct Notes
{
    QMutex mutex;
    QSet<QString> taken;
    QStringList pending;
};

Notes &notes()
{
    static Notes n;
    return n;
}

} // namespace

QString IniFileStatus::readProblem(const QString &fileName)
{
    const QFileInfo info(fileName);
    // Also false for a symbolic link whose target is missing, so that counts as no file.
    if (!info.exists())
        return {};
    if (info.isDir())
        return tr("a folder stands in its place");
    if (!info.isFile())
        return tr("it is not a regular file");
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    // QSettings keeps what it parsed of a path and tells a format error only
    // when it parses: each check parses a copy of its own, freed of
    // serialized values as the loaders read it.
    QTemporaryFile copy(QDir::temp().filePath(QStringLiteral("orvex-check-XXXXXX.ini")));
    const QByteArray content = IniValueFilter::withoutSerializedValues(file.readAll());
    if (!copy.open() || copy.write(content) != content.size() || !copy.flush())
        return copy.errorString();
    // Closing keeps the file on disk until copy is destroyed, so QSettings can open it by name.
    copy.close();
    QSettings settings(copy.fileName(), QSettings::IniFormat);
    // Asking for every key forces the whole file to be parsed, so status() below covers all
    // sections.
    settings.allKeys();
    switch (settings.status()) {
    case QSettings::NoError:
        return {};
    case QSettings::FormatError:
        return tr("it is not a settings file");
    case QSettings::AccessError:
        break;
    }
    return tr("it cannot be read");
}

void IniFileStatus::noteUnreadable(const QString &fileName, const QString &problem)
{
    Notes &n = notes();
    // The absolute path makes a relative and a full spelling of one file count once.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    QMutexLocker lock(&n.mutex);
    if (n.taken.contains(path))
        return;
    n.taken.insert(path);
    n.pending << QStringLiteral("%1 (%2)").arg(QFileInfo(fileName).fileName(), problem);
}

QStringList IniFileStatus::takeUnreadable()
{
    Notes &n = notes();
    QMutexLocker lock(&n.mutex);
    QStringList out;
    // The swap leaves taken alone, so a file already handed out is not noted again.
    out.swap(n.pending);
    return out;
}

QString IniFileStatus::writeProblem(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (info.isDir())
        return tr("a folder stands in its place");
    if (info.exists() && !info.isFile())
        return tr("it is not a regular file");
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        return tr("its folder %1 does not exist").arg(folder);
    // errno holds the reason only until the next system call, so it is read at once.
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return qt_error_string(errno);
    if (info.exists() && ::access(QFile::encodeName(fileName).constData(), W_OK) != 0)
        return qt_error_string(errno);
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.bytesAvailable() == 0)
        return qt_error_string(ENOSPC);
    return tr("the system refused the write");
}
