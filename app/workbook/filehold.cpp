#include "filehold.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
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

// Writes every span in order, as few system calls as the spans allow.
bool writeAll(int fd, const std::vector<ByteSpan> &spans)
{
    std::vector<iovec> pending;
    pending.reserve(spans.size());
    for (const ByteSpan &s : spans) {
        if (s.size > 0)
            pending.push_back({const_cast<uint8_t *>(s.data), s.size});
    }
    size_t first = 0;
    while (first < pending.size()) {
        const int count = int(std::min<size_t>(pending.size() - first, IOV_MAX));
        ssize_t n = ::writev(fd, pending.data() + first, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        // Skip what was written; a span cut short goes on from its rest.
        while (n > 0 && first < pending.size()) {
            iovec &v = pending[first];
            const size_t taken = std::min<size_t>(size_t(n), v.iov_len);
            v.iov_base = static_cast<uint8_t *>(v.iov_base) + taken;
            v.iov_len -= taken;
            n -= ssize_t(taken);
            if (v.iov_len == 0)
                ++first;
        }
    }
    return true;
}

// Direct I/O needs buffer addresses, file offsets and lengths on the
// device's logical block; 4096 covers the usual 512 and 4096.
constexpr size_t directAlignment = 4096;
constexpr size_t hugePage = size_t(2) << 20;

bool setDirect(int fd, bool on)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0)
        return false;
    const int wanted = on ? (flags | O_DIRECT) : (flags & ~O_DIRECT);
    return wanted == flags || ::fcntl(fd, F_SETFL, wanted) == 0;
}

bool isTemporaryName(const char *name)
{
    const char *marker = std::strstr(name, FileHold::tempMarker);
    return marker && marker != name && std::strlen(marker + std::strlen(FileHold::tempMarker)) == 6;
}

} // namespace

FileHold::~FileHold() { release(); }

bool FileHold::fail(const std::string &what, int err)
{
    error_ = what + ": " + std::strerror(err);
    errorCode_ = err;
    return false;
}

FileIdentity FileHold::identity() const
{
    FileIdentity id;
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return id;
    id.device = uint64_t(st.st_dev);
    id.inode = uint64_t(st.st_ino);
    id.size = int64_t(st.st_size);
    id.modifiedSeconds = int64_t(st.st_mtim.tv_sec);
    id.modifiedNanoseconds = int64_t(st.st_mtim.tv_nsec);
    return id;
}

void FileHold::sweepStaleTemporaries(const std::string &folder)
{
    if (folder == sweptFolder_)
        return;
    sweptFolder_ = folder;
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name))
            continue;
        // A save in progress holds its temporary locked; only unlocked ones
        // are left over from a save that never finished.
        const int fd = ::openat(dirFd, entry->d_name, O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat held, named;
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == held.st_ino
            && named.st_dev == held.st_dev && !salvage(dirFd, folder, entry->d_name, fd, held))
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

bool FileHold::salvage(int dirFd, const std::string &folder, const char *name, int fd, const struct stat &held)
{
    if (!salvageCheck_)
        return false;
    const std::string tempName(name);
    const std::string target = tempName.substr(0, tempName.rfind(tempMarker));
    // The file being saved now is never replaced from an older save.
    const size_t slash = path_.rfind('/');
    if (target == (slash == std::string::npos ? path_ : path_.substr(slash + 1)))
        return false;
    struct stat file;
    if (::fstatat(dirFd, target.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(file.st_mode)
        || held.st_size <= file.st_size || uint64_t(held.st_size) > maxSalvageBytes)
        return false;
    const bool newer = held.st_mtim.tv_sec > file.st_mtim.tv_sec
                       || (held.st_mtim.tv_sec == file.st_mtim.tv_sec && held.st_mtim.tv_nsec > file.st_mtim.tv_nsec);
    if (!newer)
        return false;
    std::vector<uint8_t> bytes(size_t(held.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    if (!salvageCheck_(bytes))
        return false;
    // A file someone holds stays as it is; its temporary waits for another sweep.
    const int fileFd = ::openat(dirFd, target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fileFd < 0)
        return true;
    const bool free = ::flock(fileFd, LOCK_EX | LOCK_NB) == 0;
    if (free && ::renameat(dirFd, name, dirFd, target.c_str()) == 0) {
        ::fsync(dirFd);
        salvaged_.push_back(folder + '/' + target);
    }
    ::close(fileFd);
    return true;
}

std::vector<std::string> FileHold::takeSalvaged()
{
    std::vector<std::string> out;
    out.swap(salvaged_);
    return out;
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
        errorCode_ = 0;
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
        errorCode_ = 0;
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
        errorCode_ = 0;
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

void FileHold::FreeBuffer::operator()(uint8_t *p) const { std::free(p); }

bool FileHold::writeDirect(int fd, const std::vector<ByteSpan> &spans, size_t total, bool &tried)
{
    tried = false;
    // The aligned copy is made only where the file system takes direct I/O.
    if (!setDirect(fd, true))
        return true;
    const size_t padded = (total + directAlignment - 1) / directAlignment * directAlignment;
    if (padded > directCapacity_) {
        // Large copies sit in huge pages where the system gives them: the
        // kernel pins the buffer for every write, page by page.
        const size_t capacity = std::max(padded, directCapacity_ * 2);
        const size_t alignment = capacity >= hugePage ? hugePage : directAlignment;
        const size_t rounded = (capacity + alignment - 1) / alignment * alignment;
        void *p = nullptr;
        if (::posix_memalign(&p, alignment, rounded) != 0) {
            // The ordinary write that follows needs the flag off again.
            tried = !setDirect(fd, false);
            return !tried;
        }
        if (alignment == hugePage)
            ::madvise(p, rounded, MADV_HUGEPAGE);
        directBuffer_.reset(static_cast<uint8_t *>(p));
        directCapacity_ = rounded;
    }
    tried = true;
    uint8_t *const buffer = directBuffer_.get();
    uint8_t *out = buffer;
    for (const ByteSpan &s : spans) {
        if (s.size > 0)
            std::memcpy(out, s.data, s.size);
        out += s.size;
    }
    std::memset(out, 0, padded - total);
    bool direct = true;
    size_t done = 0;
    while (done < (direct ? padded : total)) {
        const size_t end = direct ? padded : total;
        const ssize_t n = ::pwrite(fd, buffer + done, end - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EINVAL && direct) {
            // The device wants other alignment, or a short write left the
            // offset unaligned: the rest goes the ordinary way, which also
            // names the real cause if the write cannot go on.
            if (!setDirect(fd, false))
                return false;
            direct = false;
            continue;
        }
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += size_t(n);
    }
    // The hold reads through the page cache; the padding goes again.
    return setDirect(fd, false) && ::ftruncate(fd, off_t(total)) == 0;
}

bool FileHold::writeContents(int fd, const std::vector<ByteSpan> &spans)
{
    size_t total = 0;
    for (const ByteSpan &s : spans)
        total += s.size;
    // At the end of a long recording the book is rewritten several times a
    // second; copying it through the page cache each time was most of a
    // save's processor time, so it goes straight to the disk where it can.
    bool tried = false;
    const bool written = writeDirect(fd, spans, total, tried);
    return tried ? written : writeAll(fd, spans);
}

bool FileHold::replace(const std::vector<ByteSpan> &spans)
{
    if (!writable_)
        return fail("cannot write " + path_, EBADF);
    sweepStaleTemporaries(folderOf(path_));
    std::string tmp = path_ + tempMarker + "XXXXXX";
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
    if (!writeContents(fd, spans))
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
