#pragma once

#include <string>

namespace oqtx {

// Shows a code the library returned, split into its bytes, with the detail
// text or with the system's text for the code.
class ErrorInformation
{
public:
    static int show(int errorCode, char systemText);
    // The texts shown (UTF-8).
    static std::string message(int errorCode);
    static std::string systemCaption(int errorCode);

    static constexpr const char *kCaption = "uRZ-1 Device API Error!";
};

} // namespace oqtx
