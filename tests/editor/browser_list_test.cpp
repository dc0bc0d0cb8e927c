/*
 * Checks the file browser's list logic on entries made in memory, with no folder read and no
 * screen drawn. Arranging comes first, since selection and letter jumps work by index in the order
 * it leaves. The selection and the top row move together: the list scrolls just far enough to keep
 * the selected row in view.
 */
#include "editor/browser_list.h"

#include <gtest/gtest.h>

namespace {

using platform::DirEntry;
using platform::EntryKind;

DirEntry file(const char* name, std::uint64_t size = 0) { return {name, EntryKind::regular, size, 0}; }
DirEntry folder(const char* name) { return {name, EntryKind::directory, 0, 0}; }

std::vector<std::string> names_of(const std::vector<DirEntry>& entries)
{
    std::vector<std::string> names;
    for (const DirEntry& e : entries)
        names.push_back(e.name);
    return names;
}

TEST(BrowserListTest, UpFirstThenFoldersThenTheRestEachByName)
{
    std::vector<DirEntry> entries = {file("b"), folder("z"), {"p", EntryKind::fifo, 0, 0}, folder("B"), file("a"),
                                     folder("\xC3\xA9"), file("A")};
    // The input has no ".." entry; arranging adds it as a directory. The FIFO is sorted among the
    // files.
    arrange_entries(entries);
    // By bytes: capitals before small letters, bytes beyond ASCII last.
    EXPECT_EQ(names_of(entries), (std::vector<std::string>{"..", "B", "z", "\xC3\xA9", "A", "a", "b", "p"}));
    EXPECT_EQ(entries[0].kind, EntryKind::directory);
}

TEST(BrowserListTest, SelectionStaysInTheListAndOnScreen)
{
    BrowserList list;
    for (int i = 0; i < 30; ++i)
        list.entries.push_back(file("x"));
    // With ten rows, selecting 25 puts it on the last one, so top is 25 - 9 = 16. Moving by 100
    // stops at the last entry, 29, with top 20; going back 12 selects 17, above the top, so the
    // top becomes 17.
    move_selection(list, 25, 10);
    EXPECT_EQ(list.selected, 25u);
    EXPECT_EQ(list.top, 16u);
    move_selection(list, 100, 10);
    EXPECT_EQ(list.selected, 29u);
    EXPECT_EQ(list.top, 20u);
    move_selection(list, -12, 10);
    EXPECT_EQ(list.selected, 17u);
    EXPECT_EQ(list.top, 17u);
    move_selection(list, -100, 10);
    EXPECT_EQ(list.selected, 0u);
    EXPECT_EQ(list.top, 0u);
    BrowserList empty;
    move_selection(empty, 1, 10);
    EXPECT_EQ(empty.selected, 0u);
}

TEST(BrowserListTest, LetterJumpsToTheNextNameGoingRound)
{
    BrowserList list;
    list.entries = {folder(".."), folder("Data"), file("apple"), file("dump"), file("zed")};
    // The search starts after the selection, so 'd' on "Data" goes on to "dump" and does not stay.
    list.selected = 1;
    EXPECT_EQ(next_starting_with(list, 'd'), 3u);
    list.selected = 3;
    EXPECT_EQ(next_starting_with(list, 'D'), 1u);  // round past the end, either case
    EXPECT_EQ(next_starting_with(list, 'q'), 3u);  // none: the selection stays
    EXPECT_EQ(next_starting_with(list, '.'), 0u);
}

TEST(BrowserListTest, NamesAndSizesAsTheRowsShowThem)
{
    EXPECT_EQ(name_cells("abcde", 5), "abcde");
    EXPECT_EQ(name_cells("abcdef", 5), "abcd\xAF");
    EXPECT_EQ(name_cells("caf\xC3\xA9xyz", 5), "caf\x82\xAF");  // cut by cells, not bytes
    EXPECT_EQ(size_text(file("f", 1234567)), "1234567");
    EXPECT_EQ(size_text(folder("d")), "<DIR>");
    EXPECT_EQ(size_text({"s", EntryKind::socket, 0, 0}), "<SOCKET>");
    EXPECT_EQ(size_text({"l", EntryKind::unknown, 0, 2}), "<?>");
}

}  // namespace
