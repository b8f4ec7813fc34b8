#pragma once

#include <optional>
#include <string>
#include <string_view>

// Conversions between the system's texts (Windows-1252 bytes) and Unicode (UTF-8), for the few
// places where a text leaves the system: a control shows or takes it, a file name is formed.
namespace text {

// Every Windows-1252 byte has a meaning except 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which map to the
// C1 control of the same value (as Windows itself does), so this never fails.
std::string windows1252ToUtf8(std::string_view bytes);

// nullopt when the text holds a character Windows-1252 cannot represent, or is not valid UTF-8.
std::optional<std::string> utf8ToWindows1252(std::string_view utf8);

// The Unicode code point of one Windows-1252 byte.
char32_t windows1252CodePoint(unsigned char byte);
// The Windows-1252 byte of a code point, or nullopt when it has none.
std::optional<unsigned char> windows1252Byte(char32_t codePoint);

}  // namespace text
