#include "platform/renderer.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "console/base64.h"
#include "platform/colour_match.h"
#include "platform/cp437.h"

namespace platform {

namespace {

int spare_row_of(const ConsoleState& screen) { return screen.spare_row != 0 ? screen.spare_row : screen.rows; }

// VGA colour numbers (blue in bit 0, red in bit 2) to ANSI ones (red in bit 0).
constexpr int ansi_of_vga[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void append_number(std::string& out, unsigned n)
{
    char digits[12];
    int length = std::snprintf(digits, sizeof digits, "%u", n);
    out.append(digits, static_cast<std::size_t>(length));
}

// One SGR colour parameter: 38/48;2;r;g;b, 38/48;5;n, or 30-37/90-97/40-47.
void append_colour(std::string& out, ColourMode mode, bool foreground, std::uint32_t colour)
{
    switch (mode) {
    case ColourMode::direct:
        out += foreground ? "38;2;" : "48;2;";
        append_number(out, (colour >> 16) & 0xFF);
        out += ';';
        append_number(out, (colour >> 8) & 0xFF);
        out += ';';
        append_number(out, colour & 0xFF);
        return;
    case ColourMode::indexed256:
        out += foreground ? "38;5;" : "48;5;";
        append_number(out, colour);
        return;
    case ColourMode::ansi16: {
        unsigned ansi = static_cast<unsigned>(ansi_of_vga[colour & 7]);
        if (!foreground)
            append_number(out, 40 + ansi);
        else
            append_number(out, (colour >= 8 ? 90 : 30) + ansi);
        return;
    }
    }
}

void set_pen(std::string& out, Shadow& shadow, ColourMode mode, std::uint32_t fg, std::uint32_t bg)
{
    bool fg_changes = shadow.pen_fg != fg;
    bool bg_changes = shadow.pen_bg != bg;
    if (!fg_changes && !bg_changes)
        return;
    out += "\x1b[";
    if (fg_changes)
        append_colour(out, mode, true, fg);
    if (fg_changes && bg_changes)
        out += ';';
    if (bg_changes)
        append_colour(out, mode, false, bg);
    out += 'm';
    shadow.pen_fg = fg;
    shadow.pen_bg = bg;
}

// Moves the terminal's cursor by the shortest absolute form: CHA on the same row, CUP
// otherwise. Relative moves are avoided because a glyph drawn wide would offset them.
void move_to(std::string& out, Shadow& shadow, int column, int row)
{
    if (shadow.row == row && shadow.column == column)
        return;
    out += "\x1b[";
    if (shadow.row == row && shadow.column != 0) {
        append_number(out, static_cast<unsigned>(column));
        out += 'G';
    } else {
        append_number(out, static_cast<unsigned>(row));
        if (column != 1) {
            out += ';';
            append_number(out, static_cast<unsigned>(column));
        }
        out += 'H';
    }
    shadow.column = column;
    shadow.row = row;
}

void append_glyph(std::string& out, const ShownCell& cell, bool utf8)
{
    if (utf8)
        append_utf8(out, cp437_glyph(cell.code));
    else
        out += cell.byte ? byte_stand_in(cell.code) : cp437_stand_in(cell.code);
}

// A run of changed cells of one row with the same colours.
struct Run {
    int row;
    int first;  // columns, 1-based, inclusive
    int last;
};

std::vector<Run> changed_runs(const std::vector<ShownCell>& wanted, const Shadow& shadow)
{
    std::vector<Run> runs;
    for (int row = 1; row <= shadow.rows; ++row) {
        const ShownCell* line = &wanted[static_cast<std::size_t>((row - 1) * screen_columns)];
        const ShownCell* shown = &shadow.cells[static_cast<std::size_t>((row - 1) * screen_columns)];
        for (int c = 0; c < screen_columns; ++c) {
            if (shadow.valid && line[c] == shown[c])
                continue;
            bool extends = !runs.empty() && runs.back().row == row && runs.back().last == c &&
                           line[c - 1].fg == line[c].fg && line[c - 1].bg == line[c].bg;
            if (extends)
                runs.back().last = c + 1;
            else
                runs.push_back({row, c + 1, c + 1});
        }
    }
    return runs;
}

void draw_run(std::string& out, Shadow& shadow, const RenderOptions& options,
              const std::vector<ShownCell>& wanted, const Run& run)
{
    std::size_t base = static_cast<std::size_t>((run.row - 1) * screen_columns);
    const ShownCell& head = wanted[base + static_cast<std::size_t>(run.first - 1)];
    move_to(out, shadow, run.first, run.row);
    set_pen(out, shadow, options.colours, head.fg, head.bg);
    for (int column = run.first; column <= run.last; ++column) {
        const ShownCell& cell = wanted[base + static_cast<std::size_t>(column - 1)];
        append_glyph(out, cell, options.utf8);
        shadow.cells[base + static_cast<std::size_t>(column - 1)] = cell;
    }
    // At the last column the cursor stays put (autowrap off): treat it as unknown.
    shadow.column = run.last < screen_columns ? run.last + 1 : 0;
}

// Draws the runs grouped by colours, so that a frame changes colours as seldom as it
// can: first those in the terminal's current colours, then the most common ones, so
// that the frame ends in its rarest colours (a highlight), which are most often the
// first to be drawn again by the next frame.
void draw_runs(std::string& out, Shadow& shadow, const RenderOptions& options,
               const std::vector<ShownCell>& wanted, const std::vector<Run>& runs)
{
    struct Group {
        std::uint32_t fg, bg;
        int cells;
        bool current;
    };
    auto colours_of = [&](const Run& run) -> const ShownCell& {
        return wanted[static_cast<std::size_t>((run.row - 1) * screen_columns + run.first - 1)];
    };
    std::vector<Group> groups;
    for (const Run& run : runs) {
        const ShownCell& c = colours_of(run);
        auto found = std::find_if(groups.begin(), groups.end(),
                                  [&](const Group& g) { return g.fg == c.fg && g.bg == c.bg; });
        if (found == groups.end()) {
            groups.push_back({c.fg, c.bg, 0, c.fg == shadow.pen_fg && c.bg == shadow.pen_bg});
            found = groups.end() - 1;
        }
        found->cells += run.last - run.first + 1;
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return a.current != b.current ? a.current : a.cells > b.cells;
    });
    for (const Group& g : groups)
        for (const Run& run : runs) {
            const ShownCell& c = colours_of(run);
            if (c.fg == g.fg && c.bg == g.bg)
                draw_run(out, shadow, options, wanted, run);
        }
}

void draw_cursor(std::string& out, Shadow& shadow, const ConsoleState& screen)
{
    int screen_row = screen.row < 1 ? 1 : screen.row > screen.rows ? screen.rows : screen.row;
    int row = terminal_row_of(screen_row, shadow.rows, screen.rows, spare_row_of(screen));
    // A cursor on the row left out has no place on the terminal: it is hidden there.
    if (screen.cursor_shape == cursor_hidden || row == 0) {
        if (shadow.cursor_visible != 0)
            out += "\x1b[?25l";
        shadow.cursor_visible = 0;
        return;
    }
    int column = screen.column < 1 ? 1 : screen.column > screen_columns ? screen_columns : screen.column;
    move_to(out, shadow, column, row);
    if (shadow.cursor_visible != 1)
        out += "\x1b[?25h";
    shadow.cursor_visible = 1;
    // DECSCUSR: 1 a blinking block, as a PC shows it; 3 a blinking underline.
    int style = screen.cursor_shape == cursor_block ? 1 : 3;
    if (shadow.cursor_style != style) {
        out += "\x1b[";
        append_number(out, static_cast<unsigned>(style));
        out += " q";
    }
    shadow.cursor_style = style;
}

// The panel's lines that differ from those shown, each drawn from column 82 to the end
// of its row, in the terminal's own colours but where its looks give others (ESC[K
// clears what a longer line left, and the strip's cell with it, which is drawn again).
void draw_panel(std::string& out, Shadow& shadow, const RenderOptions& options, const Palette& palette,
                const SidePanel& panel)
{
    if (panel.width < side_panel_column) {
        shadow.panel.clear();  // a terminal this narrow has no such columns to clear
        shadow.panel_looks.clear();
        return;
    }
    auto room = static_cast<std::size_t>(side_panel_room(panel.width));
    std::size_t rows = std::min(std::max(panel.lines.size(), shadow.panel.size()), static_cast<std::size_t>(options.rows));
    std::vector<std::string> shown(rows);
    std::vector<std::string> looks(rows);
    shadow.panel_looks.resize(std::max(shadow.panel_looks.size(), rows));
    for (std::size_t row = 0; row < rows; ++row) {
        if (row < panel.lines.size())
            shown[row] = panel.lines[row].substr(0, room);
        if (row < panel.looks.size())
            looks[row] = panel.looks[row].substr(0, shown[row].size());
        while (!looks[row].empty() && looks[row].back() == 0)
            looks[row].pop_back();
        bool unchanged = row < shadow.panel.size() ? shown[row] == shadow.panel[row] : shown[row].empty();
        if (unchanged && looks[row] == shadow.panel_looks[row])
            continue;
        move_to(out, shadow, side_panel_column, static_cast<int>(row + 1));
        out += "\x1b[0m";
        shadow.pen_fg = shadow.pen_bg = colour_unknown;
        bool own_colours = false;
        for (std::size_t i = 0; i < shown[row].size(); ++i) {
            TextAttr attr = i < looks[row].size() ? static_cast<TextAttr>(looks[row][i]) : 0;
            if (attr != 0) {
                set_pen(out, shadow, options.colours, palette.fg[attr & 0x0F], palette.bg[(attr >> 4) & 0x07]);
                own_colours = true;
            } else if (own_colours) {
                out += "\x1b[0m";
                shadow.pen_fg = shadow.pen_bg = colour_unknown;
                own_colours = false;
            }
            append_glyph(out, ShownCell{static_cast<std::uint8_t>(shown[row][i])}, options.utf8);
        }
        if (own_colours) {
            out += "\x1b[0m";
            shadow.pen_fg = shadow.pen_bg = colour_unknown;
        }
        // At the last column the cursor stays on it (autowrap off), where ESC[K would
        // clear the line's last glyph.
        if (shown[row].size() < room) {
            out += "\x1b[K";
            if (row < shadow.strip.size() && shadow.strip[row].code != 0)
                shadow.strip[row] = PanelCell{0xFF, 0xFF};  // cleared: not what it was
        }
        shadow.column = 0;
    }
    while (!shown.empty() && shown.back().empty() && looks.back().empty()) {
        shown.pop_back();
        looks.pop_back();
    }
    shadow.panel = std::move(shown);
    shadow.panel_looks = std::move(looks);
}

// The strip's cells that differ from those shown, in the terminal's last column.
void draw_strip(std::string& out, Shadow& shadow, const RenderOptions& options, const Palette& palette,
                const SidePanel& panel, const ConsoleState& screen)
{
    if (panel.width < side_panel_column) {
        shadow.strip.clear();
        return;
    }
    auto rows = static_cast<std::size_t>(options.rows);
    shadow.strip.resize(rows);
    for (std::size_t row = 0; row < rows; ++row) {
        int screen_row = screen_row_of(static_cast<int>(row + 1), options.rows, screen.rows, spare_row_of(screen));
        auto at = static_cast<std::size_t>(screen_row - 1);
        PanelCell wanted = at < panel.strip.size() ? panel.strip[at] : PanelCell{};
        if (wanted == shadow.strip[row])
            continue;
        move_to(out, shadow, panel.width, static_cast<int>(row + 1));
        if (wanted.code == 0) {
            out += "\x1b[0m ";
            shadow.pen_fg = shadow.pen_bg = colour_unknown;
        } else {
            set_pen(out, shadow, options.colours, palette.fg[wanted.attr & 0x0F], palette.bg[(wanted.attr >> 4) & 0x07]);
            append_glyph(out, ShownCell{wanted.code}, options.utf8);
        }
        shadow.strip[row] = wanted;
        shadow.column = 0;
    }
}

}  // namespace

std::string render_frame(const ConsoleState& screen, const VgaState& colours, Shadow& shadow,
                         const RenderOptions& options, const SidePanel& panel)
{
    std::string out;
    Palette palette = make_palette(colours, options.colours);
    // The cells as the terminal's rows show them, from the top.
    std::vector<ShownCell> wanted(static_cast<std::size_t>(screen_columns * options.rows));
    for (int row = 1; row <= options.rows; ++row) {
        int screen_row = screen_row_of(row, options.rows, screen.rows, spare_row_of(screen));
        const Cell* line = &screen.cells[static_cast<std::size_t>((screen_row - 1) * screen_columns)];
        ShownCell* shown = &wanted[static_cast<std::size_t>((row - 1) * screen_columns)];
        for (int c = 0; c < screen_columns; ++c) {
            TextAttr attr = line[c].attr;
            bool byte = !options.utf8 && line[c].file_byte;
            shown[c] = {line[c].code, palette.fg[attr & 0x0F], palette.bg[(attr >> 4) & 0x07], byte};
        }
    }
    if (shadow.rows != options.rows) {
        shadow.valid = false;
        shadow.rows = options.rows;
        shadow.cells.assign(wanted.size(), ShownCell{});
    }
    if (!shadow.valid) {
        // Clear in the terminal's default colours: the space beyond column 80 and the last row.
        out += "\x1b[0m\x1b[H\x1b[2J";
        shadow.pen_fg = shadow.pen_bg = colour_unknown;
        shadow.column = shadow.row = 1;
        shadow.cursor_visible = shadow.cursor_style = -1;
        shadow.panel.clear();
        shadow.panel_looks.clear();
        shadow.strip.clear();
    }
    draw_runs(out, shadow, options, wanted, changed_runs(wanted, shadow));
    draw_panel(out, shadow, options, palette, panel);
    draw_strip(out, shadow, options, palette, panel, screen);
    shadow.valid = true;
    draw_cursor(out, shadow, screen);
    return out;
}

bool screen_fits(int width, int height) { return width >= screen_columns && height >= least_rows; }

// A terminal one row short of the screen leaves out its spare row; a shorter one, which
// the screen follows as soon as keys are read again, shows the screen's top rows.
int screen_row_of(int terminal_row, int rows, int screen_rows, int spare_row)
{
    return rows == screen_rows - 1 && terminal_row >= spare_row ? terminal_row + 1 : terminal_row;
}

int terminal_row_of(int screen_row, int rows, int screen_rows, int spare_row)
{
    if (rows != screen_rows - 1)
        return screen_row <= rows ? screen_row : 0;
    if (screen_row < spare_row)
        return screen_row;
    return screen_row == spare_row ? 0 : screen_row - 1;
}

std::string title_sequence(const std::string& text, bool utf8)
{
    std::string out = "\x1b]2;";
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        std::size_t length = utf8 ? utf8_length_at(text, i) : (b < 0x80 ? 1 : 0);
        char32_t ch = 0;
        if (length > 1 && utf8_sequence_length(std::string_view(text).substr(i), ch) > 0 && is_bidi_control(ch)) {
            out += '?';  // one for the whole character: it is one in the name
            i += length;
            continue;
        }
        if (b < 0x20 || b == 0x7F || length == 0) {
            out += '?';
            ++i;
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
    // BEL ends it: every terminal that knows OSC 2 takes it.
    out += '\x07';
    return out;
}

std::string render_too_small(int width, int height, const std::string& advice, Shadow& shadow)
{
    // Short lines, so that even a narrow terminal shows the whole reason.
    char sizes[128];
    std::snprintf(sizes, sizeof sizes, "qob needs a terminal of at least %dx%d;\r\nthis one is %dx%d.", screen_columns,
                  least_rows, width, height);
    std::string out = "\x1b[0m\x1b[H\x1b[2J\x1b[?25l";
    out += sizes;
    if (!advice.empty())
        out += "\r\n\r\n";
    // Output processing is off: each line end takes the cursor back to column 1 itself.
    for (char ch : advice)
        out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    shadow = Shadow{};
    shadow.cursor_visible = 0;
    return out;
}

std::string clipboard_sequence(const std::string& text)
{
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return "\x1b]52;c;" + base64_encode(bytes) + "\x07";
}

}  // namespace platform
