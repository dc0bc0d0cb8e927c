#include "search/pattern_field.h"
#include "window/geometry.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/hex.h"
#include "console/keyboard.h"
#include "console/keys.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "console/text.h"

PatternFieldState pattern_field;

namespace {

constexpr std::size_t field_capacity = max_pattern_length;
constexpr int first_column = 16;
constexpr int field_right = 76;  // last column that a new byte's slot shifts into

struct Field {
    LineEditor line{field_capacity};
    // Beside each byte of the line, the bits of it that are known (known_whole unless
    // typed with a `?`); every edit of the line keeps it beside.
    std::string known;
    bool masks_taken = true;
    bool text_line = false;  // false: the Byte line is active
};

std::uint8_t byte_at(const Field& f, std::size_t k) { return static_cast<std::uint8_t>(f.line.text[k]); }
std::uint8_t known_at(const Field& f, std::size_t k) { return static_cast<std::uint8_t>(f.known[k]); }

// A `?` stands for a digit or a byte that isn't known.
constexpr std::uint8_t unknown_mark = '?';

bool is_digit_typed(std::uint8_t c, bool masks_taken) { return is_hex_digit(c) || (masks_taken && c == unknown_mark); }

char digit_shown(std::uint8_t b, std::uint8_t known, int shift)
{
    return (known >> shift & 0xF) == 0xF ? hex_digit(b >> shift) : static_cast<char>(unknown_mark);
}

void write_field_byte(std::uint8_t b, std::uint8_t known)
{
    const char digits[3] = {digit_shown(b, known, 4), digit_shown(b, known, 0), 0};
    write_text(digits);
}

std::uint8_t text_cell(std::uint8_t b, std::uint8_t known) { return known == known_whole ? b : unknown_mark; }

// The byte typed on the Byte line at the cursor, in place of the one there in overwrite
// mode.
void put_byte(Field& f, std::uint8_t value, std::uint8_t known)
{
    std::size_t at = f.line.pos;
    bool retype = replaces_char(f.line);
    if (!type_char(f.line, static_cast<char>(value)))
        return;
    if (retype)
        f.known[at] = static_cast<char>(known);
    else
        f.known.insert(at, 1, static_cast<char>(known));
}

void erase_byte(Field& f, std::size_t k)
{
    f.line.text.erase(k, 1);
    f.known.erase(k, 1);
}

// An editing key of the line; a byte it removed goes from beside it too.
LineEdit edit_line(Field& f, KeyWord key)
{
    std::size_t before = f.line.text.size();
    LineEdit edit = apply_edit_key(f.line, key);
    if (f.line.text.size() < before)
        f.known.erase(f.line.pos, 1);  // the line's cursor stands where the byte was
    return edit;
}

// The keys the field handles itself; any other key types its character byte.
bool is_field_key(KeyWord key)
{
    switch (key) {
    case key_insert: case key_backspace: case key_delete: case key_esc: case key_enter:
    case key_up: case key_down: case key_left: case key_right: case key_home: case key_end:
        return true;
    default:
        return false;
    }
}

// A byte entry hands the key that ended it on to the field's handlers; key_none when
// it ended with the byte typed or removed.
KeyWord hand_on(Field& f, HexByteEnd end)
{
    switch (end) {
    case HexByteEnd::escape: return key_esc;
    case HexByteEnd::enter: return key_enter;
    case HexByteEnd::up_down: --f.line.pos; return key_up;
    case HexByteEnd::home: return key_home;
    case HexByteEnd::end: return key_end;
    case HexByteEnd::left: return key_left;
    case HexByteEnd::right: --f.line.pos; return key_right;
    case HexByteEnd::done: case HexByteEnd::removed: break;
    }
    return key_none;
}

// A digit on the Byte line opens a byte entry: on the byte under the cursor in overwrite
// mode, else on a new byte there while the field has room.
KeyWord type_hex(Field& f, std::uint8_t ch)
{
    ch = upper_case(ch);
    if (!is_digit_typed(ch, f.masks_taken) || !has_room(f.line))
        return key_none;
    LineEditor& line = f.line;
    bool retype = replaces_char(line);
    std::optional<FieldByte> old;
    if (retype)
        old = FieldByte{byte_at(f, line.pos), known_at(f, line.pos)};
    HexByteEnd end = enter_hex_byte(old, ch, attr_selected, f.masks_taken);
    if (end != HexByteEnd::removed) {
        put_byte(f, pattern_field.hex_byte_value, pattern_field.hex_byte_known);
    } else if (retype) {
        erase_byte(f, line.pos);
        if (line.pos > 0)
            --line.pos;
    }
    return hand_on(f, end);
}

// Backspace on the Byte line opens the byte before the cursor again at its second digit.
KeyWord reopen_previous(Field& f)
{
    go_to(cursor_column() - 3, cursor_row());
    std::size_t k = f.line.pos - 1;
    FieldByte old{byte_at(f, k), known_at(f, k)};
    HexByteEnd end = enter_hex_byte(old, static_cast<std::uint8_t>(digit_shown(old.value, old.known, 4)), attr_selected,
                                    f.masks_taken);
    if (end != HexByteEnd::removed) {
        f.line.text[k] = static_cast<char>(pattern_field.hex_byte_value);
        f.known[k] = static_cast<char>(pattern_field.hex_byte_known);
    } else {
        (void)edit_line(f, key_backspace);
    }
    return hand_on(f, end);
}

// Types the key's character on the active line, all the bytes of one typed as UTF-8 on
// the Text line; returns the key a byte entry handed on.
KeyWord type_key(Field& f, KeyWord key)
{
    std::array<std::uint8_t, 4> typed{};
    std::size_t count = read_character_bytes(key, typed.data());
    if (!f.text_line)
        return count == 1 ? type_hex(f, typed[0]) : key_none;
    // Characters typed on the Text line are bytes known whole, in place of masked ones too.
    std::size_t at = f.line.pos;
    std::size_t replaced = replaces_char(f.line) ? std::min(count, f.line.text.size() - at) : 0;
    if (type_chars(f.line, std::string_view(reinterpret_cast<const char*>(typed.data()), count)))
        f.known.replace(at, replaced, count, static_cast<char>(known_whole));
    return key_none;
}

// Returns true when the key changed the field.
bool handle_key(Field& f, KeyWord key)
{
    if (key == key_up || key == key_down) {
        f.text_line = !f.text_line;
        return true;
    }
    return edit_line(f, key) == LineEdit::changed;
}

void draw_byte_line(const Field& f, TextAttr a)
{
    set_attr(a);
    put_string_at(" Byte : ", 8, bar_upper_row());
    for (std::size_t k = 0; k < field_capacity; ++k) {
        go_to(first_column + 3 * static_cast<int>(k), bar_upper_row());
        if (k < f.line.text.size()) {
            write_field_byte(byte_at(f, k), known_at(f, k));
            write_text(" ");
        } else {
            write_text("   ");
        }
    }
    write_text(" ");
}

void draw_text_line(const Field& f, TextAttr a)
{
    set_attr(a);
    put_string_at(" Text : ", 8, bar_lower_row());
    for (std::size_t k = 0; k <= field_capacity; ++k) {
        go_to(first_column + static_cast<int>(k), bar_lower_row());
        if (k < f.line.text.size())
            put_cell(text_cell(byte_at(f, k), known_at(f, k)), a);
        else
            write_text(" ");
    }
}

void redraw(const Field& f)
{
    set_cursor_shape(cursor_hidden);
    draw_byte_line(f, f.text_line ? attr_bar : attr_selected);
    draw_text_line(f, f.text_line ? attr_selected : attr_bar);
    // The cursor byte stands out on the inactive line too.
    const int pos = static_cast<int>(f.line.pos);
    const bool on_a_byte = f.line.pos < f.line.text.size();
    if (!f.text_line) {
        if (on_a_byte) {
            go_to(first_column + pos, bar_lower_row());
            put_cell(text_cell(byte_at(f, f.line.pos), known_at(f, f.line.pos)), attr_selected);
        }
        go_to(first_column + 3 * pos, bar_upper_row());
    } else {
        if (on_a_byte) {
            go_to(first_column + 3 * pos, bar_upper_row());
            set_attr(attr_selected);
            write_field_byte(byte_at(f, f.line.pos), known_at(f, f.line.pos));
        }
        go_to(first_column + pos, bar_lower_row());
    }
    set_cursor_shape(f.line.overwrite ? cursor_underline : cursor_block);
}

// Makes room for a new byte at column x: the slots from x on move three columns right on
// the Byte line and the characters from t on one column right on the Text line.
void open_slot(int x, int t)
{
    std::array<Cell, field_right - first_column + 1> image{};
    save_rect(x, bar_upper_row(), field_right, bar_upper_row(), image.data());
    restore_rect(x + 3, bar_upper_row(), field_right, bar_upper_row(), image.data());
    save_rect(t, bar_lower_row(), field_right, bar_lower_row(), image.data());
    restore_rect(t + 1, bar_lower_row(), field_right, bar_lower_row(), image.data());
}

}  // namespace

