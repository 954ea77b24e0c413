// libFuzzer target: the compound-file reader, and the writer on what it read.
#include "compoundfilereader.h"
#include "compoundfilewriter.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // No stream outlives the call, so one input cannot affect the next.
    BiffXl::CompoundFileReader reader;
    if (!reader.parse(data, size))
        return 0;
    std::vector<BiffXl::CompoundStream> streams;
    for (const BiffXl::CompoundStream &s : reader.streams()) {
        // Unreadable streams are left out, because the check below asks for readable ones with
        // equal data.
        if (s.readable)
            streams.push_back(s);
    }
    const std::vector<uint8_t> file = BiffXl::CompoundFileWriter::build(streams);
    BiffXl::CompoundFileReader again;
    if (!again.parse(file.data(), file.size()) || again.streams().size() != streams.size())
        std::abort();
    // Streams are matched by name and data, so their order may change. The equal count above rules
    // out extra streams.
    for (size_t i = 0; i < streams.size(); ++i) {
        bool found = false;
        for (const BiffXl::CompoundStream &s : again.streams())
            found = found || (s.name == streams[i].name && s.data == streams[i].data && s.readable);
        if (!found)
            std::abort();
    }
    return 0;
}
