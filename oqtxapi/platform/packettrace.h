#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace oqtx::platform {

// One line per endpoint transfer into the file named by OQTX_TRACE:
// time, direction, endpoint, time-out, length asked, length moved, bytes in hex.
class PacketTrace
{
public:
    static void transfer(uint8_t address, unsigned timeoutMs, std::size_t asked, const uint8_t *data,
                         std::size_t moved, const char *outcome);
};

} // namespace oqtx::platform
