#include "search/pattern_field.h"

#include <algorithm>
#include <array>

#include "console/hex.h"
#include "console/keyboard.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/text.h"

PatternFieldState pattern_field;

namespace {

constexpr int field_capacity = 20;
constexpr int byte_row = 23;
constexpr int text_row = 24;
constexpr int first_column = 16;
constexpr int field_right = 76;  // last column that a new byte's slot shifts into

struct Field {
    std::array<std::uint8_t, field_capacity> bytes{};
    std::int16_t length = 0;
    std::int16_t pos = 0;
    bool text_line = false;  // false: the Byte line is active
    bool overwrite = false;
    bool redraw = false;
    KeyWord key = key_none;
};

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

void delete_byte(Field& f)
{
    text_delete_at(f.bytes.data(), f.pos, f.length);
    --f.length;
}

// A byte entry hands the key that ended it on to the field's handlers.
void hand_on(Field& f, int code)
{
    switch (code) {
    case hex_byte_escape: f.key = key_esc; break;
    case hex_byte_enter: f.key = key_enter; break;
    case hex_byte_up_down: --f.pos; f.key = key_up; break;
    case hex_byte_home: f.key = key_home; break;
    case hex_byte_end: f.key = key_end; break;
    case hex_byte_left: f.key = key_left; break;
    case hex_byte_right: --f.pos; f.key = key_right; break;
    default: break;
    }
}

// A character's bytes (several for one typed as UTF-8) go in whole or not at: in place of
// the bytes from the cursor on when overwriting, else inserted at the cursor.
void type_text(Field& f, const std::uint8_t* bytes, int count)
{
    if (f.overwrite && f.pos < f.length) {
        if (f.pos + count > field_capacity)
            return;
        std::copy(bytes, bytes + count, f.bytes.begin() + f.pos);
        f.pos = static_cast<std::int16_t>(f.pos + count);
        f.length = std::max(f.length, f.pos);
    } else if (f.length + count <= field_capacity) {
        for (int i = 0; i < count; ++i) {
            text_insert_at(f.bytes.data(), f.pos, bytes[i], f.length);
            ++f.length;
            ++f.pos;
        }
    }
}

void type_hex(Field& f, std::uint8_t ch)
{
    ch = upper_case(ch);
    if (!is_hex_digit(ch))
        return;
    int code = 0;
    if (f.overwrite && f.pos < f.length) {
        code = enter_hex_byte(f.bytes[f.pos], ch, attr_selected);
        if (code != hex_byte_removed) {
            f.bytes[f.pos++] = pattern_field.hex_byte_value;
        } else {
            delete_byte(f);
            if (f.pos > 0)
                --f.pos;
        }
    } else if (f.length < field_capacity) {
        code = enter_hex_byte(256, ch, attr_selected);
        if (code != hex_byte_removed) {
            text_insert_at(f.bytes.data(), f.pos, pattern_field.hex_byte_value, f.length);
            ++f.length;
            ++f.pos;
        }
    } else {
        return;
    }
    hand_on(f, code);
}

// Backspace on the Byte line opens the byte before the cursor again at its second digit.
void reopen_previous(Field& f)
{
    go_to(cursor_column() - 3, cursor_row());
    std::uint8_t old = f.bytes[f.pos - 1];
    int code = enter_hex_byte(old, static_cast<std::uint8_t>(hex_digit(old >> 4)), attr_selected);
    if (code != hex_byte_removed) {
        f.bytes[f.pos - 1] = pattern_field.hex_byte_value;
    } else {
        --f.pos;
        delete_byte(f);
    }
    hand_on(f, code);
}

void handle_keys(Field& f)
{
    if (f.key == key_backspace && f.pos > 0) {
        f.redraw = true;
        if (f.text_line) {
            --f.pos;
            delete_byte(f);
        } else {
            reopen_previous(f);
        }
    }
    if (f.key == key_home && f.pos > 0) {
        f.pos = 0;
        f.redraw = true;
    }
    if (f.key == key_end && f.pos < f.length) {
        f.pos = f.length;
        f.redraw = true;
    }
    if (f.key == key_up || f.key == key_down) {
        f.text_line = !f.text_line;
        f.redraw = true;
    }
    if (f.key == key_left && f.pos > 0) {
        --f.pos;
        f.redraw = true;
    }
    if (f.key == key_right && f.pos < f.length) {
        ++f.pos;
        f.redraw = true;
    }
    if (f.key == key_delete && f.pos < f.length) {
        delete_byte(f);
        f.redraw = true;
    }
    if (f.key == key_insert) {
        f.overwrite = !f.overwrite;
        f.redraw = true;
    }
}

void draw_byte_line(const Field& f, TextAttr a)
{
    set_attr(a);
    put_string_at(" Byte : ", 8, byte_row);
    for (int k = 0; k < field_capacity; ++k) {
        go_to(first_column + 3 * k, byte_row);
        if (k < f.length) {
            write_hex_byte(f.bytes[k]);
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
    put_string_at(" Text : ", 8, text_row);
    for (int k = 0; k <= field_capacity; ++k) {
        go_to(first_column + k, text_row);
        if (k < f.length)
            put_cell(f.bytes[k], a);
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
    if (!f.text_line) {
        if (f.pos < f.length) {
            go_to(first_column + f.pos, text_row);
            put_cell(f.bytes[f.pos], attr_selected);
        }
        go_to(first_column + 3 * f.pos, byte_row);
    } else {
        if (f.pos < f.length) {
            go_to(first_column + 3 * f.pos, byte_row);
            set_attr(attr_selected);
            write_hex_byte(f.bytes[f.pos]);
        }
        go_to(first_column + f.pos, text_row);
    }
    set_cursor_shape(f.overwrite ? cursor_underline : cursor_block);
}

// Makes room for a new byte at column x: the slots from x on move three columns right on
// the Byte line and the characters from t on one column right on the Text line.
void open_slot(int x, int t)
{
    std::array<std::uint8_t, (field_right - first_column + 1) * 2> image{};
    save_rect(x, byte_row, field_right, byte_row, image.data());
    restore_rect(x + 3, byte_row, field_right, byte_row, image.data());
    save_rect(t, text_row, field_right, text_row, image.data());
    restore_rect(t + 1, text_row, field_right, text_row, image.data());
}

}  // namespace

int enter_hex_byte(int old, std::uint8_t digit, TextAttr attr)
{
    int x = cursor_column();
    int y = cursor_row();
    int t = (x - first_column) / 3 + first_column;
    set_attr(attr);
    std::uint8_t d = upper_case(digit);
    char shown[3] = {static_cast<char>(d), '0', 0};
    int v = hex_digit_value(d) * 16;
    if (old < 256) {
        shown[1] = hex_digit(old);
        v += old & 0xF;
    } else {
        open_slot(x, t);
    }
    go_to(t, text_row);
    put_cell(static_cast<std::uint8_t>(v), attr);
    go_to(x, y);
    write_text(shown);
    go_to(x + 1, y);
    for (;;) {
        KeyWord key = read_key();
        pattern_field.hex_byte_value = static_cast<std::uint8_t>(v);
        switch (key) {
        case key_backspace: case key_delete: return hex_byte_removed;
        case key_esc: return hex_byte_escape;
        case key_enter: return hex_byte_enter;
        case key_up: case key_down: return hex_byte_up_down;
        case key_home: return hex_byte_home;
        case key_end: return hex_byte_end;
        case key_left: return hex_byte_left;
        case key_right: return hex_byte_right;
        default: break;
        }
        std::uint8_t second = key_char_upper(key);
        if (is_hex_digit(second)) {
            pattern_field.hex_byte_value = static_cast<std::uint8_t>(hex_digit_value(d) * 16 + hex_digit_value(second));
            return hex_byte_done;
        }
    }
}

std::int16_t enter_pattern(std::uint8_t* out)
{
    Field f;
    set_attr(attr_selected);
    put_string_at(" Byte : ", 8, byte_row);
    go_to(first_column, byte_row);
    put_blanks(field_right - first_column + 1);
    go_to(first_column, byte_row);
    for (;;) {
        f.redraw = false;
        f.key = read_key();
        if (!is_field_key(f.key)) {
            std::array<std::uint8_t, 4> typed{};
            std::size_t count = read_character_bytes(f.key, typed.data());
            if (f.text_line)
                type_text(f, typed.data(), static_cast<int>(count));
            else if (count == 1)
                type_hex(f, typed[0]);
            f.redraw = true;
        }
        handle_keys(f);
        if (f.redraw)
            redraw(f);
        if (f.key == key_esc || f.key == key_enter)
            break;
    }
    for (int k = 0; k < f.length; ++k)
        out[k] = f.bytes[k];
    return f.key == key_esc ? 0 : f.length;
}
