// Alt+I's field on the bar's upper row: " Shift : " and a line of up to 20 characters.
// Enter takes a shift written as an optional sign and a decimal number, or hexadecimal
// as 0x1C or 1Ch (a digit first): "-28", "+0x1C", "-1Ch". The line takes only the
// characters those forms use.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// The shift a text writes, nullopt when it is none of the forms or lies outside the
// signed 64-bit range.
std::optional<std::int64_t> read_shift(std::string_view text);

enum class ShiftEntry { kept, given, refused };  // Esc or an empty line, a shift, no shift
struct ShiftAnswer {
    ShiftEntry entry = ShiftEntry::kept;
    std::int64_t shift = 0;
};

// Runs the field; leaves the bar's upper row drawn over, the caller puts it back.
ShiftAnswer enter_shift();
