/*
 * Keeps a line's text and cursor in step while keys edit it. edit_or_type tries a key as an
 * editing key first, and only on not_an_edit passes its character through the field's filter and
 * on to type_chars. Both paths need pos within 0 to text.size() and leave it there, so code that
 * sets text itself must set pos to match.
 */
#include "console/line_editor.h"

#include <algorithm>

namespace {

LineEdit moved_to(LineEditor& line, std::size_t pos)
{
    if (pos == line.pos)
        return LineEdit::unchanged;
    line.pos = pos;
    return LineEdit::changed;
}

LineEdit erase_at(LineEditor& line, std::size_t pos)
{
    // Backspace passes the position before the cursor, Delete the cursor's own: in "abc" at pos 2,
    // Backspace leaves "ac" at pos 1.
    line.text.erase(pos, 1);
    line.pos = pos;
    return LineEdit::changed;
}

}  // namespace

LineEdit apply_edit_key(LineEditor& line, KeyWord key)
{
    const std::size_t length = line.text.size();
    switch (key) {
    case key_left: return moved_to(line, line.pos > 0 ? line.pos - 1 : 0);
    case key_right: return moved_to(line, line.pos < length ? line.pos + 1 : length);
    case key_home: return moved_to(line, 0);
    case key_end: return moved_to(line, length);
    case key_insert: line.overwrite = !line.overwrite; return LineEdit::changed;
    case key_backspace: return line.pos > 0 ? erase_at(line, line.pos - 1) : LineEdit::unchanged;
    case key_delete: return line.pos < length ? erase_at(line, line.pos) : LineEdit::unchanged;
    default: return LineEdit::not_an_edit;
    }
}

bool replaces_char(const LineEditor& line) { return line.overwrite && line.pos < line.text.size(); }

bool has_room(const LineEditor& line) { return replaces_char(line) || line.text.size() < line.capacity; }

bool type_char(LineEditor& line, char ch) { return type_chars(line, std::string_view(&ch, 1)); }

bool type_chars(LineEditor& line, std::string_view chars)
{
    if (replaces_char(line)) {
        // The end position counts here, not the text's size: at pos 4 of "abcde", three bytes
        // replace one and run on, giving 7.
        if (line.pos + chars.size() > line.capacity)
            return false;
        line.text.replace(line.pos, std::min(chars.size(), line.text.size() - line.pos), chars);
    } else if (line.text.size() + chars.size() <= line.capacity) {
        line.text.insert(line.pos, chars);
    } else {
        return false;
    }
    line.pos += chars.size();
    return true;
}

bool not_control_char(std::uint8_t c) { return c >= 0x20 && c != 0x7F; }

bool printable_ascii(std::uint8_t c) { return c >= 0x20 && c < 0x7F; }

bool edit_or_type(LineEditor& line, KeyWord key, CharFilter takes)
{
    if (apply_edit_key(line, key) != LineEdit::not_an_edit)
        return true;
    std::uint8_t c = key_char(key);
    if (!takes(c))
        return false;
    // Without room nothing is typed, yet the key still counts as handled.
    type_char(line, static_cast<char>(c));
    return true;
}
