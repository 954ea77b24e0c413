#include "filehold.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BiffXl {

namespace {

bool lockDescriptor(int fd, bool writable)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    struct flock lock;
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = writable ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

std::string folderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, const uint8_t *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

FileHold::~FileHold() { release(); }

bool FileHold::fail(const std::string &what, int err)
{
    error_ = what + ": " + std::strerror(err);
    return false;
}

void FileHold::release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    path_.clear();
    writable_ = false;
}

bool FileHold::holdExisting(const std::string &path, bool writable)
{
    release();
    const int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fail("cannot open " + path, errno);
    struct stat held, named;
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
        ::close(fd);
        error_ = path + " is not a regular file";
        return false;
    }
    if (!lockDescriptor(fd, writable)) {
        const int err = errno;
        ::close(fd);
        return fail(path + " is held elsewhere", err);
    }
    // The name may have been replaced between opening and locking.
    if (::stat(path.c_str(), &named) != 0 || named.st_ino != held.st_ino || named.st_dev != held.st_dev) {
        ::close(fd);
        error_ = path + " was replaced while opening";
        return false;
    }
    fd_ = fd;
    path_ = path;
    writable_ = writable;
    return true;
}

bool FileHold::holdForCreate(const std::string &path)
{
    release();
    if (::access(path.c_str(), F_OK) == 0)
        return holdExisting(path, true);
    if (errno != ENOENT)
        return fail("cannot reach " + path, errno);
    const std::string folder = folderOf(path);
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0)
        return fail("no folder " + folder, errno);
    if (!S_ISDIR(st.st_mode) || ::access(folder.c_str(), W_OK | X_OK) != 0)
        return fail("cannot write in " + folder, EACCES);
    path_ = path;
    writable_ = true;
    return true;
}

bool FileHold::readAll(std::vector<uint8_t> &out, size_t maxBytes)
{
    out.clear();
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return fail("cannot read " + path_, fd_ < 0 ? ENOENT : errno);
    if (st.st_size < 0 || uint64_t(st.st_size) > maxBytes) {
        error_ = path_ + " is too large";
        return false;
    }
    out.resize(size_t(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            out.clear();
            return fail("cannot read " + path_, n < 0 ? errno : EIO);
        }
        done += size_t(n);
    }
    return true;
}

bool FileHold::replace(const std::vector<uint8_t> &bytes)
{
    if (!writable_)
        return fail("cannot write " + path_, EBADF);
    std::string tmp = path_ + ".XXXXXX";
    const int fd = ::mkostemp(&tmp[0], O_CLOEXEC);
    if (fd < 0)
        return fail("cannot create a file beside " + path_, errno);
    const auto abandon = [&](const std::string &what) {
        const int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(what, err);
    };
    if (!lockDescriptor(fd, true))
        return abandon("cannot lock " + tmp);
    if (fd_ >= 0) {
        struct stat st;
        if (::fstat(fd_, &st) == 0)
            ::fchmod(fd, st.st_mode & 07777);
    } else {
        // mkostemp makes 0600; give the file the mode a plain create would.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    if (!writeAll(fd, bytes.data(), bytes.size()))
        return abandon("cannot write " + tmp);
    if (::fsync(fd) != 0)
        return abandon("cannot flush " + tmp);
    if (::rename(tmp.c_str(), path_.c_str()) != 0)
        return abandon("cannot replace " + path_);
    const int dir = ::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
    return true;
}

} // namespace BiffXl
