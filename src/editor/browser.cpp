#include "editor/browser.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/attr.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "document/document.h"
#include "editor/browser_list.h"
#include "editor/loop.h"
#include "editor/save.h"
#include "editor/startup.h"
#include "platform/cp437.h"
#include "platform/directory.h"
#include "platform/file.h"
#include "window/command_bar.h"
#include "window/edit_state.h"
#include "window/cursor.h"
#include "window/geometry.h"

namespace {

constexpr int box_left = 3, box_top = box_top_row, box_right = 78, box_bottom = box_bottom_row;
constexpr int first_row = box_top + 1;
constexpr std::size_t list_rows = box_bottom - box_top - 1;  // 18
constexpr int name_column = 5;
constexpr std::size_t name_width = 50;
constexpr int size_right_column = 76;
// " File Browser: " and the folder's name and a blank end at column 76, inside the frame.
constexpr std::size_t title_width = 56;

using BoxImage = std::array<Cell, (box_right - box_left + 1) * (box_bottom - box_top + 1)>;

struct Browser {
    std::string folder;  // absolute, no trailing '/' but for the root itself
    BrowserList list;
    bool message_shown = false;
};

// Works on the text alone: /usr/lib gives /usr, while /usr and / both give /, so going up stops at
// the root.
std::string parent_of(const std::string& folder)
{
    std::size_t slash = folder.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

// For the root this is empty; without a slash, npos + 1 wraps to 0 and the whole text comes back.
std::string last_name_of(const std::string& folder) { return folder.substr(folder.find_last_of('/') + 1); }

std::string path_in(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// A message on the bar's upper row until the next key; the name is cut so that the reason still fits.
void say(Browser& browser, const char* format, const std::string& name, const char* reason = "")
{
    int fixed = std::snprintf(nullptr, 0, format, "", reason);
    auto room = static_cast<std::size_t>(std::max(screen_columns - fixed, 8));
    char text[512];
    std::snprintf(text, sizeof text, format, name_cells(name, room).c_str(), reason);
    std::string line(text);
    line.resize(screen_columns, ' ');
    put_cells_at(line, 1, bar_upper_row(), attr_bar);
    browser.message_shown = true;
}

// Reads folder into the list; the list stays as it was when the folder can't be read.
bool load_folder(Browser& browser, const std::string& folder)
{
    platform::Result<std::vector<platform::DirEntry>> listed = platform::list_directory(folder);
    if (!listed.ok()) {
        say(browser, " Can't read the folder %s: %s.", last_name_of(folder).empty() ? "/" : last_name_of(folder),
            std::strerror(listed.err));
        return false;
    }
    arrange_entries(listed.value);
    browser.folder = folder;
    browser.list = BrowserList{std::move(listed.value)};
    return true;
}

void draw_title(const Browser& browser)
{
    std::string title = keep_last_cells(platform::cp437_from_utf8(browser.folder), title_width);
    set_attr(attr_bar);
    draw_double_frame(box_left, box_top, box_right, box_bottom);
    put_cells_at(" File Browser: " + title + " ", name_column, box_top, attr_bar);
    put_string_at(" Enter: open   Backspace: up   A letter: jump to it   Esc: close ", name_column, box_bottom);
}

void draw_entry_row(const platform::DirEntry& entry, int row, bool selected)
{
    TextAttr attr = selected ? attr_selected : entry.kind == platform::EntryKind::directory ? attr_changed : attr_bar;
    set_attr(attr);
    clear_rect(box_left + 1, row, box_right - 1, row);
    put_cells_at(name_cells(entry.name, name_width), name_column, row, attr);
    std::string size = size_text(entry);
    // Right-aligned: a size of four digits starts at column 73 and ends at 76.
    put_string_at(size.c_str(), size_right_column + 1 - static_cast<int>(size.size()), row);
}

void draw_list(const Browser& browser)
{
    set_cursor_shape(cursor_hidden);
    draw_title(browser);
    const BrowserList& list = browser.list;
    // Rows past the last entry are blanked too, or a shorter folder would leave rows of the former
    // one standing.
    for (std::size_t i = 0; i < list_rows; ++i) {
        int row = first_row + static_cast<int>(i);
        std::size_t at = list.top + i;
        if (at < list.entries.size()) {
            draw_entry_row(list.entries[at], row, at == list.selected);
        } else {
            set_attr(attr_bar);
            clear_rect(box_left + 1, row, box_right - 1, row);
        }
    }
}

void go_up(Browser& browser)
{
    // Taken before load_folder replaces the folder: from /usr/lib, the list of /usr comes up with
    // lib selected. At the root the name is empty, matches no entry, and the first one stays
    // selected.
    std::string came_from = last_name_of(browser.folder);
    if (load_folder(browser, parent_of(browser.folder)))
        select_name(browser.list, came_from, list_rows);
}

const char* refusal_for(platform::EntryKind kind)
{
    switch (kind) {
    case platform::EntryKind::fifo: return " Can't open %s: it is a FIFO (named pipe); qob opens files and disks only.";
    case platform::EntryKind::socket: return " Can't open %s: it is a socket; qob opens files and disks only.";
    case platform::EntryKind::char_device: return " Can't open %s: it is a character device; qob opens files and disks only.";
    default: return nullptr;
    }
}

// Opens the file in place of the open one; false, with the old one still open, when it
// can't be opened or the user stays at the question about pending changes.
bool open_file_from(Browser& browser, const std::string& name)
{
    std::string path = path_in(browser.folder, name);
    OpenedFile file = open_file_handle(path.c_str());
    if (file.err != 0) {
        // Another program may have put a FIFO or a device at the name since it was
        // listed: the name gets the refusal it gets when listed as one.
        const char* refusal = refusal_for(platform::kind_of_path(path));
        if (refusal)
            say(browser, refusal, name);
        else
            say(browser, " Can't open %s: %s.", name, std::strerror(file.err));
        return false;
    }
    // Y saves first, N drops the changes; Esc, or a save that failed, stays here.
    if (changes_pending() && save_changes(true) != SaveOutcome::done) {
        platform::close_fd(file.fd);
        return false;
    }
    start_with_file(path, file.fd, file.length);
    return true;
}

// Enter on the selected entry; true when a file was opened.
bool open_selected(Browser& browser)
{
    // A copy, because load_folder replaces the list that holds the entry. The index is valid even
    // for an empty folder, as arrange_entries puts in the ".." entry.
    const platform::DirEntry entry = browser.list.entries[browser.list.selected];
    if (entry.name == "..") {
        go_up(browser);
        return false;
    }
    switch (entry.kind) {
    case platform::EntryKind::directory: load_folder(browser, path_in(browser.folder, entry.name)); return false;
    case platform::EntryKind::regular:
    case platform::EntryKind::block_device: return open_file_from(browser, entry.name);
    case platform::EntryKind::unknown:
        if (entry.err != 0)
            say(browser, " Can't open %s: %s.", entry.name, std::strerror(entry.err));
        else
            say(browser, " Can't open %s: it is not a regular file.", entry.name);
        return false;
    // A FIFO, a socket or a character device ends up here, with its text from refusal_for. A new
    // kind needs a case above or a text there, as say can't take a null format.
    default: say(browser, refusal_for(entry.kind), entry.name); return false;
    }
}

// Handles one key; true when the browser is done (Esc, or a file opened).
bool handle_key(Browser& browser, KeyWord key, bool& opened)
{
    BrowserList& list = browser.list;
    auto page_rows = static_cast<long>(list_rows);
    switch (key) {
    case key_esc: return true;
    case key_up: move_selection(list, -1, list_rows); break;
    case key_down: move_selection(list, 1, list_rows); break;
    case key_page_up: move_selection(list, -page_rows, list_rows); break;
    case key_page_down: move_selection(list, page_rows, list_rows); break;
    case key_home: move_selection(list, -static_cast<long>(list.entries.size()), list_rows); break;
    case key_end: move_selection(list, static_cast<long>(list.entries.size()), list_rows); break;
    case key_backspace: go_up(browser); break;
    case key_enter: opened = open_selected(browser); return opened;
    default: {
        std::uint8_t c = key_char(key);
        // Printable ASCII without the blank; a key with no character gives 0 and is ignored.
        if (c > 0x20 && c < 0x7F) {
            list.selected = next_starting_with(list, static_cast<char>(c));
            // A move of 0 keeps the selection and only scrolls it into view.
            move_selection(list, 0, list_rows);
        }
        break;
    }
    }
    return false;
}

// Unlike the browser's own folder, this path may be relative: a.bin gives ".", dir/a.bin gives
// "dir" and /a.bin gives "/". show_browser makes the result absolute before loading it.
std::string folder_of_open_file()
{
    std::string path = startup.file_path;
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void show_browser()
{
    CursorPlace place = cursor_place();
    Browser browser;
    platform::Result<std::string> folder = platform::absolute_folder(folder_of_open_file());
    if (!folder.ok() || !load_folder(browser, folder.value)) {
        if (!browser.message_shown)
            say(browser, " Can't find the folder of %s: %s.", startup.file_path, std::strerror(folder.err));
        put_cursor_back(place);
        command_bar.note_shown = true;  // the editor's next key puts the bar back
        return;
    }
    select_name(browser.list, last_name_of(startup.file_path), list_rows);
    BoxImage saved;
    save_rect(box_left, box_top, box_right, box_bottom, saved.data());
    bool opened = false;
    {
        // Drawn again over the page laid out again when the screen's height changes,
        // and what lies under it taken again.
        ScreenLayer layer([&saved, &browser] {
            save_rect(box_left, box_top, box_right, box_bottom, saved.data());
            draw_list(browser);
        });
        for (;;) {
            draw_list(browser);
            KeyWord key = read_key();
            if (browser.message_shown) {
                browser.message_shown = false;
                draw_command_bar();
            }
            if (handle_key(browser, key, opened))
                break;
        }
    }
    if (opened)
        return;
    restore_rect(box_left, box_top, box_right, box_bottom, saved.data());
    put_cursor_back(place);
    set_cursor_shape(cursor_block);
}
