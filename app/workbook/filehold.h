#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct stat;

namespace BiffXl {

// A run of bytes that a file is written from.
struct ByteSpan
{
    const uint8_t *data;
    size_t size;
};

// What tells one version of a file from another: a file replaced or
// changed since gets another identity.
struct FileIdentity
{
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;

    bool operator==(const FileIdentity &o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modifiedSeconds == o.modifiedSeconds
               && modifiedNanoseconds == o.modifiedNanoseconds;
    }
    bool operator!=(const FileIdentity &o) const { return !(*this == o); }
};

// An exclusive hold on one file: flock and an open-file-description lock on
// a descriptor opened close-on-exec, so that no other opener, in this process
// or another, gets the file while it is held. New contents replace the file
// atomically through a locked temporary sibling, fsync and rename; the hold
// moves to the new file and the previous one stays intact until the rename.
// Temporary siblings carry tempMarker in their names; ones left behind by a
// save that was killed are removed at the next save in their folder, except
// one that is newer and larger than its file and passes the salvage check:
// the save was killed after writing it whole, and it replaces its file.
class FileHold
{
public:
    // Whether the bytes of a temporary sibling are a whole file.
    using SalvageCheck = std::function<bool(const std::vector<uint8_t> &bytes)>;

    FileHold() = default;
    ~FileHold();
    FileHold(const FileHold &) = delete;
    FileHold &operator=(const FileHold &) = delete;

    // Holds an existing file; false (with error()) when it is missing, not a
    // regular file, or held elsewhere.
    bool holdExisting(const std::string &path, bool writable);
    // Holds the path for replacing: an existing file is held as above; a
    // missing one needs a folder that can take a new file.
    bool holdForCreate(const std::string &path);
    // Reads the whole held file, refusing files above maxBytes.
    bool readAll(std::vector<uint8_t> &out, size_t maxBytes);
    // Replaces the file's contents atomically with the spans in order and
    // holds the new file. On failure the file stays exactly as it was.
    bool replace(const std::vector<ByteSpan> &spans);
    void release();
    // The held file as it is now; a default identity when none exists.
    FileIdentity identity() const;

    static constexpr const char *tempMarker = ".orvex-save-";
    // Temporaries larger than this are never read for salvage.
    static constexpr size_t maxSalvageBytes = size_t(1) << 30;

    void setSalvageCheck(SalvageCheck check) { salvageCheck_ = std::move(check); }
    // The files a swept temporary replaced since the last call.
    std::vector<std::string> takeSalvaged();

    bool isHeld() const { return !path_.empty(); }
    bool exists() const { return fd_ >= 0; }
    bool writable() const { return writable_; }
    const std::string &error() const { return error_; }
    // The system's error number behind error(), 0 when it has none.
    int errorCode() const { return errorCode_; }

private:
    bool fail(const std::string &what, int err);
    // Removes temporary siblings in the folder that no save holds any more.
    void sweepStaleTemporaries(const std::string &folder);
    // Renames the stale temporary (locked on fd) over its file when it is the
    // file's whole newer content; true when it did.
    bool salvage(int dirFd, const std::string &folder, const char *name, int fd, const struct stat &held);

    // Writes the spans into a new file: direct I/O from an aligned copy
    // where the file system takes it, else the ordinary way.
    bool writeContents(int fd, const std::vector<ByteSpan> &spans);
    // tried is false when direct I/O could not be set up; nothing was
    // written then.
    bool writeDirect(int fd, const std::vector<ByteSpan> &spans, size_t total, bool &tried);

    struct FreeBuffer
    {
        void operator()(uint8_t *p) const;
    };

    std::string path_;
    int fd_ = -1;
    // Kept between saves so that a save allocates nothing for the copy.
    std::unique_ptr<uint8_t, FreeBuffer> directBuffer_;
    size_t directCapacity_ = 0;
    bool writable_ = false;
    std::string sweptFolder_;
    SalvageCheck salvageCheck_;
    std::vector<std::string> salvaged_;
    std::string error_;
    int errorCode_ = 0;
};

} // namespace BiffXl
