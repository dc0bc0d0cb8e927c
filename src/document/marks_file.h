// The marks file's model, apart from any file or screen: one line per mark, its fields
// PATH, OFFSET (hexadecimal), LENGTH (decimal, at least 1) and NAME separated by tabs,
// with "\\", "\t" and "\n" in PATH and NAME standing for a backslash, a tab and a line
// feed. Empty lines and lines that start with '#' are no marks. A change to the file is
// one mark put or removed in the lines as read, every other line kept as it was, bad
// ones included, so that a change made here never loses what another program wrote.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"

// The longest name, in bytes, that the file holds.
inline constexpr std::size_t mark_name_limit = 200;

struct Mark {
    std::string path;  // the real path of the file the mark is in
    FileOffset offset = 0;
    FileOffset length = 1;
    std::string name;
    [[nodiscard]] FileOffset last() const { return offset + length - 1; }
    [[nodiscard]] bool holds(FileOffset at) const { return at >= offset && at - offset < length; }
};

// A line as read, without its line feed, and the mark it holds; bad: a line that is
// neither a mark, nor empty, nor a comment.
struct MarksLine {
    std::string text;
    std::optional<Mark> mark;
    bool bad = false;
};

struct MarksText {
    std::vector<MarksLine> lines;
    [[nodiscard]] std::size_t bad_lines() const;
};

// The mark a line holds, or none for a line that is not of the marks' form.
[[nodiscard]] std::optional<Mark> parse_mark_line(std::string_view line);
// The line of a mark, without its line feed.
[[nodiscard]] std::string mark_line(const Mark& mark);
[[nodiscard]] MarksText parse_marks(std::string_view text);
// The file's text: every line with a line feed after it.
[[nodiscard]] std::string format_marks(const MarksText& marks);

// Puts the mark in: the line of the same file and range gets its name (a second line of
// that range goes), else the mark is a new last line.
void put_mark(MarksText& marks, const Mark& mark);
// Removes every line of the file and range.
void remove_mark(MarksText& marks, const std::string& path, FileOffset offset, FileOffset length);
// The marks of one file, one a range, sorted by first offset, then length.
[[nodiscard]] std::vector<Mark> marks_of(const MarksText& marks, const std::string& path);
// Of marks so sorted, the one that holds the offset and starts last, the shorter of two
// that start together; nullptr when none holds it.
[[nodiscard]] const Mark* mark_holding(const std::vector<Mark>& marks, FileOffset at);

// The folder of the marks file: the state folder's "qob" when XDG_STATE_HOME is an
// absolute path, else HOME's ".local/state/qob"; empty when there is neither.
[[nodiscard]] std::string marks_folder(const char* state_home, const char* home);

// The name as screen codes: each character that code page 437 has as its code, a control
// character, a byte that is no UTF-8 and a character the code page lacks as '?', so that
// nothing of a name reaches the terminal as a control sequence.
[[nodiscard]] std::string mark_name_cells(const std::string& name);
// The name typed in screen codes, as the file holds it: UTF-8.
[[nodiscard]] std::string utf8_from_cells(const std::string& cells);
