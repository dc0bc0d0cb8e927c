/*
 * Shows a box of checksums and lets the user copy them. show_checksums puts the range into a Box,
 * draws it with labels alone and gives it to run_pass, which sets the values only when the pass
 * completes. choose_and_copy then handles the keys; a pass that stopped or failed closes the box
 * instead and leaves its reason on the bar. Drawing reads the same Box, so a redraw shows the
 * state reached so far.
 */
#include "editor/checksum_box.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <string>

#include "console/attr.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "document/document.h"
#include "editor/clipboard.h"
#include "platform/terminal.h"
#include "search/checksum_pass.h"
#include "search/progress.h"
#include "window/command_bar.h"
#include "window/cursor.h"
#include "window/geometry.h"
#include "window/selection.h"

namespace {

constexpr int box_left = 3, box_top = box_top_row, box_right = 78, box_bottom = box_bottom_row;
constexpr int label_column = 5, value_column = 14, first_value_row = 5;
// 78 - 14 = 64 cells, columns 14 to 77: exactly one full row of digits.
constexpr std::size_t value_width = box_right - value_column;  // to the frame's inner edge
// SHA-512's 128 digits take two rows of 64.
constexpr std::size_t row_digits = 64;
// The chosen value's line: white on green, a look no other part of the box has.
constexpr TextAttr attr_chosen = 0x2F;

using BoxImage = std::array<Cell, (box_right - box_left + 1) * (box_bottom - box_top + 1)>;

// values stays empty until the pass completes. draw_value allows for that, but copy_value reads it
// unchecked, so no copy may be made before then.
struct Box {
    FileOffset first = 0;
    FileOffset length = 0;
    bool selected = false;
    std::optional<std::array<ChecksumValue, checksum_kinds>> values;
    std::size_t chosen = 0;
};

std::string bytes_words(FileOffset count) { return std::to_string(count) + (count == 1 ? " byte" : " bytes"); }

// " Selection 00000100-000001FF, 256 bytes ", " File, 0 bytes " for an empty file.
std::string title_of(const Box& box)
{
    std::string what = box.selected ? " Selection" : " File";
    // An empty range has no last byte: with first 0, first + length - 1 would wrap round to
    // FFFFFFFFFFFFFFFF.
    if (box.length == 0)
        return what + ", 0 bytes ";
    char span[48];
    std::snprintf(span, sizeof span, " %08" PRIX64 "-%08" PRIX64 ", ", box.first, box.first + box.length - 1);
    return what + span + bytes_words(box.length) + " ";
}

// Rows follow the index one by one, so SHA-512 with its two rows has to stand last in
// checksum_infos: a value after it would land on its second row.
int row_of(std::size_t index) { return first_value_row + static_cast<int>(index); }

void draw_value(const Box& box, std::size_t index)
{
    const ChecksumInfo& info = checksum_infos[index];
    // Nothing is highlighted while there are no values to choose from.
    bool chosen = box.values && index == box.chosen;
    int row = row_of(index);
    int rows = info.kind == ChecksumKind::sha512 ? 2 : 1;
    set_attr(chosen ? attr_chosen : attr_bar);
    clear_rect(box_left + 1, row, box_right - 1, row + rows - 1);
    put_string_at(info.label, label_column, row);
    if (!box.values)
        return;
    std::string text = checksum_text(info.kind, (*box.values)[index]);
    if (info.variant)
        text += std::string("  ") + info.variant;
    set_attr(chosen ? attr_chosen : attr_changed);
    // For SHA-512, row 0 takes digits 0 to 63 and row 1 digits 64 to 127. Any other text is padded
    // only to its own length, at most 64 cells, so it stays inside the frame.
    for (int r = 0; r < rows; ++r)
        put_padded(text.substr(static_cast<std::size_t>(r) * row_digits, row_digits), value_column, row + r,
                   rows == 2 ? row_digits : std::min(text.size(), value_width));
}

void draw_box(const Box& box)
{
    set_attr(attr_bar);
    draw_double_frame(box_left, box_top, box_right, box_bottom);
    clear_rect(box_left + 1, box_top + 1, box_right - 1, box_bottom - 1);
    put_string_at(title_of(box).c_str(), label_column, box_top);
    put_string_at(" Up/Down: choose   Enter: copy   L: copy little-endian   Esc: close ", label_column, box_bottom);
    for (std::size_t i = 0; i < checksum_kinds; ++i)
        draw_value(box, i);
}

// The pass's bar: the search's, on the bar's rows, after its first half second.
class BoxProgress final : public ChecksumReport {
public:
    explicit BoxProgress(std::uint64_t total) : bar_(false, total) {}
    void progress(std::uint64_t done) override { bar_.show(done); }
    bool stop() override { return bar_.esc_typed(); }
    bool shown() const { return bar_.shown(); }

private:
    LegProgress bar_;
};

// Copies the chosen value, its bytes in the order asked for; the bar's words come back.
std::string copy_value(const Box& box, bool little_endian)
{
    const ChecksumInfo& info = checksum_infos[box.chosen];
    ChecksumValue bytes = (*box.values)[box.chosen];
    // A digest is a byte string, not an integer, so L copies it in the same order as Enter and the
    // note leaves out "little-endian".
    little_endian = little_endian && !info.digest;
    if (little_endian)
        std::reverse(bytes.begin(), bytes.end());
    platform::terminal_send_clipboard(checksum_text(info.kind, bytes));
    clipboard.held = true;
    clipboard.bytes = bytes;
    return std::string(" Copied ") + info.label + " (" + bytes_words(bytes.size()) +
           (little_endian ? ", little-endian" : "") + ") to the clipboard.";
}

// Up, Down, Enter and L until Esc; every other key does nothing.
void choose_and_copy(Box& box)
{
    bool note = false;
    for (;;) {
        KeyWord key = read_key();
        // The last copy's note goes before the new key is handled, so that a second copy's note
        // isn't wiped as soon as it is written.
        if (note) {
            draw_command_bar();
            note = false;
        }
        std::size_t was = box.chosen;
        if (key == key_esc)
            return;
        if (key == key_up && box.chosen > 0)
            --box.chosen;
        else if (key == key_down && box.chosen + 1 < checksum_kinds)
            ++box.chosen;
        else if (key == key_enter || key_char_upper(key) == 'L') {
            put_bar_line(copy_value(box, key != key_enter).c_str(), bar_upper_row());
            note = true;
        }
        // chosen has already moved, so the first call draws the old row plain and the second
        // highlights the new one.
        if (box.chosen != was) {
            draw_value(box, was);
            draw_value(box, box.chosen);
        }
    }
}

// Returns the reason no values can be shown, or nullopt once box.values is set.
std::optional<std::string> run_pass(Box& box)
{
    BoxProgress bar(box.length);
    ChecksumResult result = checksum_range(box.first, box.length, every_checksum(), bar);
    if (bar.shown())
        draw_command_bar();
    if (result.outcome == PassOutcome::stopped)
        return " Stopped: no checksums shown.";
    if (result.outcome == PassOutcome::failed) {
        char text[80];
        std::snprintf(text, sizeof text, " Reading failed at %08" PRIX64 ": no checksums shown.", result.failed_at);
        return text;
    }
    box.values = result.values;
    return std::nullopt;
}

}  // namespace

void show_checksums()
{
    Box box;
    if (std::optional<ByteRange> range = selection_range()) {
        box.first = range->first;
        box.length = range->length();
        box.selected = true;
    } else {
        box.length = bytes_end();
    }
    CursorPlace place = cursor_place();
    BoxImage saved;
    // Saves what lies under the box before drawing over it, so it may run only when the box isn't
    // on the screen. That is why the finished values are drawn with draw_box alone: saving again
    // would keep the box's own image.
    auto draw = [&saved, &box] {
        save_rect(box_left, box_top, box_right, box_bottom, saved.data());
        draw_box(box);
    };
    set_cursor_shape(cursor_hidden);
    draw();
    std::optional<std::string> refusal;
    {
        // The layer lasts for this block only, so it is gone before the saved cells are put back.
        ScreenLayer layer(draw);
        present_screen();
        refusal = run_pass(box);
        if (!refusal) {
            draw_box(box);
            choose_and_copy(box);
        }
    }
    restore_rect(box_left, box_top, box_right, box_bottom, saved.data());
    put_cursor_back(place);
    set_cursor_shape(cursor_block);
    draw_command_bar();
    // Comes after the bar is redrawn, so that the reason stays on it.
    if (refusal)
        show_bar_note(refusal->c_str());
}
