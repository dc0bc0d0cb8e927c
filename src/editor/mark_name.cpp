// Alt+T: the " Mark name: " field on the bar's upper row, and the mark it makes.
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "document/marks.h"
#include "editor/mark_keys.h"
#include "platform/cp437.h"
#include "window/command_bar.h"
#include "window/cursor.h"
#include "window/geometry.h"
#include "window/render.h"
#include "window/selection.h"

namespace {

constexpr const char* name_prompt = " Mark name: ";

// The screen code a typed character stands for, or none for one a name doesn't take: a
// control character, or one that code page 437 lacks.
std::optional<char> typed_cell(KeyWord key)
{
    std::array<std::uint8_t, 4> bytes{};
    std::size_t count = read_character_bytes(key, bytes.data());
    if (count == 1) {
        std::uint8_t c = bytes[0];
        if (c < 0x20 || c == 0x7F)
            return std::nullopt;
        return static_cast<char>(c);
    }
    char32_t ch = 0;
    std::string_view typed(reinterpret_cast<const char*>(bytes.data()), count);
    if (platform::utf8_sequence_length(typed, ch) != count)
        return std::nullopt;
    int code = platform::cp437_from_unicode(ch);
    if (code < 0)
        return std::nullopt;
    return static_cast<char>(code);
}

// Types the cell when the name, as the marks file holds it, stays within its limit.
void type_name_cell(LineEditor& line, char cell)
{
    LineEditor tried = line;
    if (type_char(tried, cell) && utf8_from_cells(tried.text).size() <= mark_name_limit)
        line = tried;
}

// The field, starting with the cells given: the editing keys of every field, Enter
// gives the cells typed (perhaps none), Esc none at all.
std::optional<std::string> ask_mark_name(const std::string& start)
{
    LineEditor line(mark_name_limit);
    line.text = start;
    line.pos = start.size();
    const std::size_t prompt_size = std::string(name_prompt).size();
    const std::size_t room = screen_columns - 1 - prompt_size;
    for (;;) {
        std::size_t from = line.pos > room ? line.pos - room : 0;
        put_bar_line((name_prompt + line.text.substr(from, room)).c_str(), bar_upper_row());
        go_to(static_cast<int>(prompt_size + line.pos - from) + 1, bar_upper_row());
        KeyWord key = read_field_key();
        if (key == key_esc)
            return std::nullopt;
        if (key == key_enter)
            return line.text;
        if (apply_edit_key(line, key) != LineEdit::not_an_edit)
            continue;
        if (std::optional<char> cell = typed_cell(key))
            type_name_cell(line, *cell);
    }
}

// The name an empty Enter gives: the first offset as the window's title writes it.
std::string offset_name(FileOffset offset)
{
    char text[24];
    std::snprintf(text, sizeof text, "%" PRIX64, offset);
    return text;
}

}  // namespace

namespace {

// What Alt+T names: the selection's range or the cursor's byte, or the mark that a byte
// inside it, or the same range selected, stands for (its name then starts the field).
struct MarkTarget {
    FileOffset first = 0;
    FileOffset length = 1;
    std::optional<std::string> old_name;
};

MarkTarget target_at_cursor()
{
    std::optional<ByteRange> range = selection_range();
    if (!range) {
        FileOffset cursor = cursor_file_offset();
        const Mark* mark = mark_at(cursor);
        return mark ? MarkTarget{mark->offset, mark->length, mark->name} : MarkTarget{cursor, 1, std::nullopt};
    }
    MarkTarget target{range->first, range->length(), std::nullopt};
    for (const Mark& mark : marks.list)
        if (mark.offset == target.first && mark.length == target.length)
            target.old_name = mark.name;
    return target;
}

}  // namespace

void mark_here()
{
    if (page.page_length == 0) {
        show_bar_note(" The file is empty: there is no byte to mark.");
        return;
    }
    MarkTarget target = target_at_cursor();
    std::string start = mark_name_cells(target.old_name.value_or(""));
    CursorPlace place = cursor_place();
    std::optional<std::string> typed = ask_mark_name(start);
    draw_command_bar();
    put_cursor_back(place);
    if (!typed)
        return;
    // A name left as it was keeps the bytes it has in the file, those shown as '?' too.
    std::string name = target.old_name && *typed == start ? *target.old_name : utf8_from_cells(*typed);
    if (name.empty())
        name = offset_name(target.first);
    MarksSaved saved = save_mark(target.first, target.length, name);
    if (!saved.ok) {
        show_bar_note((" Can't save the marks: " + saved.reason + ".").c_str());
        return;
    }
    render_page();
    forget_highlight();
    refresh_cursor();
}

void tell_marks_unreadable(int err)
{
    show_bar_note((std::string(" Can't read the marks: ") + std::strerror(err) + ".").c_str());
}

void tell_marks_read()
{
    MarksRead read = marks.last_read;
    if (read.err != 0) {
        tell_marks_unreadable(read.err);
    } else if (read.bad_lines > 0) {
        std::string count = std::to_string(read.bad_lines) + (read.bad_lines == 1 ? " bad line" : " bad lines");
        show_bar_note((" The marks file has " + count + "; qob skips them.").c_str());
    }
}
