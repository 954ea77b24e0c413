#pragma once

#include <string>

// Fixed text conversions of the workbook layer: narrow texts of callers are
// UTF-8, 8-bit texts in a file are Latin-1, wide texts are UTF-16. Nothing
// here depends on the C locale.
namespace BiffXl {

// True when every character of the UTF-8 text is in Latin-1 (bytes that are
// not valid UTF-8 count as Latin-1 characters of their own).
bool isLatin1(const std::string &utf8);
std::string utf8ToLatin1(const std::string &utf8);
std::string latin1ToUtf8(const std::string &latin1);
std::u16string utf8ToUtf16(const std::string &utf8);
std::string utf16ToUtf8(const std::u16string &utf16);
std::u16string latin1ToUtf16(const std::string &latin1);
// True when every 16-bit character is below 0x100.
bool fitsLatin1(const std::u16string &utf16);
std::string utf16ToLatin1(const std::u16string &utf16);

} // namespace BiffXl
