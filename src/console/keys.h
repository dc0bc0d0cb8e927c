// Key words as the PC keyboard service reports them: scan code in the high byte,
// character code in the low byte (0 for keys without a character); 0 means no key.
#pragma once
#include <cstdint>

#include "console/hex.h"

// A type of its own, so that a key word can print by name (tests/support); it converts to
// and from the 16-bit number, which is all the code does with it.
struct KeyWord {
    constexpr KeyWord() = default;
    constexpr KeyWord(std::uint16_t value) : word(value) {}
    constexpr operator std::uint16_t() const { return word; }

    std::uint16_t word = 0;
};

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
inline constexpr KeyWord key_alt_n = 0x3100;
inline constexpr KeyWord key_alt_p = 0x1900;
inline constexpr KeyWord key_alt_u = 0x1600;
inline constexpr KeyWord key_alt_y = 0x1500;
inline constexpr KeyWord key_alt_d = 0x2000;
inline constexpr KeyWord key_alt_o = 0x1800;
// The PC gives Alt with Shift the word of Alt alone; Alt+Shift+D, a command of its own
// beside Alt+D, has a word of its own where the PC has none.
inline constexpr KeyWord key_alt_shift_d = 0xE100;
inline constexpr KeyWord key_alt_k = 0x2500;
inline constexpr KeyWord key_alt_w = 0x1100;
inline constexpr KeyWord key_alt_v = 0x2F00;
inline constexpr KeyWord key_alt_l = 0x2600;
inline constexpr KeyWord key_alt_h = 0x2300;
inline constexpr KeyWord key_alt_x = 0x2D00;
inline constexpr KeyWord key_alt_z = 0x2C00;
inline constexpr KeyWord key_alt_t = 0x1400;
inline constexpr KeyWord key_alt_j = 0x2400;
inline constexpr KeyWord key_alt_i = 0x1700;
// Alt with = and 2: the digit row's scan codes of their own.
inline constexpr KeyWord key_alt_equals = 0x8300;
inline constexpr KeyWord key_alt_2 = 0x7900;
// Alt with the arrows: the PC keyboard's own scan codes for them.
inline constexpr KeyWord key_alt_up = 0x9800;
inline constexpr KeyWord key_alt_down = 0xA000;
inline constexpr KeyWord key_alt_left = 0x9B00;
inline constexpr KeyWord key_alt_right = 0x9D00;
// The plain arrow of an arrow with Alt; every other key is itself. The fields, questions
// and boxes take Alt with an arrow as the arrow, as they did before it had a word.
inline constexpr KeyWord without_alt(KeyWord key)
{
    switch (key) {
    case key_alt_up: return key_up;
    case key_alt_down: return key_down;
    case key_alt_left: return key_left;
    case key_alt_right: return key_right;
    default: return key;
    }
}
inline constexpr KeyWord key_space = 0x3920;
inline constexpr KeyWord key_shift_tab = 0x0F00;

inline constexpr KeyWord key_f2 = 0x3C00;
inline constexpr KeyWord key_f3 = 0x3D00;
inline constexpr KeyWord key_f4 = 0x3E00;
inline constexpr KeyWord key_f5 = 0x3F00;
inline constexpr KeyWord key_f6 = 0x4000;
inline constexpr KeyWord key_f7 = 0x4100;
inline constexpr KeyWord key_f8 = 0x4200;
inline constexpr KeyWord key_f9 = 0x4300;
inline constexpr KeyWord key_f10 = 0x4400;
inline constexpr KeyWord key_f11 = 0x8500;
inline constexpr KeyWord key_f12 = 0x8600;

// F-keys with Shift: the PC keyboard's own scan codes for them.
inline constexpr KeyWord key_shift_f1 = 0x5400;
inline constexpr KeyWord key_shift_f2 = 0x5500;
inline constexpr KeyWord key_shift_f5 = 0x5800;
inline constexpr KeyWord key_shift_f6 = 0x5900;
inline constexpr KeyWord key_shift_f10 = 0x5D00;
inline constexpr KeyWord key_shift_f3 = 0x5600;
inline constexpr KeyWord key_shift_f4 = 0x5700;
inline constexpr KeyWord key_shift_f7 = 0x5A00;
inline constexpr KeyWord key_shift_f8 = 0x5B00;
inline constexpr KeyWord key_shift_f9 = 0x5C00;
inline constexpr KeyWord key_shift_f11 = 0x8700;
inline constexpr KeyWord key_shift_f12 = 0x8800;

