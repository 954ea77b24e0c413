#pragma once

#include "usbbus.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace oqtx::platform {

// One endpoint of a device opened as a file: the device path followed by
// "\MCHP_EP" and the endpoint number. Every transfer is bounded in time.
class PipeFile
{
public:
    enum class Access { Read, Write };

    // Null when the name holds no endpoint or the endpoint does not open.
    static std::unique_ptr<PipeFile> open(const std::u16string &name, Access access);

    TransferStatus transfer(uint8_t *data, std::size_t length, unsigned timeoutMs, std::size_t &count,
                            const AbortCheck &abort = {});

private:
    PipeFile(std::unique_ptr<UsbEndpoint> endpoint, uint8_t address);

    std::unique_ptr<UsbEndpoint> m_endpoint;
    uint8_t m_address;
};

} // namespace oqtx::platform
