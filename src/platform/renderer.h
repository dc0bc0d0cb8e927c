// Turns the in-memory screen into the bytes that bring a terminal up to date. Pure: it
// compares the screen with a shadow of what the terminal shows and writes only what
// differs, with the cursor placed at the start of every changed run and colour codes
// only where the colours change. Autowrap is off on the terminal, so a glyph that some
// terminal draws two columns wide cannot shift the rest of a line.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/attr.h"
#include "console/screen.h"
#include "console/vga.h"
#include "platform/colour_match.h"

namespace platform {

struct RenderOptions {
    ColourMode colours = ColourMode::direct;
    bool utf8 = true;  // false: ASCII stand-ins for every glyph
    // The terminal's rows that show the screen: all of them, or one fewer on a terminal
    // one row short, which leaves out the screen's spare row (ConsoleState::spare_row).
    int rows = least_screen_rows;
};

// The fewest rows a terminal may have: one short of the smallest screen.
inline constexpr int least_rows = least_screen_rows - 1;

// A cell as the terminal shows it: its code and its colours resolved for the colour
// mode (an RGB value, a 256-colour index or an ANSI colour number).
struct ShownCell {
    std::uint8_t code = 0;
    std::uint32_t fg = 0;
    std::uint32_t bg = 0;
    bool byte = false;  // a byte of the file, shown with its own stand-ins (Cell::file_byte)
    bool operator==(const ShownCell&) const = default;
};

// A cell of the panel in colours of its own: a code page 437 code and a text attribute.
// Code 0 is a blank in the terminal's own colours.
struct PanelCell {
    std::uint8_t code = 0;
    TextAttr attr = 0;
    bool operator==(const PanelCell&) const = default;
};

inline constexpr std::uint32_t colour_unknown = 0xFFFFFFFFu;

// What the terminal shows now. Invalidating it (valid = false) makes the next frame
// clear the terminal and draw every cell and the cursor's shape.
struct Shadow {
    bool valid = false;
    std::vector<ShownCell> cells = std::vector<ShownCell>(screen_columns * least_screen_rows);
    std::uint32_t pen_fg = colour_unknown;
    std::uint32_t pen_bg = colour_unknown;
    int column = 0;  // where the terminal's cursor stands; 0: not known
    int row = 0;
    int cursor_visible = -1;  // 1 shown, 0 hidden, -1 not known
    int cursor_style = -1;    // the DECSCUSR shape last sent; -1: not known
    int rows = least_screen_rows;  // the rows of the terminal that cells holds, from the top
    std::vector<std::string> panel;  // the side panel's lines shown, as cut to the width
    std::vector<std::string> panel_looks;  // and their looks
    std::vector<PanelCell> strip;  // the last column's cells shown, a terminal row each
};

// Text beside the screen on a terminal wide enough for it: from column 82 on, one line
// of code page 437 codes a terminal row from the top, in the terminal's own colours, cut
// at its last column. No line: no panel, and what one showed is cleared.
inline constexpr int side_panel_column = 82;
inline constexpr int side_panel_least_width = 100;
// The panel's columns on a terminal this wide.
inline constexpr int side_panel_room(int width) { return width - side_panel_column + 1; }
// Beside the lines, a panel may have looks: for each line, a text attribute for each of
// its codes (0, or none given: the terminal's own colours); and a strip in the
// terminal's last column, a cell for each screen row from the top (none: no strip).
struct SidePanel {
    SidePanel() = default;
    SidePanel(std::vector<std::string> panel_lines, int columns) : lines(std::move(panel_lines)), width(columns) {}
    std::vector<std::string> lines;
    int width = 0;  // the terminal's columns
    std::vector<std::string> looks;
    std::vector<PanelCell> strip;
};

// The bytes of one frame, the side panel's changed lines included; the shadow is
// brought up to what they make the terminal show.
std::string render_frame(const ConsoleState& screen, const VgaState& colours, Shadow& shadow,
                         const RenderOptions& options, const SidePanel& panel = {});
// Whether a terminal of this size can show the screen (on 24 rows, without its spare row). While it can't, the notice below
// stands in for the screen and no key but Esc reaches the editor.
bool screen_fits(int width, int height);
// The notice shown while the terminal can't show the screen: the size wanted and the size
// it has, then the program's own words on how to go on or leave (lines ended by '\n',
// short enough for a narrow terminal). It invalidates the shadow, so the screen is drawn
// whole once the terminal is big enough.
std::string render_too_small(int width, int height, const std::string& advice, Shadow& shadow);

// The screen row shown on a terminal row, for a frame of the rows given; and back: the
// terminal row of a screen row, 0 when that row is left out.
int screen_row_of(int terminal_row, int rows, int screen_rows, int spare_row);
int terminal_row_of(int screen_row, int rows, int screen_rows, int spare_row);

// The bytes that set the terminal's title (OSC 2) to the text. Control bytes, and bytes
// that don't form UTF-8 (any byte beyond ASCII when utf8 is false), become '?', so that
// no part of a file name can end the sequence or reach the terminal as a command.
std::string title_sequence(const std::string& text, bool utf8);
// The bytes that put text on the terminal's clipboard: OSC 52 with the text in base64,
// ended by BEL, which xterm, tmux (set-clipboard on), kitty, foot and others take.
std::string clipboard_sequence(const std::string& text);

}  // namespace platform
