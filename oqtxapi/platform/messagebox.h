#pragma once

#include <string>

namespace oqtx::platform {

// An error message with an OK button. Always written to stderr; shown as a
// message box (on top, no owner) only where a QApplication runs on the
// calling thread, so that a caller without a GUI is never blocked.
class MessageBox
{
public:
    static constexpr int kOk = 1;
    // Returns the pressed button, kOk. Texts are UTF-8 and shown as plain text.
    static int showError(const std::string &caption, const std::string &text);
};

} // namespace oqtx::platform
