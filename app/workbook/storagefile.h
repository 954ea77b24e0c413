#pragma once

#include "compoundstream.h"
#include "filehold.h"

#include <cstdint>
#include <string>
#include <vector>

namespace BiffXl {

// The compound file under a book: creates or opens one file, holds it
// exclusively until released, and reads and writes whole streams of its root
// storage. Narrow paths are UTF-8 bytes given to the system unchanged; wide
// paths are UTF-16. Every change reaches the disk as a complete new file
// (written beside the old one and renamed over it), at the latest when the
// file is released.
class StorageFile
{
public:
    enum OpenMode { Read = 1, Write = 2 };
    enum StreamResult { Success = 1, Failure = -1, TooLong = -6 };

    StorageFile() = default;
    ~StorageFile();
    StorageFile(const StorageFile &) = delete;
    StorageFile &operator=(const StorageFile &) = delete;

    bool create(const std::string &path);
    bool create(const std::u16string &path);
    bool open(const std::string &path, int mode);
    bool open(const std::u16string &path, int mode);
    bool close();
    bool isOpen() const;

    int createStream(const std::string &name);
    int createStream(const std::u16string &name);
    int streamSize(const std::string &name, uint64_t &size);
    int streamSize(const std::u16string &name, uint64_t &size);
    int readStream(const std::string &name, uint8_t *buffer, uint64_t count);
    int readStream(const std::u16string &name, uint8_t *buffer, uint64_t count);
    int writeStream(const std::string &name, const uint8_t *data, uint64_t count);
    int writeStream(const std::u16string &name, const uint8_t *data, uint64_t count);
    int writeStream(const std::string &name, const std::vector<uint8_t> &data, uint64_t count);
    int writeStream(const std::u16string &name, const std::vector<uint8_t> &data, uint64_t count);
    int readWholeStream(const std::string &name, std::vector<uint8_t> &out);
    int readWholeStream(const std::u16string &name, std::vector<uint8_t> &out);
    // Makes an existing stream exactly the pieces in order (no copy is made;
    // the pieces are shared) and writes the file.
    int replaceStream(const std::string &name, std::vector<CompoundStream::Piece> pieces, uint64_t size);

    // Holds the file at the path again without reading it, taking the given
    // streams as its contents; false when the file is not the one of the
    // identity (changed or replaced since), and then nothing is held.
    bool adopt(const std::string &path, int mode, const FileIdentity &identity,
               std::vector<CompoundStream> streams);
    // The held file as it is on disk now.
    FileIdentity identity() const { return hold_.identity(); }
    // How a temporary left by a killed save is told to be a whole file
    // (FileHold); without a check every such temporary is removed.
    void setSalvageCheck(FileHold::SalvageCheck check) { hold_.setSalvageCheck(std::move(check)); }
    std::vector<std::string> takeSalvaged() { return hold_.takeSalvaged(); }

    // Why the last failing operation failed.
    const std::string &lastError() const { return error_; }
    // The system's error number behind lastError(), 0 when it has none.
    int lastErrorCode() const { return errorCode_; }

    // Files larger than this are not read.
    static constexpr size_t maxFileBytes = size_t(1) << 30;

private:
    CompoundStream *find(const std::u16string &name);
    bool holdExisting(const std::string &path, int mode);
    void takeStreams(std::vector<CompoundStream> streams, int mode);
    bool commit();
    int failStream(const std::string &why);
    // A stream ready to be written, or failure with the reason.
    CompoundStream *writableStream(const std::u16string &name);
    int commitStream();

    FileHold hold_;
    std::vector<CompoundStream> streams_;
    bool readable_ = false;
    bool dirty_ = false;
    std::string error_;
    int errorCode_ = 0;
};

} // namespace BiffXl
