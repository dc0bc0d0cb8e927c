/*
 * Turns the text of the marks file into lines and back, and answers questions about the marks in
 * them. parse_marks keeps each line's own text beside the mark parsed from it, put_mark and
 * remove_mark edit those lines, and format_marks joins the texts again, so untouched lines come
 * out as they went in. marks_of then draws one file's marks out, sorted and without doubles, which
 * is the order mark_holding relies on. The last functions choose the folder and carry names
 * between UTF-8 and screen codes.
 */
#include "document/marks_file.h"

#include <algorithm>
#include <charconv>

#include "platform/cp437.h"

namespace {

constexpr char field_separator = '\t';

// The backslash is escaped as well as the tab and the line feed: a name holding a real backslash
// followed by t would otherwise be read back as a tab.
std::string escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        default: out += c; break;
        }
    }
    return out;
}

// The field with its escapes undone, or none when a backslash stands before anything
// else or at the end.
std::optional<std::string> unescape(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        // Steps on to the character after the backslash. When the field ends here there is none,
        // and reading on would run past the view.
        if (++i == field.size())
            return std::nullopt;
        switch (field[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

std::optional<FileOffset> number(std::string_view digits, int base)
{
    bool all_digits = std::all_of(digits.begin(), digits.end(), [base](char c) {
        return (c >= '0' && c <= '9') || (base == 16 && ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')));
    });
    if (digits.empty() || !all_digits)
        return std::nullopt;
    FileOffset value = 0;
    auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // from_chars reports a number too large for FileOffset as an error, so such a field makes the
    // line bad and does not wrap to a small value.
    if (err != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

std::vector<std::string_view> split_fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (;;) {
        std::size_t tab = line.find(field_separator);
        // Without a tab left, the length is npos and substr gives the whole rest, so there is
        // always at least one field. Empty fields count: "a", two tabs and "b" give three.
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

bool is_no_mark(std::string_view line) { return line.empty() || line.front() == '#'; }

bool same_range(const Mark& mark, const std::string& path, FileOffset offset, FileOffset length)
{
    return mark.path == path && mark.offset == offset && mark.length == length;
}

}  // namespace

std::size_t MarksText::bad_lines() const
{
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const MarksLine& l) { return l.bad; }));
}

std::optional<Mark> parse_mark_line(std::string_view line)
{
    std::vector<std::string_view> fields = split_fields(line);
    // A tab inside a path or a name is written as an escape, so a well-formed line has exactly
    // three real tabs. One typed raw into a name makes five fields and a bad line.
    if (fields.size() != 4)
        return std::nullopt;
    std::optional<std::string> path = unescape(fields[0]);
    std::optional<FileOffset> offset = number(fields[1], 16);
    std::optional<FileOffset> length = number(fields[2], 10);
    std::optional<std::string> name = unescape(fields[3]);
    if (!path || path->empty() || !offset || !length || *length == 0 || !name || name->size() > mark_name_limit)
        return std::nullopt;
    // Compares the last byte's distance from the offset, which can't overflow as the sum could;
    // length is at least 1 by the check above. At the highest offset a length of 1 passes (0 > 0
    // is false) and a length of 2 is refused (1 > 0).
    if (*length - 1 > ~FileOffset{0} - *offset)
        return std::nullopt;  // the range would run past the last offset there is
    return Mark{std::move(*path), *offset, *length, std::move(*name)};
}

std::string mark_line(const Mark& mark)
{
    char offset[24];
    auto end = std::to_chars(offset, offset + sizeof offset, mark.offset, 16).ptr;
    std::string hex(offset, end);
    // to_chars writes hexadecimal digits in lower case, the file holds them in upper case;
    // number() reads both.
    std::transform(hex.begin(), hex.end(), hex.begin(), [](char c) { return c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c; });
    return escape(mark.path) + field_separator + hex + field_separator + std::to_string(mark.length) +
           field_separator + escape(mark.name);
}

MarksText parse_marks(std::string_view text)
{
    MarksText marks;
    while (!text.empty()) {
        // A last line without a line feed is taken like the others, so "a\nb" and "a\nb\n" both
        // give two lines, and format_marks ends both with a line feed.
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        MarksLine read{std::string(line), std::nullopt, false};
        if (!is_no_mark(line)) {
            read.mark = parse_mark_line(line);
            read.bad = !read.mark;
        }
        marks.lines.push_back(std::move(read));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return marks;
}

std::string format_marks(const MarksText& marks)
{
    std::string text;
    for (const MarksLine& line : marks.lines)
        text += line.text + '\n';
    return text;
}

void put_mark(MarksText& marks, const Mark& mark)
{
    MarksLine line{mark_line(mark), mark, false};
    auto& lines = marks.lines;
    // Comments, empty lines and bad lines hold no mark, so they never match and are neither
    // replaced nor erased.
    auto same = [&mark](const MarksLine& l) { return l.mark && same_range(*l.mark, mark.path, mark.offset, mark.length); };
    auto first = std::find_if(lines.begin(), lines.end(), same);
    if (first == lines.end()) {
        lines.push_back(std::move(line));
        return;
    }
    *first = std::move(line);
    // Starts after the line just replaced, which matches too and would otherwise be erased with
    // its doubles.
    lines.erase(std::remove_if(first + 1, lines.end(), same), lines.end());
}

void remove_mark(MarksText& marks, const std::string& path, FileOffset offset, FileOffset length)
{
    auto& lines = marks.lines;
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&](const MarksLine& l) { return l.mark && same_range(*l.mark, path, offset, length); }),
                lines.end());
}

std::vector<Mark> marks_of(const MarksText& marks, const std::string& path)
{
    std::vector<Mark> found;
    for (const MarksLine& line : marks.lines)
        if (line.mark && line.mark->path == path)
            found.push_back(*line.mark);
    // A range written twice by hand counts once, with its first line's name.
    std::stable_sort(found.begin(), found.end(), [](const Mark& a, const Mark& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.length < b.length;
    });
    // unique drops only neighbours, hence the sort before it; the sort is stable, so of equal
    // ranges the one from the earliest line stands first and is kept.
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Mark& a, const Mark& b) { return a.offset == b.offset && a.length == b.length; }),
                found.end());
    return found;
}

