#include "storagefile.h"

#include "compoundfilelayout.h"
#include "compoundfilereader.h"
#include "compoundfilewriter.h"
#include "textcodec.h"

#include <algorithm>
#include <cstring>

namespace BiffXl {

StorageFile::~StorageFile() { close(); }

bool StorageFile::create(const std::u16string &path) { return create(utf16ToUtf8(path)); }

bool StorageFile::create(const std::string &path)
{
    if (isOpen()) {
        error_ = "a file is already held";
        return false;
    }
    if (!hold_.holdForCreate(path)) {
        error_ = hold_.error();
        return false;
    }
    streams_.clear();
    readable_ = true;
    dirty_ = true;
    // A new name gets its (empty) file at once, so that the hold covers it;
    // an existing file stays untouched until the first write replaces it.
    if (!hold_.exists() && !commit()) {
        hold_.release();
        return false;
    }
    return true;
}

bool StorageFile::open(const std::u16string &path, int mode) { return open(utf16ToUtf8(path), mode); }

bool StorageFile::open(const std::string &path, int mode)
{
    if (isOpen()) {
        error_ = "a file is already held";
        return false;
    }
    const bool writable = (mode & Write) != 0;
    if (!hold_.holdExisting(path, writable)) {
        error_ = hold_.error();
        return false;
    }
    std::vector<uint8_t> bytes;
    CompoundFileReader reader;
    if (!hold_.readAll(bytes, maxFileBytes)) {
        error_ = hold_.error();
        hold_.release();
        return false;
    }
    if (!reader.parse(bytes.data(), bytes.size())) {
        error_ = path + ": " + reader.error();
        hold_.release();
        return false;
    }
    streams_ = reader.takeStreams();
    readable_ = (mode & Read) != 0 || !writable;
    dirty_ = false;
    return true;
}

bool StorageFile::close()
{
    if (!isOpen())
        return false;
    if (dirty_)
        commit();
    hold_.release();
    streams_.clear();
    dirty_ = false;
    return true;
}

bool StorageFile::isOpen() const { return hold_.isHeld(); }

CompoundStream *StorageFile::find(const std::u16string &name)
{
    for (CompoundStream &s : streams_) {
        if (sameStreamName(s.name, name))
            return &s;
    }
    return nullptr;
}

bool StorageFile::commit()
{
    for (const CompoundStream &s : streams_) {
        if (!s.readable) {
            error_ = "a stream of the file cannot be kept";
            return false;
        }
    }
    if (!hold_.replace(CompoundFileWriter::build(streams_))) {
        error_ = hold_.error();
        return false;
    }
    dirty_ = false;
    return true;
}

int StorageFile::failStream(const std::string &why)
{
    error_ = why;
    return Failure;
}

int StorageFile::createStream(const std::string &name) { return createStream(utf8ToUtf16(name)); }

int StorageFile::createStream(const std::u16string &name)
{
    if (!isOpen() || !hold_.writable())
        return failStream("no file held for writing");
    if (name.empty() || name.size() > Cfb::maxNameCharacters
        || name.find_first_of(u"/\\:!") != std::u16string::npos)
        return failStream("invalid stream name");
    if (CompoundStream *existing = find(name)) {
        existing->data.clear();
        existing->size = 0;
        existing->readable = true;
    } else {
        CompoundStream created;
        created.name = name;
        streams_.push_back(std::move(created));
    }
    dirty_ = true;
    return Success;
}

int StorageFile::streamSize(const std::string &name, uint64_t &size) { return streamSize(utf8ToUtf16(name), size); }

int StorageFile::streamSize(const std::u16string &name, uint64_t &size)
{
    if (!isOpen() || !readable_)
        return failStream("no file held for reading");
    const CompoundStream *s = find(name);
    if (!s)
        return failStream("no such stream");
    size = s->size;
    return Success;
}

int StorageFile::readStream(const std::string &name, uint8_t *buffer, uint64_t count)
{
    return readStream(utf8ToUtf16(name), buffer, count);
}

int StorageFile::readStream(const std::u16string &name, uint8_t *buffer, uint64_t count)
{
    if (!isOpen() || !readable_)
        return failStream("no file held for reading");
    const CompoundStream *s = find(name);
    if (!s || !s->readable)
        return failStream(s ? "stream cannot be read" : "no such stream");
    const size_t n = size_t(std::min<uint64_t>(count, s->data.size()));
    if (n > 0)
        std::memcpy(buffer, s->data.data(), n);
    return Success;
}

int StorageFile::writeStream(const std::string &name, const std::vector<uint8_t> &data, uint64_t count)
{
    return writeStream(utf8ToUtf16(name), data, count);
}

int StorageFile::writeStream(const std::u16string &name, const std::vector<uint8_t> &data, uint64_t count)
{
    if (count > data.size())
        return failStream("byte count beyond the data");
    return writeStream(name, data.data(), count);
}

int StorageFile::writeStream(const std::string &name, const uint8_t *data, uint64_t count)
{
    return writeStream(utf8ToUtf16(name), data, count);
}

int StorageFile::writeStream(const std::u16string &name, const uint8_t *data, uint64_t count)
{
    if (!isOpen() || !hold_.writable())
        return failStream("no file held for writing");
    CompoundStream *s = find(name);
    if (!s || !s->readable)
        return failStream(s ? "stream cannot be written" : "no such stream");
    if (count > 0xFFFFFFFFu - 0xFFFFu)
        return failStream("stream too long");
    const std::vector<uint8_t> previous = s->data;
    if (s->data.size() < count)
        s->data.resize(size_t(count));
    if (count > 0)
        std::memcpy(s->data.data(), data, size_t(count));
    s->size = s->data.size();
    dirty_ = true;
    if (!commit()) {
        s = find(name);
        s->data = previous;
        s->size = previous.size();
        return Failure;
    }
    return Success;
}

int StorageFile::readWholeStream(const std::string &name, std::vector<uint8_t> &out)
{
    return readWholeStream(utf8ToUtf16(name), out);
}

int StorageFile::readWholeStream(const std::u16string &name, std::vector<uint8_t> &out)
{
    out.clear();
    uint64_t size = 0;
    const int r = streamSize(name, size);
    if (r != Success)
        return r;
    if (size == 0)
        return Success;
    if (size > 0xFFFFFFFFu)
        return TooLong;
    out.assign(size_t(size), 0);
    const int read = readStream(name, out.data(), size);
    if (read != Success)
        out.clear();
    return read;
}

} // namespace BiffXl
