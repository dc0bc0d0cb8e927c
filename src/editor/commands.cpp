// To add a command: write its function (a plain void function; a wrapper here when it
// needs an argument or a condition) and add one row to command_table, in the order the
// side panel, --help and the help's pages of more keys list it. The loop and all three lists
// read the row; README.md's keys table and doc/qob.1 then need its key and twin (the
// docs test says which), and the loop test's pictures of the help's pages their lines.
#include "editor/commands.h"

#include "document/document.h"
#include "editor/browser.h"
#include "editor/byte_classes.h"
#include "editor/checksum_box.h"
#include "editor/compare.h"
#include "editor/copy.h"
#include "editor/edit.h"
#include "editor/fill.h"
#include "editor/help.h"
#include "editor/loop.h"
#include "editor/mark_keys.h"
#include "editor/paste.h"
#include "editor/save.h"
#include "editor/select.h"
#include "editor/shift.h"
#include "editor/startup.h"
#include "editor/transform.h"
#include "editor/undo.h"
#include "editor/value_write.h"
#include "entry/goto.h"
#include "platform/key_names.h"
#include "search/find_from_cursor.h"
#include "search/search.h"
#include "window/command_bar.h"
#include "window/cursor.h"
#include "window/edit_state.h"

namespace {

// The file's length never changes, so Insert and Delete say why nothing happens.
void show_in_place_note()
{
    show_bar_note(" qob edits in place and never changes a file's length: it can't insert or delete");
}

// The cursor on the match found, and a note when the search wrapped round or found nothing.
void find_next_match(SearchDirection direction)
{
    FindResult result = find_from_cursor(direction);
    if (result.outcome == FindOutcome::found || result.outcome == FindOutcome::wrapped)
        show_file_offset(result.offset);
    if (result.outcome == FindOutcome::wrapped)
        show_bar_note(direction == SearchDirection::forward ? " Search wrapped round to the start."
                                                            : " Search wrapped round to the end.");
    if (result.outcome == FindOutcome::not_found)
        show_bar_note(" Not found.");
}

void find_next() { find_next_match(SearchDirection::forward); }
void find_previous() { find_next_match(SearchDirection::backward); }

void toggle_editing()
{
    if (startup.read_only) {
        show_bar_note(" Opened read-only (-r): editing is off.");
        return;
    }
    editing.enabled = !editing.enabled;
    refresh_cursor();
    draw_command_bar();
}

// With no pattern given yet there is nothing to continue, so the field comes first.
void continue_search()
{
    if (search.search_pattern.length == 0)
        start_search();
    else
        run_search();
}

void save_if_changed()
{
    if (changes_pending())
        save_changes();
}

// 0x11 is the left arrow glyph of code page 437, as on the help's first page.
constexpr Command command_table[] = {
    // key, twin, side panel, --help, help's more keys, function
    {key_up, key_none, nullptr, "one line up", nullptr, move_up},
    {key_down, key_none, nullptr, "one line down", nullptr, move_down},
    {key_left, key_none, nullptr, "one byte back", nullptr, move_left},
    {key_right, key_none, nullptr, "one byte on", nullptr, move_right},
    {key_backspace, key_none, nullptr, "one byte back, as Left", "Moves Back A Byte, As \x11", move_left},
    {key_page_up, key_none, nullptr, "the previous page", nullptr, move_page_up},
    {key_page_down, key_none, nullptr, "the next page", nullptr, move_page_down},
    {key_home, key_none, nullptr, "the first page, then the first byte", nullptr, move_home},
    {key_end, key_none, nullptr, "the last page, then the last byte", nullptr, move_end},
    {key_alt_u, key_f4, "undo", "undo an edit", nullptr, unless_other_shows<undo_edit>},
    {key_alt_y, key_shift_f4, "redo", "redo what Alt+U took back", nullptr, unless_other_shows<redo_edit>},
    {key_alt_n, key_f3, "next match", "the last pattern's next match after the cursor", nullptr, find_next},
    {key_alt_p, key_shift_f3, "previous", "its nearest match before the cursor", nullptr, find_previous},
    {key_alt_c, key_f9, "calculator", "calculator and byte inspector", nullptr, open_calculator},
    {key_alt_b, key_shift_f9, "browser", "browse for a file", nullptr, show_browser},
    {key_esc, key_f10, "leave", "leave (asks first when changes are pending)", "Leaves, Asking First With Changes",
     nullptr},
    {key_alt_s, key_f2, "save", "save the changes", nullptr, save_if_changed},
    {key_alt_g, key_f5, "go to", "go to an offset", nullptr, goto_offset},
    {key_alt_m, key_f6, "pane", "edit the hex or the character pane", nullptr, toggle_edit_mode},
    {key_alt_f, key_f7, "search", "search bytes or text", nullptr, start_search},
    {key_alt_r, key_shift_f7, "search on", "continue the search", nullptr, continue_search},
    {key_alt_e, key_f8, "edit on/off", "editing on or off", nullptr, toggle_editing},
    {key_alt_a, key_shift_f8, "discard", "throw the changes away", nullptr, unless_other_shows<discard_changes>},
    {key_insert, key_none, nullptr, "a note: qob edits in place, it never inserts", "Notes That Nothing Is Inserted",
     show_in_place_note},
    {key_delete, key_none, nullptr, "a note: qob edits in place, it never deletes", "Notes That Nothing Is Deleted",
     show_in_place_note},
    {key_f1, key_none, nullptr, "help", "Shows This Help", show_help},
    {key_alt_k, key_shift_f5, "select", "start or end a selection (Shift with a move starts one too)",
     "Starts Or Ends A Selection", toggle_selection},
    {key_alt_w, key_shift_f6, "copy", "copy the selection: hex, C array, base64, or a new file",
     "Copies The Selection", copy_selection},
    {key_alt_v, key_shift_f10, "paste", "paste what Alt+W copied over the bytes from the cursor",
     "Pastes What Alt+W Copied", unless_other_shows<paste_clipboard>},
    {key_alt_l, key_shift_f1, "fill", "fill the selection with a pattern", "Fills The Selection", unless_other_shows<fill_selection>},
    {key_alt_d, key_f12, "next diff", "with -d: the next difference from OTHER after the cursor",
     "With -d: The Next Difference", next_difference},
    {key_alt_shift_d, key_shift_f12, "prev diff", "with -d: the nearest difference before the cursor",
     "With -d: The Previous Difference", previous_difference},
    {key_alt_o, key_shift_f11, "take OTHER", "with -d: OTHER's bytes over the selection or the difference",
     "With -d: Takes OTHER's Bytes", take_other_bytes},
    {key_tab, key_none, "FILE/OTHER", "with -d: OTHER's bytes in the panes, or FILE's again",
     "With -d: Shows OTHER Or FILE", toggle_other_view},
    // No F-key reaches every terminal for these: twin none.
    {key_alt_right, key_none, "shift +1", "with -d: shift OTHER by +1 (without -d: as Right)",
     "With -d: Shifts OTHER By +1", shift_right},
    {key_alt_left, key_none, "shift -1", "with -d: shift OTHER by -1 (without -d: as Left)",
     "With -d: Shifts OTHER By -1", shift_left},
    {key_alt_down, key_none, "shift +16", "with -d: shift OTHER by +16 (without -d: as Down)",
     "With -d: Shifts OTHER By +16", shift_down},
    {key_alt_up, key_none, "shift -16", "with -d: shift OTHER by -16 (without -d: as Up)",
     "With -d: Shifts OTHER By -16", shift_up},
    {key_alt_i, key_none, "type shift", "with -d: type OTHER's shift: 12, -12, 0x1C or -1Ch",
     "With -d: Asks For OTHER's Shift", ask_for_shift},
    {key_alt_equals, key_none, "best shift", "with -d: the shift near this one that matches the most bytes",
     "With -d: Finds The Best Shift", find_best_shift},
    {key_alt_2, key_none, "stacked", "with -d: FILE above OTHER, both at once, or one view again",
     "With -d: Stacks FILE Over OTHER", toggle_stacked_view},
    // Last, so that the compare's keys keep their rows on the side panel. No F-key is left
    // for them: Shift+F2 reaches qob from the Linux console as F12.
    {key_alt_h, key_none, "checksums", "CRC, sums, MD5 and SHA of the selection or the file",
     "Checksums Of The Selection Or File", show_checksums},
    {key_alt_x, key_none, "transform", "transform the selection: xor, add, not, rotate, swap, reverse",
     "Transforms The Selection", transform_selection},
    {key_alt_z, key_none, "classes", "colour the bytes by class (00, text, space, control, 80-FE, FF)",
     "Colours The Bytes By Class", toggle_byte_classes},
    {key_alt_t, key_none, "mark", "mark the cursor's byte or the selection with a name, or rename its mark",
     "Marks The Byte Or The Selection", mark_here},
    {key_alt_j, key_none, "marks", "the marks box: go to a mark of this file, or remove one", "Lists The Marks",
     show_marks},
};

}  // namespace

std::span<const Command> commands() { return command_table; }

const Command* find_command(KeyWord key)
{
    if (key == key_none)
        return nullptr;
    for (const Command& command : command_table)
        if (command.key == key || command.twin == key)
            return &command;
    return nullptr;
}

KeyWord command_word(KeyWord key)
{
    const Command* command = find_command(key);
    return command ? command->key : key;
}

std::string key_and_twin(const Command& command)
{
    std::string text = platform::key_name(command.key);
    if (command.twin != key_none)
        text += " (" + platform::key_name(command.twin) + ")";
    return text;
}
