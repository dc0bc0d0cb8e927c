/*
 * Builds a PC key word from a character byte, scan code high and character low, by finding the
 * character's place in rows of consecutive keys.
 */
#include "platform/keymap.h"

#include <cstring>
#include <initializer_list>

namespace platform {

namespace {

// Each row of the keyboard: the unshifted and shifted characters of consecutive keys,
// starting at the scan code given.
struct KeyRow {
    std::uint8_t first_scan;
    const char* plain;
    const char* shifted;
};

// Index plus first_scan is the scan code, so a row's two strings must stay aligned: 'e' and 'E',
// index 2, give 0x12.
constexpr KeyRow key_rows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

}  // namespace

std::uint8_t scan_code_of(std::uint8_t c)
{
    if (c == ' ')
        return 0x39;
    for (const KeyRow& row : key_rows) {
        for (const char* keys : {row.plain, row.shifted}) {
            const char* found = std::strchr(keys, c);
            // strchr also matches the terminating NUL; without the zero test, byte 0 would get
            // 0x0E.
            if (c != 0 && found)
                return static_cast<std::uint8_t>(row.first_scan + (found - keys));
        }
    }
    return 0;
}

KeyWord key_for_char(std::uint8_t c)
{
    switch (c) {
    case 0x08:
    case 0x7F: return key_backspace;
    case 0x09: return key_tab;
    case 0x0A:
    case 0x0D: return key_enter;
    case 0x1B: return key_esc;
    default: break;
    }
    // 0x01 maps through 'a' to 0x1E01.
    if (c >= 0x01 && c <= 0x1A)
        return static_cast<KeyWord>(scan_code_of(static_cast<std::uint8_t>('a' + c - 1)) << 8 | c);
    if (c >= 0x20 && c < 0x7F)
        return static_cast<KeyWord>(scan_code_of(c) << 8 | c);
    // Left here are 0x00, 0x1C to 0x1F and bytes from 0x80 on, with scan code 0.
    return c;
}

}  // namespace platform
