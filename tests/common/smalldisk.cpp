/*
 * Makes writes run out of room in a throwaway process. make() tries a tmpfs in a private mount
 * namespace, then the same within a new user namespace, and last a file-size limit. runInChild()
 * forks so that such lasting changes end with the child, and carries the work's text back through
 * a pipe.
 */
#include "smalldisk.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool writeText(const std::string &path, const std::string &text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    return ::close(fd) == 0 && ok;
}

std::string limitFileSize(size_t bytes)
{
    // By default SIGXFSZ ends the process at the limit; ignored, it lets the write fail with
    // EFBIG, which fullCause() expects.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? "file-size limit" : "";
}

} // namespace

std::string SmallDisk::make(const std::string &folder, size_t bytes, Kind wanted)
{
    if (wanted == Kind::FileSizeLimit)
        return limitFileSize(bytes);
    const auto tmpfs = [&] {
        // Mounts are made private first, so that the tmpfs does not spread to the parent's
        // namespace.
        return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
               && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + std::to_string(bytes)).c_str()) == 0;
    };
    if (::unshare(CLONE_NEWNS) == 0 && tmpfs())
        return "tmpfs";
    // Read before unshare(): in a new user namespace without a mapping both would give the
    // overflow id. Mapping the user to 0 needs no privilege, but setgroups must be denied before
    // gid_map is written.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeText("/proc/self/setgroups", "deny")
        && writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
        && writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1") && tmpfs())
        return "tmpfs";
    return limitFileSize(bytes);
}

QByteArray SmallDisk::fullCause(const QByteArray &kind)
{
    return QByteArray(std::strerror(kind == "tmpfs" ? ENOSPC : EFBIG));
}

QByteArray SmallDisk::runInChild(const std::function<std::string()> &work, bool *ok)
{
    *ok = false;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child < 0)
        return {};
    if (child == 0) {
        ::close(pipeFds[0]);
        const std::string report = work();
        const bool sent = ::write(pipeFds[1], report.data(), report.size()) == ssize_t(report.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipeFds[1]);
    QByteArray report;
    char buffer[512];
    ssize_t n;
    // Drained before waitpid(): a child whose report overfills the pipe would block in write() and
    // never exit.
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, int(n));
    ::close(pipeFds[0]);
    int status = 0;
    *ok = ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return report;
}
