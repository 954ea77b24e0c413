#pragma once

#include <QByteArray>

#include <functional>
#include <string>

// A small full disk for tests that record into one. Only a child process
// may make one: it changes the process for good.
namespace SmallDisk {

enum class Kind { Any, FileSizeLimit };

// Gives this (child) process a small filesystem of bytes at folder: a tmpfs
// of its own mount namespace where the system allows one (and Any is asked
// for), else a limit on the size of every file it writes. The kind made
// ("tmpfs", "file-size limit"), empty when neither could be made.
std::string make(const std::string &folder, size_t bytes, Kind wanted = Kind::Any);

// The errno text a write past the disk's end gives for that kind.
QByteArray fullCause(const QByteArray &kind);

// Runs work in a forked child and returns what it returned; ok is false
// when the child did not end cleanly.
QByteArray runInChild(const std::function<std::string()> &work, bool *ok);

} // namespace SmallDisk
