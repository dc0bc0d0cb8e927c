#include "editor/browser.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>

#include "console/keyboard.h"
#include "console/screen.h"
#include "editor/loop.h"
#include "editor/startup.h"
#include "platform/file.h"
#include "search/search.h"
#include "window/cursor.h"
#include "window/edit_state.h"
#include "window/page.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

namespace fs = std::filesystem;

// The descriptors this process holds now.
std::size_t open_descriptors()
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{}));
}

class BrowserTest : public QobTest {
protected:
    // A tree of folders and files of every kind, and the editor open on tree/b.bin.
    void SetUp() override
    {
        QobTest::SetUp();
        tree = dir / "tree";
        fs::create_directories(tree / "zoo");
        fs::create_directories(tree / "Apps");
        fs::create_directories(tree / "mid");
        write_file(tree / "zoo" / "inner.bin", pattern_bytes(5));
        write_file(tree / "b.bin", pattern_bytes(1000));
        write_file(tree / "a.txt", pattern_bytes(17));
        write_file(tree / "c.bin", pattern_bytes(40));
        ASSERT_EQ(::mkfifo((tree / "pipe").c_str(), 0600), 0);
        open_editor(tree / "b.bin");
    }

    // Opens the browser with the keys given, one for each wait, then Esc.
    // With gone given, that entry of the tree is removed at the wait before the last key.
    void browse(std::initializer_list<KeyWord> keys, const std::string& gone = "")
    {
        user = {};
        user.answer(keys);
        if (!gone.empty())
            user.on_wait = [this, gone, last = keys.size()] {
                if (user.waits.size() == last)
                    fs::remove(tree / gone);
            };
        user.take_keyboard();
        press(key_alt_b);
        keyboard.pump = nullptr;
    }
    // The names of the box's rows as the wait showed them, up to the first empty row.
    static std::vector<std::string> names(const Wait& wait)
    {
        std::vector<std::string> shown;
        for (int row = 4; row <= 21; ++row) {
            std::string name = wait.text(row, 5, 54);
            name.erase(name.find_last_not_of(' ') + 1);
            if (name.empty())
                break;
            shown.push_back(name);
        }
        return shown;
    }
    // The row of the box in the selected colour, or 0.
    static int selected_row(const Wait& wait)
    {
        for (int row = 4; row <= 21; ++row)
            if (wait.attrs(row, 4, 77) == std::vector<std::uint8_t>(74, 0x5F))
                return row;
        return 0;
    }
    fs::path tree;
};

TEST_F(BrowserTest, ListsUpFoldersThenFilesEachByNameWithSizes)
{
    browse({});
    ASSERT_EQ(user.waits.size(), 1u);
    const Wait& wait = user.waits[0];
    EXPECT_EQ(names(wait), (std::vector<std::string>{"..", "Apps", "mid", "zoo", "a.txt", "b.bin", "c.bin", "pipe"}));
    EXPECT_EQ(wait.text(4, 57, 76), std::string(15, ' ') + "<DIR>");
    EXPECT_EQ(wait.text(8, 57, 76), std::string(18, ' ') + "17");
    EXPECT_EQ(wait.text(9, 57, 76), std::string(16, ' ') + "1000");
    EXPECT_EQ(wait.text(11, 57, 76), std::string(14, ' ') + "<FIFO>");
    // The open file is selected; folders are in white, files in the bar's green.
    EXPECT_EQ(selected_row(wait), 9);
    EXPECT_EQ(wait.attrs(5, 5, 5)[0], 0x4F);
    EXPECT_EQ(wait.attrs(8, 5, 5)[0], 0x4A);
    EXPECT_EQ(wait.text(3, 3, 19), "\xC9\xCD File Browser: ");
    // The command bar and the rows outside the box stay as they were.
    EXPECT_EQ(wait.text(23, 1, 11), "Alt+ \xB3 (G)o");
    EXPECT_EQ(wait.text(25, 1, 11), "Filename : ");
}

TEST_F(BrowserTest, EscPutsBackEveryCellAndTheCursor)
{
    Screen before = console.cells;
    int column = cursor_column(), row = cursor_row();
    browse({key_down, key_end, char_key('z')});
    EXPECT_EQ(user.waits.size(), 4u);
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(screen_text(row), screen_text(before, row)) << row;
    EXPECT_EQ(console.cells, before);
    EXPECT_EQ(cursor_column(), column);
    EXPECT_EQ(cursor_row(), row);
    EXPECT_EQ(console.cursor_shape, cursor_block);
}

TEST_F(BrowserTest, MovingAndJumpingByLetter)
{
    browse({key_home, key_down, key_end, key_up, key_page_up, char_key('c'), char_key('m'), char_key('a'),
            char_key('A'), char_key('q')});
    std::vector<int> rows;
    for (const Wait& wait : user.waits)
        rows.push_back(selected_row(wait));
    // b.bin at first; Home ".."; Down Apps; End pipe; Up c.bin; PgUp ".."; 'c' c.bin; 'm' mid;
    // 'a' a.txt, the next name starting with a or A after mid; 'A' round to Apps; 'q' none.
    EXPECT_EQ(rows, (std::vector<int>{9, 4, 5, 11, 10, 4, 10, 6, 8, 5, 5}));
}

