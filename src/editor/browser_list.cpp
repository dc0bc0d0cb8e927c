/*
 * Orders a folder's entries and moves a selection through them by distance, name or first letter.
 * move_selection and select_name end in show_selection, which keeps the selected row within the
 * box. next_starting_with only returns an index: its caller stores it and then calls
 * move_selection with 0 to scroll.
 */
#include "editor/browser_list.h"

#include <algorithm>
#include <cctype>

#include "console/text.h"
#include "platform/cp437.h"

namespace {

// The group an entry is listed in: ".." first, then folders, then the rest.
int group_of(const platform::DirEntry& entry)
{
    // Tested before the kind, since ".." is a directory too and a folder named "!a" would sort
    // ahead of it.
    if (entry.name == "..")
        return 0;
    return entry.kind == platform::EntryKind::directory ? 1 : 2;
}

// Scrolls no further than needed: with 18 rows, top 0 and selected 20, top becomes 3 and entries 3
// to 20 show.
void show_selection(BrowserList& list, std::size_t rows)
{
    if (list.selected < list.top)
        list.top = list.selected;
    else if (rows > 0 && list.selected >= list.top + rows)
        list.top = list.selected - rows + 1;
}

}  // namespace

void arrange_entries(std::vector<platform::DirEntry>& entries)
{
    platform::DirEntry up;
    up.name = "..";
    up.kind = platform::EntryKind::directory;
    entries.insert(entries.begin(), up);
    std::sort(entries.begin(), entries.end(), [](const platform::DirEntry& a, const platform::DirEntry& b) {
        int group_a = group_of(a), group_b = group_of(b);
        // Names compare byte by byte, so "Zoo" comes before "apple".
        return group_a != group_b ? group_a < group_b : a.name < b.name;
    });
}

void move_selection(BrowserList& list, long delta, std::size_t rows)
{
    if (list.entries.empty())
        return;
    long last = static_cast<long>(list.entries.size()) - 1;
    // Signed, so that a move past the start goes below zero and is clamped: selected 2 with delta
    // -18 gives -16, then 0.
    list.selected = static_cast<std::size_t>(std::clamp(static_cast<long>(list.selected) + delta, 0L, last));
    show_selection(list, rows);
}

void select_name(BrowserList& list, const std::string& name, std::size_t rows)
{
    auto found = std::find_if(list.entries.begin(), list.entries.end(),
                              [&](const platform::DirEntry& entry) { return entry.name == name; });
    if (found == list.entries.end())
        return;
    list.selected = static_cast<std::size_t>(found - list.entries.begin());
    show_selection(list, rows);
}

std::size_t next_starting_with(const BrowserList& list, char letter)
{
    std::size_t count = list.entries.size();
    auto wanted = std::tolower(static_cast<unsigned char>(letter));
    // The last step comes back to the selection itself: of 5 entries with 3 selected, it tries 4,
    // 0, 1, 2, 3. An empty list never reaches the division by count.
    for (std::size_t step = 1; step <= count; ++step) {
        std::size_t at = (list.selected + step) % count;
        const std::string& name = list.entries[at].name;
        if (!name.empty() && std::tolower(static_cast<unsigned char>(name[0])) == wanted)
            return at;
    }
    return list.selected;
}

std::string name_cells(const std::string& name, std::size_t width)
{
    return cut_cells(platform::cp437_from_utf8(name), width);
}

std::string size_text(const platform::DirEntry& entry)
{
    switch (entry.kind) {
    case platform::EntryKind::regular: return std::to_string(entry.size);
    case platform::EntryKind::directory: return "<DIR>";
    case platform::EntryKind::fifo: return "<FIFO>";
    case platform::EntryKind::socket: return "<SOCKET>";
    case platform::EntryKind::char_device: return "<CHAR DEVICE>";
    case platform::EntryKind::block_device: return "<BLOCK DEVICE>";
    case platform::EntryKind::unknown: break;
    }
    return "<?>";
}
