// The scan codes of a US keyboard, so that a typed character gets the key word the PC
// keyboard service would give for it.
#pragma once
#include <cstdint>

#include "console/keys.h"

namespace platform {

// The key word of a byte typed on the keyboard: a printable character with its key's
// scan code, a control code with the scan code of its letter (Ctrl+A 0x1E01), Tab, CR
// and Esc as their keys, and codes from 0x80 on (characters beyond ASCII, already in
// code page 437) with scan code 0, as typed with Alt and the keypad digits.
KeyWord key_for_char(std::uint8_t c);
// The scan code of a letter or digit key, for Alt with that key (Alt+E 0x1200).
std::uint8_t scan_code_of(std::uint8_t c);

}  // namespace platform
