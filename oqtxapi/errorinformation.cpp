/*
 * Turns a packed error code into text for the user. show() picks one of two forms: the library's
 * own message with the detail text, or the system's text under a caption that carries the numbers.
 * Both take the code apart through split() and end in MessageBox::showError.
 */
#include "errorinformation.h"

#include "detailtext.h"
#include "messagebox.h"
#include "systemmessage.h"

#include <QString>

#include <cstdio>

namespace oqtx {

namespace {
// The library keeps no system error number: both the text lookup and the
// "Code:" line get 0.
constexpr unsigned kSystemErrorNumber = 0;

struct CodeBytes
{
    int output, source, function, place;
};

CodeBytes split(int errorCode)
{
    // Unsigned, so that a code with its top bit set still gives a top byte of 0 to 255: 0x85020103
    // splits into 133, 2, 1 and 3.
    const auto code = unsigned(errorCode);
    return {int(code >> 24), int((code >> 16) & 0xFF), int((code >> 8) & 0xFF), int(code & 0xFF)};
}
} // namespace

std::string ErrorInformation::message(int errorCode)
{
    const CodeBytes b = split(errorCode);
    const std::u16string detail = DetailText::get();
    const QByteArray detailUtf8 = QString::fromUtf16(detail.data(), int(detail.size())).toUtf8();
    char head[256];
    std::snprintf(head, sizeof head,
                  "Bei der Ausführung ist ein Fehler aufgetreten.\n\nAusgabemodul: %d\nQuellmodul: %d\nFunktion: "
                  "%d\nOrt: %d\nCode: %X\n\n Zusatz: ",
                  b.output, b.source, b.function, b.place, kSystemErrorNumber);
    // The detail is appended outside head, so its length is not bound by the 256 bytes.
    return head + detailUtf8.toStdString();
}

std::string ErrorInformation::systemCaption(int errorCode)
{
    const CodeBytes b = split(errorCode);
    char caption[128];
    std::snprintf(caption, sizeof caption, "%s S[%d]; M[%d]; F[%d]; L[%d]", kCaption, b.output, b.source,
                  b.function, b.place);
    return caption;
}

int ErrorInformation::show(int errorCode, char systemText)
{
    // Only the value 1 asks for the system's text; another nonzero value gets the library's
    // message. This branch returns 0 whether or not a text was found.
    if (systemText == 1) {
        std::string text;
        if (!platform::SystemMessage::text(kSystemErrorNumber, text))
            return 0;
        platform::MessageBox::showError(systemCaption(errorCode), text);
        return 0;
    }
    return platform::MessageBox::showError(kCaption, message(errorCode));
}

} // namespace oqtx
