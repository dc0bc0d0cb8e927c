// Code page 437, the character set of the PC text screen, against Unicode: the only
// place where screen codes become terminal characters and typed characters codes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode character drawn for a screen code (0x00 and 0xFF as a blank).
char32_t cp437_glyph(std::uint8_t code);
// A printable ASCII character standing in for a screen code where UTF-8 is not spoken.
char cp437_stand_in(std::uint8_t code);
// The same for a cell that shows a byte of the file: ASCII as itself, any other code '.'.
char byte_stand_in(std::uint8_t code);
// The code 0x80-0xFF of a typed character beyond ASCII, or -1 when code page 437 has no
// such glyph.
int cp437_from_unicode(char32_t ch);
void append_utf8(std::string& out, char32_t ch);
// The length of the well-formed UTF-8 character at the start of bytes (2 to 4) and the
// character, or 0 when the bytes there form none: a byte below 0x80, a stray or missing
// continuation byte, an overlong form, a surrogate, a value past U+10FFFF. Typed
// characters and the window title are both held to it.
std::size_t utf8_sequence_length(std::string_view bytes, char32_t& ch);
// The length of the well-formed UTF-8 character at position i of the text (1 for
// ASCII), or 0 when the bytes there form none or form a C1 control code.
std::size_t utf8_length_at(const std::string& text, std::size_t i);
// The bidirectional embeddings, overrides and isolates (U+202A-U+202E, U+2066-U+2069):
// shown in a line of text, they turn the text after them around.
bool is_bidi_control(char32_t ch);
// Screen codes for a name in the file system's bytes: each UTF-8 character as its code
// page 437 code ('?' when the code page has none), and every byte that is a control code
// or not part of valid UTF-8 as the code of the same value, so that it shows as that
// code's glyph and no byte of the name is lost from sight.
std::string cp437_from_utf8(std::string_view bytes);

}  // namespace platform
