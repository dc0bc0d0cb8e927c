#include "entry/number_field.h"

#include <charconv>
#include <limits>
#include <string>
#include <utility>

#include "console/attr.h"
#include "console/hex.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "console/text.h"
#include "window/geometry.h"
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

// Everything lives for one call. The line being typed on is the editor's text; the other
// line shows the same value in its own base.
struct NumberField {
    FieldLimits limits = small_file_limits;
    NumberLine active_line = hex_line;
    LineEditor line;
    std::string other_text;
    std::uint64_t entry_value = 0;
};

int active_limit(const NumberField& f) { return f.active_line == hex_line ? f.limits.hex_digits : f.limits.dec_digits; }
int active_base(const NumberField& f) { return f.active_line == hex_line ? 16 : 10; }
const std::string& hex_text(const NumberField& f) { return f.active_line == hex_line ? f.line.text : f.other_text; }
const std::string& dec_text(const NumberField& f) { return f.active_line == dec_line ? f.line.text : f.other_text; }

// The line switched to already shows the same value, normalised, and is typed on from its end.
void switch_line(NumberField& f)
{
    f.active_line = f.active_line == hex_line ? dec_line : hex_line;
    std::swap(f.line.text, f.other_text);
    f.line.capacity = static_cast<std::size_t>(active_limit(f));
    f.line.pos = f.line.text.size();
}

bool accepts_digit(const NumberField& f, std::uint8_t c)
{
    return f.active_line == hex_line ? is_hex_digit(c) : c >= '0' && c <= '9';
}

// Whether the active line, with digit typed at the cursor, still holds an offset the
// field takes.
bool fits_with(const NumberField& f, char digit)
{
    if (!f.limits.refuses_past_largest)
        return true;
    LineEditor typed = f.line;
    typed.capacity = typed.text.size() + 1;
    type_char(typed, digit);
    std::uint64_t value = 0;
    const std::string& text = typed.text;
    return std::from_chars(text.data(), text.data() + text.size(), value, active_base(f)).ec == std::errc{};
}

// Applies one key word; returns true when the field must be redrawn.
bool apply_key(NumberField& f, KeyWord key)
{
    if (key == key_up || key == key_down) {
        switch_line(f);
        return true;
    }
    LineEdit edit = apply_edit_key(f.line, key);
    // Home and End redraw even where the cursor stands already.
    if (key == key_home || key == key_end)
        return true;
    if (edit != LineEdit::not_an_edit)
        return edit == LineEdit::changed;
    // Digits are told by the character byte alone, whatever key gave them.
    std::uint8_t c = key_char_upper(key);
    return accepts_digit(f, c) && fits_with(f, static_cast<char>(c)) && type_char(f.line, static_cast<char>(c));
}

// Reads the active line and writes its value into the other line in the other base,
// without leading zeros; an empty line empties the other.
void convert_active_line(NumberField& f)
{
    const std::string& text = f.line.text;
    std::errc error = std::from_chars(text.data(), text.data() + text.size(), f.entry_value, active_base(f)).ec;
    // The decimal digits can go past the offsets' range: such a value is taken as the largest.
    if (error == std::errc::result_out_of_range || f.entry_value > f.limits.largest)
        f.entry_value = f.limits.largest;
    else if (error != std::errc{})
        f.entry_value = 0;  // an empty line
    f.other_text = text.empty() ? std::string() : in_base(f.entry_value, f.active_line == hex_line ? 10 : 16);
}

void draw_line(const char* label, const std::string& text, int row, int width, bool active)
{
    set_attr(active ? attr_selected : attr_bar);
    put_string_at(label, 1, row);
    put_padded(text, 8, row, static_cast<std::size_t>(width));
}

void redraw(NumberField& f)
{
    set_cursor_shape(cursor_hidden);
    convert_active_line(f);
    draw_line(" Hex : ", hex_text(f), bar_upper_row(), f.limits.hex_digits + 1, f.active_line == hex_line);
    draw_line(" Dec : ", dec_text(f), bar_lower_row(), f.limits.dec_digits + 1, f.active_line == dec_line);
    go_to(8 + static_cast<int>(f.line.pos), f.active_line == hex_line ? bar_upper_row() : bar_lower_row());
    set_cursor_shape(f.line.overwrite ? cursor_underline : cursor_block);
}

void open_field(const NumberField& f)
{
    draw_line(" Hex : ", "", bar_upper_row(), f.limits.hex_digits + 1, true);
    draw_line(" Dec : ", "", bar_lower_row(), f.limits.dec_digits + 1, false);
    go_to(8, bar_upper_row());
}

}  // namespace

std::optional<FileOffset> enter_number()
{
    NumberField f;
    if (document.file_length >= four_gib)
        f.limits = large_file_limits;
    f.line.capacity = static_cast<std::size_t>(f.limits.hex_digits);
    open_field(f);
    KeyWord key = key_none;
    while (key != key_esc && key != key_enter) {
        // read_field_key waits for the terminal, so there is no need to spin on key_waiting.
        key = read_field_key();
        if (apply_key(f, key))
            redraw(f);
    }
    if (key == key_esc || f.line.text.empty())
        return std::nullopt;
    return f.entry_value;
}
