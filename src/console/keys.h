// Key words as the PC keyboard service reports them: scan code in the high byte,
// character code in the low byte (0 for keys without a character); 0 means no key.
#pragma once
#include <cstdint>

#include "console/hex.h"

using KeyWord = std::uint16_t;

inline constexpr KeyWord key_none = 0x0000;
inline constexpr KeyWord key_esc = 0x011B;
inline constexpr KeyWord key_enter = 0x1C0D;
inline constexpr KeyWord key_backspace = 0x0E08;
inline constexpr KeyWord key_tab = 0x0F09;
inline constexpr KeyWord key_home = 0x4700;
inline constexpr KeyWord key_up = 0x4800;
inline constexpr KeyWord key_page_up = 0x4900;
inline constexpr KeyWord key_left = 0x4B00;
inline constexpr KeyWord key_right = 0x4D00;
inline constexpr KeyWord key_end = 0x4F00;
inline constexpr KeyWord key_down = 0x5000;
inline constexpr KeyWord key_page_down = 0x5100;
inline constexpr KeyWord key_insert = 0x5200;
inline constexpr KeyWord key_delete = 0x5300;
inline constexpr KeyWord key_f1 = 0x3B00;
inline constexpr KeyWord key_alt_e = 0x1200;
inline constexpr KeyWord key_alt_m = 0x3200;
inline constexpr KeyWord key_alt_f = 0x2100;
inline constexpr KeyWord key_alt_r = 0x1300;
inline constexpr KeyWord key_alt_g = 0x2200;
inline constexpr KeyWord key_alt_a = 0x1E00;
inline constexpr KeyWord key_alt_s = 0x1F00;
inline constexpr KeyWord key_alt_c = 0x2E00;
inline constexpr KeyWord key_alt_b = 0x3000;

inline constexpr std::uint8_t key_scan(KeyWord key) { return static_cast<std::uint8_t>(key >> 8); }
inline constexpr std::uint8_t key_char(KeyWord key) { return static_cast<std::uint8_t>(key & 0xFF); }

// The character byte upper-cased the way the answers and digit filters compare it: a-z only.
inline constexpr std::uint8_t key_char_upper(KeyWord key) { return upper_case(key_char(key)); }
