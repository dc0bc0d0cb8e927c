// The texts that show file offsets and lengths: the offset column's lines and the size
// line. Below 4 GiB they keep the forms of 32-bit offsets exactly; from 4 GiB on they
// widen to as many hexadecimal digits as the number needs, in the same columns.
#pragma once
#include <string>

#include "window/page.h"

inline constexpr FileOffset four_gib = FileOffset{1} << 32;
// Offsets of 2^60 and more have 16 hexadecimal digits, one more than the offset
// column's 15 columns: their lines take column 16 too.
inline constexpr FileOffset sixteen_digit_offsets = FileOffset{1} << 60;

// One line of the offset column: below 16 MiB six hexadecimal digits, '-' and eight
// decimal digits; up to 4 GiB eight hexadecimal digits, '-' and blanks; from 4 GiB on
// the hexadecimal digits it needs, then '-' and blanks while the 15 columns hold them.
// Always 15 characters, but 16 for offsets of 2^60 and more.
std::string offset_line_text(FileOffset offset);
// Columns 53-80 of the name line, 28 characters: below 4 GiB "│ Size : " (│ is code 0xB3),
// eight hexadecimal digits, '-' and ten decimal digits; from 4 GiB on both bases no
// longer fit, and the length shows whole in hexadecimal, padded with blanks.
std::string size_line_text(FileOffset length);
// A compare's shift as its notes and the title write it: a sign unless 0 ("+3", "0", "-16").
std::string shift_text(std::int64_t shift);
// OTHER's name with the shift after it unless it is 0: "b.bin+3", "b.bin-16", "b.bin".
std::string other_name(const std::string& path, std::int64_t shift);