HexByteEnd enter_hex_byte(std::optional<FieldByte> old, std::uint8_t digit, TextAttr attr, bool masks_taken)
{
    int x = cursor_column();
    int y = cursor_row();
    int t = (x - first_column) / 3 + first_column;
    set_attr(attr);
    std::uint8_t d = upper_case(digit);
    // The high digit as typed; the low one the old byte's, or 0 for a new byte.
    std::uint8_t high = d == unknown_mark ? 0 : static_cast<std::uint8_t>(hex_digit_value(d) << 4);
    std::uint8_t high_known = d == unknown_mark ? 0 : known_high;
    FieldByte byte{high, static_cast<std::uint8_t>(high_known | known_low)};
    if (old) {
        byte.value |= old->value & 0xF;
        byte.known = static_cast<std::uint8_t>(high_known | (old->known & known_low));
    } else {
        open_slot(x, t);
    }
    go_to(t, bar_lower_row());
    put_cell(text_cell(byte.value, byte.known), attr);
    go_to(x, y);
    write_field_byte(byte.value, byte.known);
    go_to(x + 1, y);
    for (;;) {
        KeyWord key = read_field_key();
        pattern_field.hex_byte_value = byte.value;
        pattern_field.hex_byte_known = byte.known;
        switch (key) {
        case key_backspace: case key_delete: return HexByteEnd::removed;
        case key_esc: return HexByteEnd::escape;
        case key_enter: return HexByteEnd::enter;
        case key_up: case key_down: return HexByteEnd::up_down;
        case key_home: return HexByteEnd::home;
        case key_end: return HexByteEnd::end;
        case key_left: return HexByteEnd::left;
        case key_right: return HexByteEnd::right;
        default: break;
        }
        std::uint8_t second = key_char_upper(key);
        if (is_digit_typed(second, masks_taken)) {
            bool low_known = second != unknown_mark;
            pattern_field.hex_byte_value = static_cast<std::uint8_t>(high | (low_known ? hex_digit_value(second) : 0));
            pattern_field.hex_byte_known = static_cast<std::uint8_t>(high_known | (low_known ? known_low : 0));
            return HexByteEnd::done;
        }
    }
}

