#include "platform/key_names.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "console/hex.h"
#include "platform/keymap.h"

namespace platform {

namespace {

struct NamedKey {
    KeyWord key;
    std::string_view name;
};

// The keys without a character, and those whose character is not what they are known by.
constexpr NamedKey named_keys[] = {
    {key_esc, "Esc"},
    {key_enter, "Enter"},
    {key_backspace, "Backspace"},
    {key_tab, "Tab"},
    {key_shift_tab, "Shift+Tab"},
    {key_space, "Space"},
    {key_home, "Home"},
    {key_end, "End"},
    {key_up, "Up"},
    {key_down, "Down"},
    {key_left, "Left"},
    {key_right, "Right"},
    {key_page_up, "PgUp"},
    {key_page_down, "PgDn"},
    {key_shift_home, "Shift+Home"},
    {key_shift_end, "Shift+End"},
    {key_shift_up, "Shift+Up"},
    {key_shift_down, "Shift+Down"},
    {key_shift_left, "Shift+Left"},
    {key_shift_right, "Shift+Right"},
    {key_shift_page_up, "Shift+PgUp"},
    {key_shift_page_down, "Shift+PgDn"},
    {key_insert, "Insert"},
    {key_delete, "Delete"},
    {key_f1, "F1"},
    {key_f2, "F2"},
    {key_f3, "F3"},
    {key_f4, "F4"},
    {key_f5, "F5"},
    {key_f6, "F6"},
    {key_f7, "F7"},
    {key_f8, "F8"},
    {key_f9, "F9"},
    {key_f10, "F10"},
    {key_f11, "F11"},
    {key_f12, "F12"},
    {0x5400, "Shift+F1"},
    {0x5500, "Shift+F2"},
    {0x5600, "Shift+F3"},
    {0x5700, "Shift+F4"},
    {0x5800, "Shift+F5"},
    {0x5900, "Shift+F6"},
    {0x5A00, "Shift+F7"},
    {0x5B00, "Shift+F8"},
    {0x5C00, "Shift+F9"},
    {0x5D00, "Shift+F10"},
    {key_shift_f11, "Shift+F11"},
    {key_shift_f12, "Shift+F12"},
    {key_alt_shift_d, "Alt+Shift+D"},
    {key_alt_up, "Alt+Up"},
    {key_alt_down, "Alt+Down"},
    {key_alt_left, "Alt+Left"},
    {key_alt_right, "Alt+Right"},
    {key_keypad_0, "Keypad 0"},
    {key_keypad_1, "Keypad 1"},
    {key_keypad_2, "Keypad 2"},
    {key_keypad_3, "Keypad 3"},
    {key_keypad_4, "Keypad 4"},
    {key_keypad_5, "Keypad 5"},
    {key_keypad_6, "Keypad 6"},
    {key_keypad_7, "Keypad 7"},
    {key_keypad_8, "Keypad 8"},
    {key_keypad_9, "Keypad 9"},
    {key_keypad_star, "Keypad *"},
    {key_keypad_plus, "Keypad +"},
    {key_keypad_minus, "Keypad -"},
    {key_keypad_dot, "Keypad ."},
    {key_keypad_slash, "Keypad /"},
    {key_keypad_center, "Keypad Center"},
    {key_alt_esc, "Alt+Esc"},
    {key_alt_backspace, "Alt+Backspace"},
    {key_alt_enter, "Alt+Enter"},
    {key_alt_tab, "Alt+Tab"},
    {key_paste, "Paste"},
    {key_mouse, "Mouse"},
    {key_ctrl_2, "Ctrl+2"},
    {key_ctrl_6, "Ctrl+6"},
    {key_ctrl_minus, "Ctrl+-"},
    {key_ctrl_right_bracket, "Ctrl+]"},
    {key_ctrl_backslash, "Ctrl+\\"},
};

constexpr std::string_view ctrl_prefix = "Ctrl+";
constexpr std::string_view alt_prefix = "Alt+";

// The key word of Ctrl with a letter: the letter's scan code and its control code.
std::optional<KeyWord> ctrl_letter(char letter)
{
    if (letter < 'A' || letter > 'Z')
        return std::nullopt;
    auto code = static_cast<std::uint8_t>(letter - 'A' + 1);
    KeyWord key = key_for_char(code);
    if (key_char(key) != code)
        return std::nullopt;  // Ctrl+H, I, J, M: the terminal sends Backspace, Tab, Enter
    return key;
}

// The keys that Alt is named with: the letters (by their capitals) and the digit row.
constexpr std::string_view alt_names = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-=";

// The key word of Alt with a letter or a key of the digit row, as the PC gives it: the
// key's scan code and no character, the digit row with scan codes of its own (Alt+1
// 0x7800 ... Alt+= 0x8300).
std::optional<KeyWord> alt_key(char c)
{
    if (c == 0 || alt_names.find(c) == std::string_view::npos)
        return std::nullopt;
    bool letter = c >= 'A' && c <= 'Z';
    std::uint8_t scan = scan_code_of(static_cast<std::uint8_t>(letter ? c - 'A' + 'a' : c));
    if (!letter)
        scan = static_cast<std::uint8_t>(scan - 0x02 + 0x78);
    return static_cast<KeyWord>(scan << 8);
}

// The key word a character is typed with, for a printable character.
std::optional<KeyWord> typed_char(char c)
{
    auto code = static_cast<std::uint8_t>(c);
    if (code <= 0x20 || code >= 0x7F)
        return std::nullopt;
    return key_for_char(code);
}

std::optional<KeyWord> number(std::string_view name)
{
    if (name.size() != 6 || name.substr(0, 2) != "0x")
        return std::nullopt;
    std::uint16_t value = 0;
    auto [end, error] = std::from_chars(name.data() + 2, name.data() + name.size(), value, 16);
    if (error != std::errc{} || end != name.data() + name.size())
        return std::nullopt;
    return KeyWord{value};
}

// The name of Ctrl, Alt or a typed character that gives exactly this key word.
std::optional<std::string> composed_name(KeyWord key)
{
    for (char c = 'A'; c <= 'Z'; ++c)
        if (ctrl_letter(c) == key)
            return std::string(ctrl_prefix) + c;
    for (char c : alt_names)
        if (alt_key(c) == key)
            return std::string(alt_prefix) + c;
    std::uint8_t c = key_char(key);
    if (typed_char(static_cast<char>(c)) == key)
        return std::string(1, static_cast<char>(c));
    return std::nullopt;
}

}  // namespace

std::string key_name(KeyWord key)
{
    for (const NamedKey& named : named_keys)
        if (named.key == key)
            return std::string(named.name);
    if (std::optional<std::string> name = composed_name(key))
        return *name;
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(key));
    return text;
}

std::optional<KeyWord> parse_key_name(std::string_view name)
{
    for (const NamedKey& named : named_keys)
        if (named.name == name)
            return named.key;
    if (name.size() == ctrl_prefix.size() + 1 && name.substr(0, ctrl_prefix.size()) == ctrl_prefix)
        return ctrl_letter(name.back());
    if (name.size() == alt_prefix.size() + 1 && name.substr(0, alt_prefix.size()) == alt_prefix)
        return alt_key(name.back());
    if (name.size() == 1)
        return typed_char(name[0]);
    return number(name);
}

}  // namespace platform
