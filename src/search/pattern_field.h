// The two-line pattern field on the command bar's rows: the Byte line shows each byte as two
// hexadecimal digits (byte k at columns 16+3k and 17+3k of the upper row), the Text line the
// same bytes as characters (byte k at column 16+k of the lower row). Both are views of one
// buffer of at most 20 bytes with one cursor position. On the Byte line `?` may stand
// for either digit: a byte with a digit unknown shows as `?` on the Text line, where a
// `?` typed is the byte 3F.
//
// Any prompt may run the field: it draws from column 9 on, so a title before it is the
// caller's, and it asks nothing more (the case question is the search prompt's).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "console/attr.h"
#include "search/pattern.h"

struct PatternFieldState {
    // The byte formed by the last enter_hex_byte; read right after each call.
    std::uint8_t hex_byte_value = 0;
    std::uint8_t hex_byte_known = known_whole;
};

extern PatternFieldState pattern_field;

// How a byte entry ended, and so which key the field handles next.
enum class HexByteEnd : int {
    done = 0,     // second digit typed
    removed = 1,  // Backspace or Delete
    escape = 2,
    enter = 3,
    up_down = 4,
    home = 5,
    end = 6,
    left = 7,
    right = 8,
};

// A byte of the field and the bits of it that are known.
struct FieldByte {
    std::uint8_t value = 0;
    std::uint8_t known = known_whole;
};

// The pattern as the Byte line shows it: "DE ?? BE EF".
std::string byte_line_text(const Pattern& pattern);

// Runs the field until Esc or Enter: the bytes typed, with the exact rule, or nothing
// after Esc or Enter on an empty field. Without masks_taken `?` is no digit.
std::optional<Pattern> enter_pattern(bool masks_taken = true);
// Types one byte in place on the Byte line, the cursor standing on its first digit cell:
// old is the byte being retyped, or none for a new byte to insert; digit is the first
// digit as typed. Leaves the byte in hex_byte_value and hex_byte_known and says how the
// entry ended.
HexByteEnd enter_hex_byte(std::optional<FieldByte> old, std::uint8_t digit, TextAttr attr, bool masks_taken = true);
