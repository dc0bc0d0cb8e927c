/*
 * Turns the kinds of the map's cells into what the screen shows: the strip's cells and the
 * legend's lines with their colours. One table, kind_looks, gives a kind its glyph, colour and
 * legend words, so the strip and the legend agree. The looks of panel lines are found by their
 * text and not by their position, which is why map_legend_lines and panel_line_looks both build a
 * legend line with legend_line.
 */
#include "window/file_map_view.h"

#include <array>
#include <utility>

#include "console/attr.h"
#include "window/byte_classes.h"
#include "window/geometry.h"

FileMapView file_map;

namespace {

constexpr TextAttr on_black(int colour) { return static_cast<TextAttr>(colour); }

struct KindLook {
    MapKind kind;
    std::uint8_t glyph;  // code page 437
    TextAttr attr;
    const char* legend;  // the legend's words after the glyph; nullptr: not in it
};

// In the legend's order.
constexpr std::array<KindLook, 7> kind_looks = {{
    {MapKind::zeros, 0xB0, on_black(0x07), "all 00"},       // ░ light grey
    {MapKind::ones, 0xDB, on_black(0x0F), "all FF"},        // █ white
    {MapKind::text, 0xB1, on_black(0x0A), "text"},          // ▒ light green
    {MapKind::random, 0xDB, on_black(0x0C), "random"},      // █ light red
    {MapKind::other, 0xB2, on_black(0x0B), "other"},        // ▓ light cyan
    {MapKind::unreadable, '!', 0x4F, "unreadable"},          // white on red
    {MapKind::pending, 0xFA, on_black(0x08), nullptr},      // · dark grey
}};

std::string legend_line(const KindLook& look) { return std::string(1, static_cast<char>(look.glyph)) + " " + look.legend; }

}  // namespace

platform::PanelCell map_cell_of(MapKind kind)
{
    for (const KindLook& look : kind_looks)
        if (look.kind == kind)
            return {look.glyph, look.attr};
    return {};
}

std::vector<platform::PanelCell> map_strip_cells(FileOffset cursor)
{
    // Element 0 is screen row 1; the rows that get no map cell keep a default cell.
    std::vector<platform::PanelCell> strip(static_cast<std::size_t>(screen_rows()));
    int used = file_map.layout.used_cells();
    int cursor_cell = file_map.layout.cell_of(cursor);
    // The layout can use fewer cells than the page has lines; the bound on page_lines keeps the
    // index inside the strip.
    for (int cell = 0; cell < page_lines() && cell < used; ++cell) {
        // A used cell that kinds doesn't reach yet shows as pending.
        MapKind kind = static_cast<std::size_t>(cell) < file_map.kinds.size() ? file_map.kinds[static_cast<std::size_t>(cell)]
                                                                               : MapKind::pending;
        platform::PanelCell shown = map_cell_of(kind);
        // Only the colours change, so the glyph still tells the kind under the cursor.
        if (cell == cursor_cell)
            shown.attr = attr_highlight;
        strip[static_cast<std::size_t>(first_pane_row - 1 + cell)] = shown;
    }
    return strip;
}

std::vector<std::string> map_legend_lines()
{
    std::vector<std::string> lines{file_map.layout.sampled ? "Map of the bytes on disk, sampled" : "Map of the bytes on disk"};
    for (const KindLook& look : kind_looks)
        if (look.legend)
            lines.push_back(legend_line(look));
    return lines;
}

std::vector<std::string> panel_line_looks(const std::vector<std::string>& lines)
{
    std::vector<std::pair<std::string, std::string>> known;
    for (const KindLook& look : kind_looks) {
        if (!look.legend)
            continue;
        // One attribute for each character of the line; only the glyph gets one, the blank and the
        // words keep 0.
        std::string looks(legend_line(look).size(), '\0');
        looks[0] = static_cast<char>(look.attr);
        known.emplace_back(legend_line(look), looks);
    }
    known.push_back(byte_class_legend());
    std::vector<std::string> looks(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty())
            continue;
        // A panel line matches when it is the beginning of a known text: "all 00" cut after "al"
        // leaves four characters with its glyph and blank, and takes the first four looks. The
        // first match in table order is used.
        for (const auto& [text, look] : known)
            if (text.compare(0, line.size(), line) == 0 && line.size() <= text.size()) {
                looks[i] = look.substr(0, line.size());
                break;
            }
    }
    return looks;
}
