/*
 * Opens an endpoint by a file-like name and passes transfers on to it. open() splits the name into
 * device path and endpoint number and asks the current bus for the endpoint; transfer() then
 * bounds the count and traces each result.
 */
#include "pipefile.h"

#include "packettrace.h"

namespace oqtx::platform {

namespace {
const std::u16string kEndpointMark = u"\\MCHP_EP";

const char *outcomeName(TransferStatus status)
{
    switch (status) {
    case TransferStatus::Done:
        return "done";
    case TransferStatus::EndOfFile:
        return "eof";
    case TransferStatus::TimedOut:
        return "timeout";
    case TransferStatus::Failed:
        break;
    }
    return "failed";
}
} // namespace

PipeFile::PipeFile(std::unique_ptr<UsbEndpoint> endpoint, uint8_t address)
    : m_endpoint(std::move(endpoint))
    , m_address(address)
{
}

std::unique_ptr<PipeFile> PipeFile::open(const std::u16string &name, Access access)
{
    // The last mark counts, so what stands before it is the device path, even if it holds the mark
    // too.
    const std::size_t mark = name.rfind(kEndpointMark);
    if (mark == std::u16string::npos)
        return nullptr;
    const std::size_t digits = mark + kEndpointMark.size();
    if (digits == name.size() || name.size() - digits > 2)
        return nullptr;
    unsigned number = 0;
    for (std::size_t i = digits; i < name.size(); ++i) {
        if (name[i] < u'0' || name[i] > u'9')
            return nullptr;
        number = number * 10 + unsigned(name[i] - u'0');
    }
    // Endpoint 0 is the USB control endpoint, and an address has only four bits for the number.
    if (number == 0 || number > 15)
        return nullptr;
    // Bit 7 means device to host: number 2 gives 0x82 for reading and 0x02 for writing.
    const uint8_t address = uint8_t(access == Access::Read ? 0x80 | number : number);
    auto endpoint = currentBus()->openEndpoint(name.substr(0, mark), address);
    if (!endpoint)
        return nullptr;
    return std::unique_ptr<PipeFile>(new PipeFile(std::move(endpoint), address));
}

TransferStatus PipeFile::transfer(uint8_t *data, std::size_t length, unsigned timeoutMs, std::size_t &count,
                                  const AbortCheck &abort)
{
    count = 0;
    const TransferStatus status = m_endpoint->transfer(data, length, timeoutMs, count, abort);
    // Keeps the trace and the caller from reading past the buffer.
    if (count > length)
        count = length;
    PacketTrace::transfer(m_address, timeoutMs, length, data, count, outcomeName(status));
    return status;
}

} // namespace oqtx::platform
