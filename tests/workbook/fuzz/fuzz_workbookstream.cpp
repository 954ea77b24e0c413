// libFuzzer target: the workbook-stream parser, then writing the book again.
// A book read from our own stream must write the same stream again (the
// first write may still drop what a load does not restore, such as trailing
// empty rows).
#include "bookmodel.h"

#include <cstdlib>

namespace {
std::vector<uint8_t> rewrite(const uint8_t *data, size_t size)
{
    BiffXl::BookModel book;
    book.loadStream(data, uint32_t(size));
    std::vector<uint8_t> out;
    book.buildStream(out);
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    const std::vector<uint8_t> first = rewrite(data, size);
    const std::vector<uint8_t> second = rewrite(first.data(), first.size());
    const std::vector<uint8_t> third = rewrite(second.data(), second.size());
    if (second != third)
        std::abort();
    return 0;
}