// The moving keys with Shift, which the PC keyboard doesn't tell from the plain ones:
// codes of our own, the plain key's scan code with its top bit set.
inline constexpr KeyWord key_shift_up = 0xC800;
inline constexpr KeyWord key_shift_down = 0xD000;
inline constexpr KeyWord key_shift_left = 0xCB00;
inline constexpr KeyWord key_shift_right = 0xCD00;
inline constexpr KeyWord key_shift_page_up = 0xC900;
inline constexpr KeyWord key_shift_page_down = 0xD100;
inline constexpr KeyWord key_shift_home = 0xC700;
inline constexpr KeyWord key_shift_end = 0xCF00;

// The keypad with NumLock on: the keypad's own scan codes with the character.
inline constexpr KeyWord key_keypad_0 = 0x5230;
inline constexpr KeyWord key_keypad_1 = 0x4F31;
inline constexpr KeyWord key_keypad_2 = 0x5032;
inline constexpr KeyWord key_keypad_3 = 0x5133;
inline constexpr KeyWord key_keypad_4 = 0x4B34;
inline constexpr KeyWord key_keypad_5 = 0x4C35;
inline constexpr KeyWord key_keypad_6 = 0x4D36;
inline constexpr KeyWord key_keypad_7 = 0x4737;
inline constexpr KeyWord key_keypad_8 = 0x4838;
inline constexpr KeyWord key_keypad_9 = 0x4939;
inline constexpr KeyWord key_keypad_star = 0x372A;
inline constexpr KeyWord key_keypad_plus = 0x4E2B;
inline constexpr KeyWord key_keypad_minus = 0x4A2D;
inline constexpr KeyWord key_keypad_dot = 0x532E;
inline constexpr KeyWord key_keypad_slash = 0xE02F;
// The keypad's 5 without NumLock, which has no character.
inline constexpr KeyWord key_keypad_center = 0x4C00;

// Alt with a key that has no letter: the key's scan code, or a code of its own (Tab).
inline constexpr KeyWord key_alt_esc = 0x0100;
inline constexpr KeyWord key_alt_backspace = 0x0E00;
inline constexpr KeyWord key_alt_enter = 0x1C00;
inline constexpr KeyWord key_alt_tab = 0xA500;

// Control codes that are not letters, with the scan codes of their keys.
inline constexpr KeyWord key_ctrl_2 = 0x0300;  // Ctrl+Space and Ctrl+2: character 0
inline constexpr KeyWord key_ctrl_6 = 0x071E;
inline constexpr KeyWord key_ctrl_minus = 0x0C1F;
inline constexpr KeyWord key_ctrl_right_bracket = 0x1B1D;
inline constexpr KeyWord key_ctrl_backslash = 0x2B1C;
inline constexpr KeyWord key_ctrl_z = 0x2C1A;

inline constexpr std::uint8_t key_scan(KeyWord key) { return static_cast<std::uint8_t>(key >> 8); }
inline constexpr std::uint8_t key_char(KeyWord key) { return static_cast<std::uint8_t>(key & 0xFF); }
// A character beyond ASCII typed on a UTF-8 terminal comes as its bytes: the first as
// the key word of a byte typed with Alt and the keypad (scan code 0), each one after it
// with this scan code, so that a field can take the character whole.
inline constexpr std::uint8_t utf8_follow_scan = 0xF8;
inline constexpr KeyWord utf8_follow_key(std::uint8_t b) { return static_cast<KeyWord>(utf8_follow_scan << 8 | b); }

// Words of no key: a paste (bracketed paste) and a mouse report, whose bytes and event
// wait beside the word in the keyboard (see read_input). Their scan codes are no key's.
inline constexpr KeyWord key_paste = 0xF900;
inline constexpr KeyWord key_mouse = 0xFA00;

// The character byte upper-cased the way the answers and digit filters compare it: a-z only.
inline constexpr std::uint8_t key_char_upper(KeyWord key) { return upper_case(key_char(key)); }
