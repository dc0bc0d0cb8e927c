#include "entry/number_field.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string>

#include "console/attr.h"
#include "console/hex.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "window/offset_text.h"
#include "window/page.h"

namespace {

// Files below 4 GiB take 32-bit offsets, 8 hexadecimal or 10 decimal digits; larger
// files take 64-bit ones, up to 16 and 20 digits.
// Below 4 GiB a decimal value beyond the largest is taken as it; from 4 GiB on, where
// the largest is 2^64-1, a digit that would pass it is refused, as the Hex line refuses a
// 17th, so that both lines always show one number.
struct FieldLimits {
    int hex_digits;
    int dec_digits;
    std::uint64_t largest;
    bool refuses_past_largest;
};
constexpr FieldLimits small_file_limits{8, 10, std::numeric_limits<std::uint32_t>::max(), false};
constexpr FieldLimits large_file_limits{16, 20, std::numeric_limits<std::uint64_t>::max(), true};

enum NumberLine : int { hex_line = 0, dec_line = 1 };

// Everything lives for one call. Positions from a text's length on are kept at 0, so
// both texts are always terminated.
struct NumberField {
    FieldLimits limits = small_file_limits;
    char hex_text[16 + 1] = {};
    char dec_text[20 + 1] = {};
    NumberLine active_line = hex_line;
    bool overwrite = false;
    std::int16_t text_length = 0;
    std::int16_t text_pos = 0;
    std::uint64_t entry_value = 0;
};

char* active_text(NumberField& f) { return f.active_line == hex_line ? f.hex_text : f.dec_text; }
char* other_text(NumberField& f) { return f.active_line == hex_line ? f.dec_text : f.hex_text; }
int active_limit(const NumberField& f) { return f.active_line == hex_line ? f.limits.hex_digits : f.limits.dec_digits; }
int active_base(const NumberField& f) { return f.active_line == hex_line ? 16 : 10; }

void switch_line(NumberField& f)
{
    bool had_text = f.text_length > 0;
    f.active_line = f.active_line == hex_line ? dec_line : hex_line;
    // The line switched to already shows the same value, normalised.
    if (had_text)
        f.text_length = static_cast<std::int16_t>(std::strlen(active_text(f)));
    f.text_pos = f.text_length;
}

bool accepts_digit(const NumberField& f, std::uint8_t c)
{
    return f.active_line == hex_line ? is_hex_digit(c) : c >= '0' && c <= '9';
}

// Whether the active line, with digit typed at the cursor, still holds an offset the
// field takes.
bool fits_with(NumberField& f, char digit)
{
    if (!f.limits.refuses_past_largest)
        return true;
    std::string typed(active_text(f), static_cast<std::size_t>(f.text_length));
    auto at = static_cast<std::size_t>(f.text_pos);
    if (f.overwrite && at < typed.size())
        typed[at] = digit;
    else
        typed.insert(at, 1, digit);
    std::uint64_t value = 0;
    return std::from_chars(typed.data(), typed.data() + typed.size(), value, active_base(f)).ec == std::errc{};
}

// Returns true when the digit changed the text.
bool enter_digit(NumberField& f, char digit)
{
    char* text = active_text(f);
    if (!fits_with(f, digit))
        return false;
    if (f.overwrite && f.text_pos < f.text_length) {
        text[f.text_pos] = digit;
        ++f.text_pos;
        return true;
    }
    if (f.text_length >= active_limit(f))
        return false;
    text_insert_at(text, f.text_pos, digit, f.text_length);
    ++f.text_length;
    ++f.text_pos;
    return true;
}

// Applies one key word; returns true when the field must be redrawn.
bool apply_key(NumberField& f, KeyWord key)
{
    switch (key) {
    case key_up:
    case key_down: switch_line(f); return true;
    case key_left:
        if (f.text_pos == 0)
            return false;
        --f.text_pos;
        return true;
    case key_right:
        if (f.text_pos >= f.text_length)
            return false;
        ++f.text_pos;
        return true;
    case key_insert: f.overwrite = !f.overwrite; return true;
    case key_home: f.text_pos = 0; return true;
    case key_end: f.text_pos = f.text_length; return true;
    case key_backspace:
        if (f.text_pos == 0)
            return false;
        --f.text_pos;
        text_delete_at(active_text(f), f.text_pos, f.text_length);
        --f.text_length;
        return true;
    case key_delete:
        if (f.text_pos >= f.text_length)
            return false;
        text_delete_at(active_text(f), f.text_pos, f.text_length);
        --f.text_length;
        return true;
    default: break;
    }
    // Digits are told by the character byte alone, whatever key gave them.
    std::uint8_t c = key_char_upper(key);
    if (!accepts_digit(f, c))
        return false;
    return enter_digit(f, static_cast<char>(c));
}

// Reads the active line and writes its value into the other line in the other base,
// without leading zeros; an empty line empties the other.
void convert_active_line(NumberField& f)
{
    const char* text = active_text(f);
    std::errc error = std::from_chars(text, text + f.text_length, f.entry_value, active_base(f)).ec;
    // The decimal digits can go past the offsets' range: such a value is taken as the largest.
    if (error == std::errc::result_out_of_range || f.entry_value > f.limits.largest)
        f.entry_value = f.limits.largest;
    else if (error != std::errc{})
        f.entry_value = 0;  // an empty line

    char* other = other_text(f);
    int other_size = f.active_line == hex_line ? f.limits.dec_digits + 1 : f.limits.hex_digits + 1;
    std::memset(other, 0, static_cast<std::size_t>(other_size));
    if (f.text_length > 0)
        std::to_chars(other, other + other_size - 1, f.entry_value, f.active_line == hex_line ? 10 : 16);
    for (char& c : f.hex_text)
        c = static_cast<char>(upper_case(static_cast<std::uint8_t>(c)));
}

void draw_line(const char* label, const char* text, int row, int width, bool active)
{
    set_attr(active ? attr_selected : attr_bar);
    put_string_at(label, 1, row);
    int written = 0;
    for (; text[written] != 0; ++written)
        write_format("%c", text[written]);
    for (; written < width; ++written)
        write_text(" ");
}

void redraw(NumberField& f)
{
    set_cursor_shape(cursor_hidden);
    convert_active_line(f);
    draw_line(" Hex : ", f.hex_text, 23, f.limits.hex_digits + 1, f.active_line == hex_line);
    draw_line(" Dec : ", f.dec_text, 24, f.limits.dec_digits + 1, f.active_line == dec_line);
    go_to(8 + f.text_pos, f.active_line == hex_line ? 23 : 24);
    set_cursor_shape(f.overwrite ? cursor_underline : cursor_block);
}

void open_field(const NumberField& f)
{
    draw_line(" Hex : ", "", 23, f.limits.hex_digits + 1, true);
    draw_line(" Dec : ", "", 24, f.limits.dec_digits + 1, false);
    go_to(8, 23);
}

}  // namespace

FileOffset enter_number()
{
    NumberField f;
    if (document.file_length >= four_gib)
        f.limits = large_file_limits;
    open_field(f);
    KeyWord key = key_none;
    while (key != key_esc && key != key_enter) {
        // read_key waits for the terminal, so there is no need to spin on key_waiting.
        key = read_key();
        if (apply_key(f, key))
            redraw(f);
    }
    if (key == key_esc || f.text_length == 0)
        return page.page_base;
    return f.entry_value;
}