TEST_F(BrowserTest, ScrollingALongFolder)
{
    for (int i = 0; i < 40; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%02d", i);
        write_file(tree / "mid" / name, {});
    }
    browse({key_home, key_down, key_down, key_enter, key_page_down, key_page_down, key_page_down, key_end,
            key_page_up});
    ASSERT_EQ(user.waits.size(), 10u);
    // In mid: "..", f00 to f39. PgDn moves 18 entries; End shows the last 18.
    EXPECT_EQ(names(user.waits[4]).front(), "..");
    EXPECT_EQ(selected_row(user.waits[4]), 4);
    EXPECT_EQ(names(user.waits[5]).back(), "f17");
    EXPECT_EQ(selected_row(user.waits[5]), 21);
    EXPECT_EQ(names(user.waits[6]).back(), "f35");
    EXPECT_EQ(names(user.waits[7]).back(), "f39");
    EXPECT_EQ(names(user.waits[8]).front(), "f22");
    EXPECT_EQ(selected_row(user.waits[8]), 21);
    EXPECT_EQ(selected_row(user.waits[9]), 4);
    EXPECT_EQ(names(user.waits[9]).front(), "f21");
}

TEST_F(BrowserTest, IntoAFolderAndBackUp)
{
    // zoo is the fourth row: Home, Down three times, Enter.
    browse({key_home, key_down, key_down, key_down, key_enter, key_enter, key_enter, key_backspace});
    ASSERT_EQ(user.waits.size(), 9u);
    EXPECT_EQ(names(user.waits[5]), (std::vector<std::string>{"..", "inner.bin"}));
    // The title ends with the folder's name (a long path is cut at its start).
    EXPECT_NE(user.waits[5].text(3).find("/tree/zoo \xCD"), std::string::npos);
    // Enter on ".." goes up with zoo selected; Enter on zoo again, then Backspace goes up.
    EXPECT_EQ(names(user.waits[6])[3], "zoo");
    EXPECT_EQ(selected_row(user.waits[6]), 7);
    EXPECT_EQ(names(user.waits[7]).size(), 2u);
    EXPECT_EQ(selected_row(user.waits[8]), 7);
}

TEST_F(BrowserTest, AFolderThatCantBeReadSaysWhyAndStays)
{
    // The folder goes away between the listing and the Enter.
    browse({key_home, key_down, key_down, key_enter}, "mid");
    ASSERT_EQ(user.waits.size(), 5u);
    const Wait& after = user.waits[4];
    EXPECT_EQ(after.text(23), std::string(" Can't read the folder mid: No such file or directory.").append(26, ' '));
    EXPECT_EQ(names(after)[2], "mid");
    EXPECT_EQ(selected_row(after), 6);
    // The next key (Esc here) puts the command bar back.
    EXPECT_EQ(screen_text(23, 1, 11), "Alt+ \xB3 (G)o");
}

TEST_F(BrowserTest, TheOpenFilesFolderGoneSaysWhyUntilTheNextKey)
{
    Screen before = console.cells;
    fs::remove_all(tree);
    browse({});
    EXPECT_TRUE(user.waits.empty());  // no box
    EXPECT_EQ(screen_text(23, 1, 27), " Can't find the folder of /");
    EXPECT_NE(screen_text(23).find("No such file or directory."), std::string::npos);
    EXPECT_EQ(document.file_length, 1000u);  // the open file stays open
    press(key_right);
    EXPECT_EQ(screen_text(23), screen_text(before, 23));
}

TEST_F(BrowserTest, SpecialFilesAreListedButNotOpened)
{
    browse({key_end, key_enter});
    ASSERT_EQ(user.waits.size(), 3u);
    EXPECT_EQ(user.waits[2].text(23), std::string(" Can't open pipe: it is a FIFO (named pipe); qob opens files and disks only.").append(4, ' '));
    EXPECT_EQ(startup.file_path, (tree / "b.bin").string());
    EXPECT_EQ(document.file_length, 1000u);
}

TEST_F(BrowserTest, NamesAreCutWithAMarkAndOddBytesShowAsGlyphs)
{
    write_file(tree / std::string(60, 'n'), {});
    write_file(tree / "new\nline", {});
    write_file(tree / "bad\x01\xC3z", {});
    write_file(tree / "caf\xC3\xA9", {});
    browse({});
    std::vector<std::string> shown = names(user.waits[0]);
    ASSERT_EQ(shown.size(), 12u);
    EXPECT_EQ(shown[6], "bad\x01\xC3z");  // 0x01 and the stray 0xC3 as their own codes
    EXPECT_EQ(shown[8], "caf\x82");       // é is 0x82 in code page 437
    EXPECT_EQ(shown[9], "new\nline");     // the newline as the glyph of 0x0A, on its row
    EXPECT_EQ(shown[10], std::string(49, 'n') + "\xAF");
}

