/*
 * Keeps the streams of one compound file in memory while the file is held, and writes the whole
 * file anew when they change. create and open take the hold and fill streams_; the stream calls
 * then look names up in that list, and close writes what is still pending before it lets go.
 * writeStream and replaceStream write the file at once and put the old contents back when that
 * fails, while createStream only marks the list dirty. Failures leave their reason in error_ and
 * errorCode_, where 0 means that no system error lies behind it.
 */
#include "storagefile.h"

#include "compoundfilelayout.h"
#include "compoundfilereader.h"
#include "compoundfilewriter.h"
#include "textcodec.h"

#include <algorithm>
#include <cstring>

namespace BiffXl {

// A pending create or createStream still reaches the disk here, because close commits when dirty_
// is set.
StorageFile::~StorageFile() { close(); }

bool StorageFile::create(const std::u16string &path) { return create(utf16ToUtf8(path)); }

bool StorageFile::create(const std::string &path)
{
    // One object holds one file at a time: a second create would otherwise drop the streams of the
    // first with its changes unwritten.
    if (isOpen()) {
        error_ = "a file is already held";
        errorCode_ = 0;
        return false;
    }
    if (!hold_.holdForCreate(path)) {
        error_ = hold_.error();
        errorCode_ = hold_.errorCode();
        return false;
    }
    streams_.clear();
    readable_ = true;
    // Stays set when the file already existed, so a close without any stream written still
    // replaces the old contents with an empty compound file.
    dirty_ = true;
    // A new name gets its (empty) file at once, so that the hold covers it;
    // an existing file stays untouched until the first write replaces it.
    if (!hold_.exists() && !commit()) {
        // Without the release, isOpen would go on reporting a file although create has failed.
        hold_.release();
        return false;
    }
    return true;
}

bool StorageFile::open(const std::u16string &path, int mode) { return open(utf16ToUtf8(path), mode); }

// Takes the hold only and leaves streams_ alone; open and adopt fill the list afterwards. Write
// access is asked for only when mode has the Write bit.
bool StorageFile::holdExisting(const std::string &path, int mode)
{
    if (isOpen()) {
        error_ = "a file is already held";
        errorCode_ = 0;
        return false;
    }
    if (!hold_.holdExisting(path, (mode & Write) != 0)) {
        error_ = hold_.error();
        errorCode_ = hold_.errorCode();
        return false;
    }
    return true;
}

void StorageFile::takeStreams(std::vector<CompoundStream> streams, int mode)
{
    streams_ = std::move(streams);
    // A mode without the Write bit counts as reading, so 0 and Read are both readable. Write alone
    // (2) is not: streamSize and readStream then refuse. Read and Write together (3) allow both.
    readable_ = (mode & Read) != 0 || (mode & Write) == 0;
    dirty_ = false;
}

bool StorageFile::open(const std::string &path, int mode)
{
    if (!holdExisting(path, mode))
        return false;
    std::vector<uint8_t> bytes;
    CompoundFileReader reader;
    // From here on the file is held, so each failure has to release it before returning; the
    // caller can then try another open on the same object.
    if (!hold_.readAll(bytes, maxFileBytes)) {
        error_ = hold_.error();
        errorCode_ = hold_.errorCode();
        hold_.release();
        return false;
    }
    if (!reader.parse(bytes.data(), bytes.size())) {
        error_ = path + ": " + reader.error();
        errorCode_ = 0;
        hold_.release();
        return false;
    }
    takeStreams(reader.takeStreams(), mode);
    return true;
}

bool StorageFile::close()
{
    if (!isOpen())
        return false;
    // The write has to come before the release, because commit replaces the file through the hold.
    if (dirty_)
        commit();
    hold_.release();
    streams_.clear();
    dirty_ = false;
    return true;
}

bool StorageFile::isOpen() const { return hold_.isHeld(); }

// The pointer goes into streams_ and is good only until that vector grows or is replaced, so
// callers look the name up again for each operation.
CompoundStream *StorageFile::find(const std::u16string &name)
{
    for (CompoundStream &s : streams_) {
        if (sameStreamName(s.name, name))
            return &s;
    }
    return nullptr;
}

// Writes the complete file from streams_ and clears dirty_ only on success. A single unreadable
// stream stops the whole write, since the new file would otherwise lack its contents; createStream
// on that name empties it and makes it readable again.
bool StorageFile::commit()
{
    for (const CompoundStream &s : streams_) {
        if (!s.readable) {
            error_ = "a stream of the file cannot be kept";
            errorCode_ = 0;
            return false;
        }
    }
    // The large streams are written from their own bytes, not copied into
    // one image of the file.
    static const uint8_t zeros[CompoundFileWriter::sectorSize] = {};
    const std::vector<uint8_t> head = CompoundFileWriter::head(streams_);
    // The spans only point at bytes owned by head, zeros and the streams, so none of these may
    // change or go away before replace returns. The large streams follow in the order of streams_,
    // the same list that head was built from.
    std::vector<ByteSpan> spans{{head.data(), head.size()}};
    for (const CompoundStream &s : streams_) {
        if (!CompoundFileWriter::isLarge(s))
            continue;
        if (s.isPieced()) {
            for (const CompoundStream::Piece &piece : s.pieces)
                spans.push_back({piece->data(), piece->size()});
        } else {
            spans.push_back({s.data.data(), s.data.size()});
        }
        // Fills the stream up to a sector boundary, so that the next one starts on a sector of its
        // own.
        spans.push_back({zeros, CompoundFileWriter::padding(s)});
    }
    if (!hold_.replace(spans)) {
        error_ = hold_.error();
        errorCode_ = hold_.errorCode();
        return false;
    }
    dirty_ = false;
    return true;
}

// Used after a stream was changed in memory. On Failure the reason set by commit stays in error_,
// and the caller must put the old contents back so that streams_ does not differ from the file.
int StorageFile::commitStream()
{
    dirty_ = true;
    if (commit())
        return Success;
    // The file on disk stays as it was, and nothing is written over it at
    // release: only a later successful write replaces it.
    dirty_ = false;
    return Failure;
}

// Gives null with the reason already set, so callers just return Failure.
CompoundStream *StorageFile::writableStream(const std::u16string &name)
{
    if (!isOpen() || !hold_.writable()) {
        failStream("no file held for writing");
        return nullptr;
    }
    CompoundStream *s = find(name);
    if (!s || !s->readable) {
        failStream(s ? "stream cannot be written" : "no such stream");
        return nullptr;
    }
    return s;
}

int StorageFile::failStream(const std::string &why)
{
    error_ = why;
    errorCode_ = 0;
    return Failure;
}

int StorageFile::createStream(const std::string &name) { return createStream(utf8ToUtf16(name)); }

// Adds an empty stream, or empties the one already there under its existing name. Nothing is
// written yet: the next stream write or close carries it to the disk.
int StorageFile::createStream(const std::u16string &name)
{
    if (!isOpen() || !hold_.writable())
        return failStream("no file held for writing");
    if (name.empty() || name.size() > Cfb::maxNameCharacters
        || name.find_first_of(u"/\\:!") != std::u16string::npos)
        return failStream("invalid stream name");
    if (CompoundStream *existing = find(name)) {
        existing->data.clear();
        existing->pieces.clear();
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

// Also answers for an unreadable stream, with the size it declares. On failure size is left as it
// was.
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

// The buffer is left untouched when the call fails. It needs a stream that is readable as well as
// a file opened for reading.
int StorageFile::readStream(const std::u16string &name, uint8_t *buffer, uint64_t count)
{
    if (!isOpen() || !readable_)
        return failStream("no file held for reading");
    const CompoundStream *s = find(name);
    if (!s || !s->readable)
        return failStream(s ? "stream cannot be read" : "no such stream");
    s->copyTo(buffer, count);
    return Success;
}

int StorageFile::writeStream(const std::string &name, const std::vector<uint8_t> &data, uint64_t count)
{
    return writeStream(utf8ToUtf16(name), data, count);
}

int StorageFile::writeStream(const std::u16string &name, const std::vector<uint8_t> &data, uint64_t count)
{
    // Only this form knows how long the source is; the pointer form has to rely on the caller's
    // count.
    if (count > data.size())
        return failStream("byte count beyond the data");
    return writeStream(name, data.data(), count);
}

int StorageFile::writeStream(const std::string &name, const uint8_t *data, uint64_t count)
{
    return writeStream(utf8ToUtf16(name), data, count);
}

// Overwrites the start of the stream and never shortens it. Writing 4 bytes to a stream of 10
// leaves bytes 4 to 9 and the size 10; writing 15 makes it 15 long. To get a shorter stream, call
// createStream first or use replaceStream.
int StorageFile::writeStream(const std::u16string &name, const uint8_t *data, uint64_t count)
{
    CompoundStream *s = writableStream(name);
    if (!s)
        return Failure;
    if (count > 0xFFFFFFFFu - 0xFFFFu)
        return failStream("stream too long");
    // Pieces are shared with other holders, so the bytes are brought into data before they are
    // overwritten. The copy for a failed write is taken after that, which lets data alone restore
    // the contents.
    s->flatten();
    const std::vector<uint8_t> previous = s->data;
    if (s->data.size() < count)
        s->data.resize(size_t(count));
    // With a count of 0 the source may be null, which memcpy does not allow.
    if (count > 0)
        std::memcpy(s->data.data(), data, size_t(count));
    s->size = s->data.size();
    const int result = commitStream();
    if (result != Success) {
        s->data = previous;
        s->size = previous.size();
    }
    return result;
}

int StorageFile::replaceStream(const std::string &name, std::vector<CompoundStream::Piece> pieces, uint64_t size)
{
    CompoundStream *s = writableStream(utf8ToUtf16(name));
    if (!s)
        return Failure;
    if (size > 0xFFFFFFFFu - 0xFFFFu)
        return failStream("stream too long");
    // Moving the old stream out keeps its bytes for a failed write without copying them. The name
    // goes with it and has to be set again before the file is written.
    CompoundStream previous = std::move(*s);
    s->name = previous.name;
    s->data.clear();
    s->pieces = std::move(pieces);
    // Must be the total length of the pieces; it is not added up here.
    s->size = size;
    const int result = commitStream();
    if (result != Success)
        *s = std::move(previous);
    return result;
}

// The identity is compared after the hold is taken, so that the file compared is the one that
// stays held.
bool StorageFile::adopt(const std::string &path, int mode, const FileIdentity &identity,
                        std::vector<CompoundStream> streams)
{
    if (!holdExisting(path, mode))
        return false;
    if (hold_.identity() != identity) {
        hold_.release();
        error_ = path + " changed since it was written";
        errorCode_ = 0;
        return false;
    }
    takeStreams(std::move(streams), mode);
    return true;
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
    // An unreadable stream keeps the size its directory entry declares, which
    // may be far beyond the file: refused before anything is sized for it.
    if (!find(name)->readable)
        return failStream("stream cannot be read");
    // The buffer gets its full size first, because readStream writes through a bare pointer. After
    // any failure out is empty, never half filled.
    out.assign(size_t(size), 0);
    const int read = readStream(name, out.data(), size);
    if (read != Success)
        out.clear();
    return read;
}

} // namespace BiffXl
