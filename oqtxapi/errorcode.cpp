/*
 * Packs error codes and records their texts.
 */
#include "errorcode.h"

#include "detailtext.h"

namespace oqtx {

// Each part is cut to 8 bits: module 3, place 4, function 1 give 0x00030104.
Code recordError(unsigned sourceModule, unsigned place, unsigned function, const char16_t *text)
{
    if (text)
        DetailText::set(text);
    return Code((sourceModule & 0xFF) << 16 | (function & 0xFF) << 8 | (place & 0xFF));
}

Code withOutputModule(Code code, unsigned outputModule)
{
    // Success stays 0; with output module 17 that example becomes 0x11030104.
    return code == 0 ? 0 : (code & 0x00FFFFFFu) | Code(outputModule & 0xFF) << 24;
}

} // namespace oqtx
