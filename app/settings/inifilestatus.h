#pragma once

#include <QString>
#include <QStringList>

// Whether a settings file can be read or written, told in words. Loaders
// note the files that exist but cannot be read (their records then keep
// their defaults); the window takes the notes once start-up is done and
// shows them, each file once in a run.
namespace IniFileStatus {

// Why an existing file cannot be read as settings: it is a folder or no
// regular file, it cannot be opened, or it is not in the INI format. Empty
// when it reads, or when there is no such file. Opens nothing but a regular
// file, so that no pipe or device holds the start-up.
QString readProblem(const QString &fileName);

// Remembers that fileName cannot be read, for takeUnreadable.
void noteUnreadable(const QString &fileName, const QString &problem);
// The files noted since the last call and never taken before, each as
// "name (problem)".
QStringList takeUnreadable();

// Why writing fileName failed, as far as the system tells it.
QString writeProblem(const QString &fileName);

} // namespace IniFileStatus