const Mark* mark_holding(const std::vector<Mark>& marks, FileOffset at)
{
    // With marks at 10 of length 5, at 10 of length 20 and at 12 of length 2, offset 13 takes the
    // first, passes over the second as it starts at the same place, and ends with the third.
    // Offset 16 is held by the second alone.
    const Mark* best = nullptr;
    for (const Mark& mark : marks) {
        if (mark.offset > at)
            break;
        // Sorted by offset, then length: a later one starts later, or as late and is longer.
        if (mark.holds(at) && (!best || mark.offset != best->offset))
            best = &mark;
    }
    return best;
}

std::string marks_folder(const char* state_home, const char* home)
{
    // getenv gives null for a variable that is not set, so the pointer is tested before its first
    // character. A relative path falls through to HOME.
    if (state_home && state_home[0] == '/')
        return std::string(state_home) + "/qob";
    if (home && home[0] != '\0')
        return std::string(home) + "/.local/state/qob";
    return {};
}

std::string mark_name_cells(const std::string& name)
{
    std::string cells;
    for (std::size_t i = 0; i < name.size();) {
        auto byte = static_cast<unsigned char>(name[i]);
        std::size_t length = platform::utf8_length_at(name, i);
        if (length == 0) {
            // A C1 control code is one character, a stray byte one byte: each one '?'.
            char32_t ch = 0;
            cells += '?';
            // At least one byte is passed over, even when no sequence can be read here, or the
            // loop would never end.
            i += std::max<std::size_t>(1, platform::utf8_sequence_length(std::string_view(name).substr(i), ch));
            continue;
        }
        if (length == 1) {
            cells += byte < 0x20 || byte == 0x7F ? '?' : static_cast<char>(byte);
        } else {
            char32_t ch = 0;
            (void)platform::utf8_sequence_length(std::string_view(name).substr(i), ch);
            // Several bytes become one cell: "é" is two bytes in UTF-8 and the single code 82 in
            // code page 437.
            int code = platform::cp437_from_unicode(ch);
            cells += code < 0 ? '?' : static_cast<char>(code);
        }
        i += length;
    }
    return cells;
}

std::string utf8_from_cells(const std::string& cells)
{
    std::string text;
    for (char c : cells) {
        auto code = static_cast<unsigned char>(c);
        // Codes below 80 are the same byte in UTF-8; those above grow to two or more. The text can
        // thus be longer than the cells, and it is the text's bytes that parse_mark_line holds
        // against mark_name_limit.
        if (code < 0x80)
            text += c;
        else
            platform::append_utf8(text, platform::cp437_glyph(code));
    }
    return text;
}
