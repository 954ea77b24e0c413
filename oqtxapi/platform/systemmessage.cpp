#include "systemmessage.h"

#include <cstring>
#include <string.h>

namespace oqtx::platform {

bool SystemMessage::text(unsigned number, std::string &text)
{
    char buffer[256] = {};
    // The GNU strerror_r gives a pointer to the text, which may not be buffer.
    const char *message = strerror_r(int(number), buffer, sizeof buffer);
    text = message ? message : "";
    return !text.empty();
}

} // namespace oqtx::platform
