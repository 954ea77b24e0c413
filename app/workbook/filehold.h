#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace BiffXl {

// An exclusive hold on one file: flock and an open-file-description lock on
// a descriptor opened close-on-exec, so that no other opener, in this process
// or another, gets the file while it is held. New contents replace the file
// atomically through a locked temporary sibling, fsync and rename; the hold
// moves to the new file and the previous one stays intact until the rename.
class FileHold
{
public:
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
    // Replaces the file's contents atomically and holds the new file.
    bool replace(const std::vector<uint8_t> &bytes);
    void release();

    bool isHeld() const { return !path_.empty(); }
    bool exists() const { return fd_ >= 0; }
    bool writable() const { return writable_; }
    const std::string &error() const { return error_; }

private:
    bool fail(const std::string &what, int err);

    std::string path_;
    int fd_ = -1;
    bool writable_ = false;
    std::string error_;
};

} // namespace BiffXl