TEST_F(BrowserTest, OpeningAnotherFileIsAFreshStart)
{
    // Everything that belongs to the open file, moved away from what start-up gives.
    press({key_page_down, key_down, key_alt_e, key_alt_m});
    search.search_pattern.length = 2;
    search.found_count = 7;
    int old_fd = document.file_handle;
    browse({key_home, char_key('c'), key_enter});
    EXPECT_EQ(user.waits.size(), 3u);
    EXPECT_EQ(startup.file_path, (tree / "c.bin").string());
    EXPECT_NE(document.file_handle, -1);
    EXPECT_EQ(::fcntl(old_fd, F_GETFD), -1);  // the old descriptor is closed
    EXPECT_EQ(document.file_length, 40u);
    EXPECT_EQ(page.page_base, 0u);
    EXPECT_EQ(page.cursor_index, 0);
    EXPECT_FALSE(editing.enabled);
    EXPECT_EQ(editing.mode, hex_mode);
    EXPECT_EQ(search.search_pattern.length, 0u);
    EXPECT_EQ(search.found_count, 0u);
    EXPECT_EQ(change_count(), 0u);
    // The screen is the one start-up draws for c.bin.
    Screen shown = console.cells;
    int column = cursor_column(), row = cursor_row();
    auto path = tree / "c.bin";
    reset_all_state();
    open_editor(path);
    EXPECT_EQ(shown, console.cells);
    EXPECT_EQ(column, cursor_column());
    EXPECT_EQ(row, cursor_row());
}

TEST_F(BrowserTest, PendingChangesAskTheWayOutQuestionFirst)
{
    auto original = read_file(tree / "b.bin");
    press({key_alt_e, char_key('4'), char_key('1')});
    ASSERT_EQ(change_count(), 1u);
    // Esc at the question stays in the browser, with the change and the old file; the
    // descriptor of the file it would have opened is closed.
    std::size_t descriptors = open_descriptors();
    browse({key_home, char_key('c'), key_enter, key_esc});
    EXPECT_EQ(open_descriptors(), descriptors);
    ASSERT_EQ(user.waits.size(), 5u);
    EXPECT_EQ(user.waits[3].text(23, 1, 24), " Save Changes To File ? ");
    EXPECT_EQ(names(user.waits[4]).size(), 8u);  // back in the browser
    EXPECT_EQ(startup.file_path, (tree / "b.bin").string());
    EXPECT_EQ(change_count(), 1u);
    // N drops the change and opens c.bin; b.bin is as it was.
    browse({key_home, char_key('c'), key_enter, char_key('n')});
    EXPECT_EQ(startup.file_path, (tree / "c.bin").string());
    EXPECT_EQ(change_count(), 0u);
    EXPECT_EQ(read_file(tree / "b.bin"), original);
}

TEST_F(BrowserTest, YesSavesTheChangesAndOpens)
{
    auto original = read_file(tree / "b.bin");
    press({key_alt_e, char_key('4'), char_key('1')});
    browse({key_home, char_key('c'), key_enter, char_key('y')});
    EXPECT_EQ(startup.file_path, (tree / "c.bin").string());
    EXPECT_EQ(change_count(), 0u);
    original[0] = 0x41;
    EXPECT_EQ(read_file(tree / "b.bin"), original);
}

TEST_F(BrowserTest, ASaveThatFailsStaysInTheBrowserWithEveryChange)
{
    auto original = read_file(tree / "b.bin");
    press({key_alt_e, char_key('4'), char_key('1')});
    platform::inject_fault(platform::FileCall::open_update, EPERM, 1);
    std::size_t descriptors = open_descriptors();
    browse({key_home, char_key('c'), key_enter, char_key('y'), char_key('x')});
    EXPECT_EQ(open_descriptors(), descriptors);  // c.bin's descriptor closed again
    ASSERT_EQ(user.waits.size(), 6u);
    EXPECT_EQ(user.waits[4].text(23, 1, 47), " Save failed, can't open the file for writing: ");
    EXPECT_EQ(names(user.waits[5]).size(), 8u);  // back in the browser after the message
    EXPECT_EQ(startup.file_path, (tree / "b.bin").string());
    EXPECT_EQ(change_count(), 1u);
    EXPECT_EQ(read_file(tree / "b.bin"), original);
}

TEST_F(BrowserTest, AFileThatFailsToOpenSaysWhyAndTheOldOneStays)
{
    press({key_alt_e, char_key('4'), char_key('1')});
    int old_fd = document.file_handle;
    browse({key_home, char_key('c'), key_enter}, "c.bin");
    ASSERT_EQ(user.waits.size(), 4u);
    EXPECT_EQ(user.waits[3].text(23, 1, 50), " Can't open c.bin: No such file or directory.     ");
    EXPECT_EQ(document.file_handle, old_fd);
    EXPECT_EQ(startup.file_path, (tree / "b.bin").string());
    EXPECT_EQ(change_count(), 1u);  // nothing asked, nothing lost
}

}  // namespace
}  // namespace qob_test
