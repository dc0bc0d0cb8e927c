/*
 * Runs a one-line prompt and turns what was typed into a signed 64-bit shift. Each pass of
 * enter_shift redraws the row and takes one key: the line editor is offered it first, and only
 * what it declines can be typed as a character. Enter hands the text to read_shift, which takes
 * off one sign and leaves the rest to read_number.
 */
#include "entry/shift_field.h"

#include <string>

#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "entry/expression.h"
#include "window/command_bar.h"
#include "window/geometry.h"

namespace {

constexpr char prompt[] = " Shift : ";
constexpr std::size_t line_length = 20;
constexpr std::string_view form_chars = "0123456789abcdefABCDEFxXhH+-";

// The magnitude of INT64_MIN, the largest a negative shift has.
constexpr std::uint64_t most_negative = std::uint64_t{1} << 63;

void draw_line(const LineEditor& line)
{
    std::string text = prompt + line.text;
    put_bar_line(text.c_str(), bar_upper_row());
    // The prompt is 9 characters once its terminating null is taken off, so position 0 puts the
    // cursor in column 10.
    go_to(static_cast<int>(sizeof prompt - 1 + line.pos) + 1, bar_upper_row());
}

}  // namespace

std::optional<std::int64_t> read_shift(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    NumberLiteral number = read_number(text);
    if (number.status != NumberStatus::value || (number.base != 10 && number.base != 16))
        return std::nullopt;
    // Negating in unsigned arithmetic keeps 2^63 legal: 0 - 2^63 is 2^63 again, whose bits are
    // INT64_MIN, while a signed negation would overflow.
    if (negative && number.value <= most_negative)
        return static_cast<std::int64_t>(std::uint64_t{0} - number.value);
    if (!negative && number.value < most_negative)
        return static_cast<std::int64_t>(number.value);
    return std::nullopt;
}

ShiftAnswer enter_shift()
{
    LineEditor line(line_length);
    for (;;) {
        draw_line(line);
        KeyWord key = read_key();
        if (key == key_esc)
            return {};
        if (key == key_enter) {
            if (line.text.empty())
                return {};
            std::optional<std::int64_t> shift = read_shift(line.text);
            return shift ? ShiftAnswer{ShiftEntry::given, *shift} : ShiftAnswer{ShiftEntry::refused, 0};
        }
        if (apply_edit_key(line, key) != LineEdit::not_an_edit)
            continue;
        char c = static_cast<char>(key_char(key));
        if (c != 0 && form_chars.find(c) != std::string_view::npos)
            type_char(line, c);
    }
}