std::string byte_line_text(const Pattern& pattern)
{
    std::string text;
    for (std::size_t j = 0; j < pattern.length; ++j) {
        if (j > 0)
            text += ' ';
        text += digit_shown(pattern.bytes[j], pattern.known[j], 4);
        text += digit_shown(pattern.bytes[j], pattern.known[j], 0);
    }
    return text;
}

std::optional<Pattern> enter_pattern(bool masks_taken)
{
    Field f;
    f.masks_taken = masks_taken;
    set_attr(attr_selected);
    put_string_at(" Byte : ", 8, bar_upper_row());
    go_to(first_column, bar_upper_row());
    put_blanks(field_right - first_column + 1);
    go_to(first_column, bar_upper_row());
    KeyWord key = key_none;
    while (key != key_esc && key != key_enter) {
        key = read_field_key();
        // Every typed key redraws, whether it changed anything or not.
        bool changed = true;
        if (!is_field_key(key))
            key = type_key(f, key);
        else if (key == key_backspace && !f.text_line && f.line.pos > 0)
            key = reopen_previous(f);
        else
            changed = false;
        if (handle_key(f, key) || changed)
            redraw(f);
    }
    if (key == key_esc || f.line.text.empty())
        return std::nullopt;
    Pattern pattern;
    pattern.length = f.line.text.size();
    for (std::size_t k = 0; k < pattern.length; ++k) {
        pattern.known[k] = known_at(f, k);
        pattern.bytes[k] = byte_at(f, k) & pattern.known[k];
    }
    return pattern;
}
