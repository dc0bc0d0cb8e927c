#include "editor/side_panel.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cinttypes>
#include <cstdio>
#include <string_view>

#include "console/text.h"
#include "document/document.h"
#include "document/marks.h"
#include "editor/commands.h"
#include "editor/compare.h"
#include "editor/startup.h"
#include "entry/inspector.h"
#include "platform/key_names.h"
#include "search/pattern_field.h"
#include "search/search.h"
#include "window/byte_classes.h"
#include "window/compare_view.h"
#include "window/edit_state.h"
#include "window/file_map_view.h"
#include "window/page.h"
#include "window/selection.h"

namespace {

template <class... Values>
std::string format(const char* pattern, Values... values)
{
    // Longer text is cut to 95 characters, and a zero byte would end it early.
    char text[96];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// The cursor's offset and byte, and the numbers that start at it.
void add_cursor_lines(std::vector<std::string>& lines)
{
    FileOffset offset = cursor_file_offset();
    lines.push_back(format("Offset %" PRIX64 "h", offset));
    lines.push_back(format("       %" PRIu64, offset));
    std::array<std::uint8_t, 8> bytes{};
    std::size_t available = read_at_cursor(bytes.data(), bytes.size());
    if (available == 0) {
        // Five lines, as many as the branch with a byte adds, so that the lines below keep their
        // rows.
        lines.insert(lines.end(), {"Byte   --", "", "u16    --", "u32    --", "u64    --"});
        return;
    }
    std::uint8_t byte = bytes[0];
    // For the byte 41h this gives "41h 65 101": hexadecimal, decimal, octal.
    lines.push_back(format("Byte   %02Xh %u %03oo", byte, byte, byte));
    // Joined as strings instead of through format, so that a zero byte stays in the line as a
    // character.
    lines.push_back("       " + std::bitset<8>(byte).to_string() + "b " + std::string(1, static_cast<char>(byte)));
    auto readings = inspect_bytes(bytes.data(), available);
    // The indexes 2, 4 and 6 rely on the order in which inspect_bytes returns its readings.
    lines.push_back("u16    " + readings[2].little);
    lines.push_back("u32    " + readings[4].little);
    lines.push_back("u64    " + readings[6].little);
}

// "Alt+U F4 undo": the key, its twin when it has one, and the panel's words.
std::string panel_key_line(const Command& command)
{
    std::string line = platform::key_name(command.key) + " ";
    if (command.twin != key_none)
        line += platform::key_name(command.twin) + " ";
    return line + command.panel;
}

// Whether typing edits, and which pane it edits, in words: the command bar says it only
// by a colour, the highlight only by where it stands. While OTHER shows, nothing edits.
std::string edit_line()
{
    if (startup.read_only)
        return "Edit   -r";
    if (!editing.enabled || compare_view.showing_other)
        return "Edit   off";
    return editing.mode == hex_mode ? "Edit   hex" : "Edit   text";
}

std::string pattern_line()
{
    const Pattern& pattern = search.last_pattern;
    if (pattern.length == 0)
        return "Search --";
    if (pattern.masked())
        return "Search " + byte_line_text(pattern);
    std::string text(pattern.bytes.begin(), pattern.bytes.begin() + static_cast<std::ptrdiff_t>(pattern.length));
    return "Search " + text;
}

// The mark at the cursor, its name cut with '»' where the panel ends.
std::string mark_line(std::size_t room)
{
    const Mark* mark = mark_at(cursor_file_offset());
    if (!mark)
        return "Mark --";
    return cut_cells("Mark " + mark_name_cells(mark->name), room);
}

// The selection's first and last offset and its length, while there is one.
void add_selection_lines(std::vector<std::string>& lines)
{
    std::optional<ByteRange> range = selection_range();
    if (!range)
        return;
    lines.push_back("Selection");
    lines.push_back(format("First  %" PRIX64 "h", range->first));
    lines.push_back(format("Last   %" PRIX64 "h", range->last));
    lines.push_back(format("Length %" PRIu64, range->length()));
}

// Whether text is a number as the panel writes one: perhaps a sign (the shift's),
// hexadecimal or decimal digits, at least one of them decimal, and perhaps an h or o
// after them.
bool is_number(std::string_view text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    if (!text.empty() && (text.back() == 'h' || text.back() == 'o'))
        text.remove_suffix(1);
    auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    auto is_hex_digit = [&](char c) { return is_digit(c) || (c >= 'A' && c <= 'F'); };
    return !text.empty() && std::all_of(text.begin(), text.end(), is_hex_digit) &&
           std::any_of(text.begin(), text.end(), is_digit);
}

// The map's legend while the strip shows, and the byte classes' words while they colour
// the panes.
void add_map_lines(std::vector<std::string>& lines)
{
    if (file_map.made) {
        lines.push_back("");
        for (std::string& line : map_legend_lines())
            lines.push_back(std::move(line));
    }
    if (byte_classes.on) {
        if (!file_map.made)
            lines.push_back("");
        lines.push_back(byte_classes_title);
        lines.push_back(byte_class_legend().first);
    }
}

}  // namespace

std::string cut_panel_line(const std::string& line, std::size_t room)
{
    if (line.size() <= room)
        return line;
    std::string shown = line.substr(0, room);
    if (room == 0 || line[room - 1] == ' ' || line[room] == ' ')
        return shown;
    std::size_t start = line.rfind(' ', room - 1);
    start = start == std::string::npos ? 0 : start + 1;
    std::size_t end = std::min(line.find(' ', room), line.size());
    if (!is_number(std::string_view(line).substr(start, end - start)))
        return shown;
    // The number goes whole, and the blanks before it with it.
    shown.resize(start);
    while (!shown.empty() && shown.back() == ' ')
        shown.pop_back();
    return shown;
}

std::vector<std::string> side_panel_lines(int rows, int room)
{
    // Once the file is closed, on the way out, the panel has no byte to tell of: it goes
    // rather than show the cursor's byte as missing during the fade.
    if (!file_is_open())
        return {};
    std::vector<std::string> lines;
    add_cursor_lines(lines);
    lines.push_back(format("Changes %u/%u", change_count(), change_limit));
    lines.push_back(format("Runs   %u, %" PRIu64 " %s", run_count(), run_bytes(), run_bytes() == 1 ? "byte" : "bytes"));
    lines.push_back(edit_line());
    lines.push_back(pattern_line());
    lines.push_back(mark_line(static_cast<std::size_t>(room)));
    add_selection_lines(lines);
    for (std::string& line : other_panel_lines())
        lines.push_back(std::move(line));
    add_map_lines(lines);
    lines.push_back("");
    lines.push_back("Keys beyond the bar");
    for (const Command& command : commands())
        if (command.panel)
            lines.push_back(panel_key_line(command));
    if (lines.size() > static_cast<std::size_t>(rows))
        lines.resize(static_cast<std::size_t>(rows));
    for (std::string& line : lines)
        line = cut_panel_line(line, static_cast<std::size_t>(room));
    return lines;
}
