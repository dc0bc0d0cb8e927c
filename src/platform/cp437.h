// Code page 437, the character set of the PC text screen, against Unicode: the only
// place where screen codes become terminal characters and typed characters codes.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// The Unicode character drawn for a screen code (0x00 and 0xFF as a blank).
char32_t cp437_glyph(std::uint8_t code);
// A printable ASCII character standing in for a screen code where UTF-8 is not spoken.
char cp437_stand_in(std::uint8_t code);
// The code 0x80-0xFF of a typed character beyond ASCII, or -1 when code page 437 has no
// such glyph.
int cp437_from_unicode(char32_t ch);
void append_utf8(std::string& out, char32_t ch);

}  // namespace platform
