#pragma once

#include <string>

namespace oqtx::platform {

// The system's own text for an error number.
class SystemMessage
{
public:
    // False when the system has no text for it.
    static bool text(unsigned number, std::string &text);
};

} // namespace oqtx::platform
