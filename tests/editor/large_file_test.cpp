// Sparse files of 4 GiB and more, with marked bytes where 32-bit offsets would wrap
// (0xFFFFFFF0 to 0x100000010), at 6 GiB and at the end of 1 TiB: the pages and offsets
// there, End, go to in both bases, a pattern across 4 GiB, an edit saved past 4 GiB,
// and End on files whose bytes run on past the length they were opened with.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "search/search.h"
#include "support/fixture.h"
#include "window/offset_text.h"
#include "window/page.h"

namespace qob_test {
namespace {

constexpr FileOffset gib = FileOffset{1} << 30;
constexpr FileOffset four_gib = 4 * gib;
constexpr FileOffset tib = FileOffset{1} << 40;
// The marks around 4 GiB: byte 0xFFFFFFF0 + k holds 0xA0 + k, for k from 0 to 32.
constexpr FileOffset marks_from = four_gib - 16;
constexpr int mark_count = 33;

std::uint8_t byte_at(const std::filesystem::path& path, FileOffset offset)
{
    int fd = ::open(path.c_str(), O_RDONLY);
    std::uint8_t b = 0;
    EXPECT_EQ(::pread(fd, &b, 1, static_cast<off_t>(offset)), 1);
    ::close(fd);
    return b;
}

class LargeFileTest : public QobTest {
protected:
    void SetUp() override
    {
        QobTest::SetUp();
        user.take_keyboard();
    }

    // A sparse file of size bytes with the given bytes written at their offsets.
    std::filesystem::path sparse_file(FileOffset size, const std::vector<std::pair<FileOffset, std::vector<std::uint8_t>>>& marks)
    {
        auto path = dir / "sparse.bin";
        write_file(path, {});
        std::filesystem::resize_file(path, size);
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        for (const auto& [offset, bytes] : marks) {
            out.seekp(static_cast<std::streamoff>(offset));
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        return path;
    }

    std::filesystem::path marked_4gib_file(FileOffset size)
    {
        std::vector<std::uint8_t> marks;
        for (int k = 0; k < mark_count; ++k)
            marks.push_back(static_cast<std::uint8_t>(0xA0 + k));
        return sparse_file(size, {{marks_from, marks}});
    }

    void go_to_offset(const std::string& typed, bool decimal)
    {
        if (decimal)
            push_key(key_down);
        type_text(typed);
        push_key(key_enter);
        press(key_alt_g);
    }

    FileOffset cursor_offset() const { return page.page_base + static_cast<FileOffset>(page.cursor_index); }
};

TEST_F(LargeFileTest, PagesAcross4GiBShowTheBytesTheirOffsetsName)
{
    open_editor(marked_4gib_file(four_gib + 0x1000));
    EXPECT_EQ(screen_text(25, 53, 80), "\xB3 Size : 100001000          ");
    go_to_offset("FFFFFFF8", false);
    // The target's line is the 11th: 0xFFFFFFF0 on row 13, 4 GiB on row 14.
    EXPECT_EQ(page.page_base, 0xFFFFFF50u);
    EXPECT_EQ(page.cursor_index, 168);
    EXPECT_EQ(screen_text(12, 1, 15), "FFFFFFE0-      ");
    EXPECT_EQ(screen_text(13, 1, 64), "FFFFFFF0-       A0 A1 A2 A3 A4 A5 A6 A7-A8 A9 AA AB AC AD AE AF ");
    EXPECT_EQ(screen_text(14, 1, 64), "100000000-      B0 B1 B2 B3 B4 B5 B6 B7-B8 B9 BA BB BC BD BE BF ");
    EXPECT_EQ(screen_text(15, 1, 21), "100000010-      C0 00");
    EXPECT_EQ(screen_text(22, 1, 15), "100000080-     ");
    // Scrolling one line at a time across the boundary and back.
    for (int i = 0; i < 12; ++i)
        press(key_down);
    press(key_up);
    EXPECT_EQ(page.page_base, 0xFFFFFF80u);
    EXPECT_EQ(screen_text(11, 1, 21), "100000000-      B0 B1");
}

TEST_F(LargeFileTest, GoToInBothBasesAndPastTheEnd)
{
    auto path = sparse_file(6 * gib, {{6 * gib - 1, {0x66}}, {4 * gib + 5, {0x45}}});
    open_editor(path);
    EXPECT_EQ(screen_text(25, 53, 80), "\xB3 Size : 180000000          ");
    go_to_offset("4294967301", true);  // 4 GiB + 5
    EXPECT_EQ(cursor_offset(), four_gib + 5);
    EXPECT_EQ(page.buffer[page.cursor_index], 0x45);
    go_to_offset("17FFFFFFF", false);
    EXPECT_EQ(cursor_offset(), 6 * gib - 1);
    EXPECT_EQ(screen_text(13, 1, 64), "17FFFFFF0-      00 00 00 00 00 00 00 00-00 00 00 00 00 00 00 66 ");
    // Past the end, in either base: the last byte.
    press(key_home);
    go_to_offset("FFFFFFFFFFFFFFFF", false);
    EXPECT_EQ(cursor_offset(), 6 * gib - 1);
    press(key_home);
    go_to_offset("99999999999999999999", true);
    EXPECT_EQ(cursor_offset(), 6 * gib - 1);
}

struct LastPageCase {
    const char* name;
    FileOffset size;
    const char* size_line;
};

void PrintTo(const LastPageCase& c, std::ostream* os) { *os << c.name; }

class LastPage : public LargeFileTest, public ::testing::WithParamInterface<LastPageCase> {};

TEST_P(LastPage, EndShowsIt)
{
    const FileOffset size = GetParam().size;
    open_editor(sparse_file(size, {{size - 1, {0x7E}}}));
    press(key_end);
    EXPECT_EQ(page.page_base, size - page_bytes());
    EXPECT_TRUE(page.at_eof);
    press(key_end);
    EXPECT_EQ(page.cursor_index, 319);
    EXPECT_EQ(page.buffer[319], 0x7E);
    char last_line[32];
    std::snprintf(last_line, sizeof last_line, "%llX-", static_cast<unsigned long long>(size - 16));
    EXPECT_EQ(screen_text(22, 1, 15).substr(0, std::string(last_line).size()), last_line);
    EXPECT_EQ(screen_text(22, 62, 64), "7E ");
    press(key_page_down);
    press(key_right);
    EXPECT_EQ(page.page_base, size - page_bytes());
    EXPECT_EQ(screen_text(25, 53, 80), GetParam().size_line);
}

INSTANTIATE_TEST_SUITE_P(LargeFileTest, LastPage,
                         ::testing::Values(LastPageCase{"six_gib", 6 * gib, "\xB3 Size : 180000000          "},
                                           LastPageCase{"one_tib", tib, "\xB3 Size : 10000000000        "}),
                         case_name<LastPageCase>);

TEST_F(LargeFileTest, APatternAcross4GiBIsFoundOnceInItsWindow)
{
    open_editor(marked_4gib_file(four_gib + 0x1000));
    // AC to B3: from 0xFFFFFFFC to 0x100000003. The run goes on from a window 64 KiB
    // before them, as Alt+R after a stop there would, rather than read 4 GiB of hole.
    const std::uint8_t pattern[] = {0xAC, 0xAD, 0xAE, 0xAF, 0xB0, 0xB1, 0xB2, 0xB3};
    search.search_pattern = exact_pattern(pattern, sizeof pattern);
    search.search_window_offset = (four_gib - 65536) / 304 * 304;
    user.answer({key_enter, char_key('x')});
    press(key_alt_r);
    ASSERT_EQ(user.waits.size(), 2u);
    EXPECT_EQ(user.waits[0].text(23), " Press Enter To Continue.             Found :         1      Bytes :         8  ");
    EXPECT_EQ(user.waits[1].text(23), " Press Any Key To Continue.           Found :         1      Bytes :         8  ");
    // The window that tests the start: the multiple of 304 at or below it.
    FileOffset start = four_gib - 4;
    EXPECT_EQ(page.page_base, start / 304 * 304);
    EXPECT_EQ(cursor_offset(), start);
}

TEST_F(LargeFileTest, AnEditPast4GiBIsSavedAtItsOffset)
{
    auto path = marked_4gib_file(four_gib + 0x1000);
    open_editor(path);
    go_to_offset("100000005", false);
    press({key_alt_e, char_key('5'), char_key('A')});
    go_to_offset("FFFFFFFF", false);
    press({char_key('C'), char_key('3')});
    user.answer({char_key('y')});
    press(key_alt_s);
    EXPECT_EQ(change_count(), 0u);
    EXPECT_EQ(byte_at(path, four_gib + 5), 0x5A);
    EXPECT_EQ(byte_at(path, four_gib - 1), 0xC3);
    // Where a wrapped offset would have put them, nothing changed.
    EXPECT_EQ(byte_at(path, 5), 0x00);
    EXPECT_EQ(byte_at(path, four_gib + 4), 0xB4);
    EXPECT_EQ(byte_at(path, four_gib + 6), 0xB6);
    EXPECT_EQ(std::filesystem::file_size(path), four_gib + 0x1000);
}

TEST_F(LargeFileTest, EndNeverWrapsOnAFileWhoseBytesRunPastItsLength)
{
    // A /proc file has length 0 but gives bytes: End shows its last page with bytes.
    auto proc = std::filesystem::path("/proc/self/maps");
    if (!std::filesystem::exists(proc))
        GTEST_SKIP() << "no /proc";
    open_editor(proc);
    // Its length is 0, but the first page read saw bytes: where they end is its length
    // now, not the end of the page.
    EXPECT_EQ(document.length_at_open, 0u);
    EXPECT_GE(document.file_length, static_cast<FileOffset>(page.page_length + page.lookahead_length));
    if (page.at_eof)
        GTEST_SKIP() << "the maps fit in one page";
    EXPECT_GT(document.file_length, static_cast<FileOffset>(page_bytes() + page_lookahead));
    press(key_end);
    EXPECT_LT(page.page_base, FileOffset{1} << 32);
    EXPECT_GT(page.page_length, 0);
    EXPECT_TRUE(page.at_eof);
    EXPECT_EQ(document.file_length, page.page_base + static_cast<FileOffset>(page.page_length));
    EXPECT_EQ(screen_text(25, 53, 80), size_line_text(document.file_length));
}

TEST_F(LargeFileTest, EndGoesToWhereTheBytesOfAFileThatGrewEnd)
{
    // A file that grew since it was opened: End goes to the page where its bytes end.
    auto path = make_file(pattern_bytes(1000), "grows.bin");
    open_editor(path);
    auto grown = pattern_bytes(5000);
    write_file(path, grown);
    press(key_end);
    EXPECT_EQ(page.page_base, 4688u);
    EXPECT_TRUE(page.at_eof);
    press(key_end);
    EXPECT_EQ(page.cursor_index, 311);
    EXPECT_EQ(page.buffer[311], grown[4999]);
}

struct GrowthCase {
    const char* name;
    std::size_t first_size;  // the file's size when opened; it grows to 5000
    std::vector<KeyWord> keys;
    FileOffset want_length;  // the length qob knows after the keys
    FileOffset want_cursor;
};

void PrintTo(const GrowthCase& c, std::ostream* os) { *os << c.name; }

class FileThatGrew : public LargeFileTest, public ::testing::WithParamInterface<GrowthCase> {};

// A file grows to 5000 bytes while shown. Whatever reads the bytes past the old end
// makes the file's new length the one qob knows, never the end of the page read: row 25,
// the go-to's last byte and a later End all take it. A move that reads nothing new keeps
// the old length.
TEST_P(FileThatGrew, TakesTheNewLengthOnceItsBytesAreRead)
{
    const GrowthCase& c = GetParam();
    auto path = make_file(pattern_bytes(c.first_size), "grows.bin");
    open_editor(path);
    write_file(path, pattern_bytes(5000));
    for (KeyWord key : c.keys) {
        if (key == key_alt_g)
            queue({char_key('9'), char_key('9'), char_key('9'), char_key('9'), char_key('9'), key_enter});
        press(key);
    }
    EXPECT_EQ(document.file_length, c.want_length);
    EXPECT_EQ(screen_text(25, 53, 80), size_line_text(c.want_length));
    EXPECT_EQ(page.page_base + static_cast<FileOffset>(page.cursor_index), c.want_cursor);
}

constexpr KeyWord end = key_end, go = key_alt_g, down = key_page_down;

const GrowthCase growth_cases[] = {
    {"nothing_read_yet", 1000, {}, 1000, 0},
    {"end_reads_to_the_new_end", 1000, {end, end}, 5000, 4999},
    {"end_on_a_page_that_was_the_last", 64, {end, end}, 5000, 4999},
    {"go_to_past_the_old_end_after_end", 1000, {end, go}, 5000, 4999},
    {"go_to_past_the_old_end_reaches_the_new_one", 1000, {go}, 5000, 4999},
    {"pages_down_read_on", 1000, {down, down, down, down}, 5000, 1280},
    {"discard_rereads_the_page", 1000, {down, down, down, key_alt_a}, 5000, 960},
};

INSTANTIATE_TEST_SUITE_P(LargeFileTest, FileThatGrew, ::testing::ValuesIn(growth_cases), case_name<GrowthCase>);

TEST_F(LargeFileTest, AFileThatGrowsPast4GiBWhileShownKeepsItsOffsets)
{
    auto path = make_file(pattern_bytes(1000), "grows.bin");
    open_editor(path);
    std::filesystem::resize_file(path, four_gib + 0x200);
    {
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(static_cast<std::streamoff>(four_gib + 0x140));
        out.put('\x99');
    }
    press(key_end);
    press(key_end);
    EXPECT_EQ(page.page_base, four_gib + 0x200 - page_bytes());
    EXPECT_EQ(screen_text(3, 1, 15), "1000000C0-     ");
    // The byte at 4 GiB + 0x140 is shown under its own offset, on row 11, and an edit
    // there goes there, not to 0x140, where 32-bit offsets would wrap to.
    EXPECT_EQ(screen_text(11, 1, 15), "100000140-     ");
    EXPECT_EQ(page.buffer[0x80], 0x99);
    page.cursor_index = 0x80;
    press({key_alt_e, char_key('1'), char_key('2')});
    user.answer({char_key('y')});
    press(key_alt_s);
    EXPECT_EQ(byte_at(path, four_gib + 0x140), 0x12);
    EXPECT_EQ(byte_at(path, 0x140), pattern_bytes(1000)[0x140]);
}

}  // namespace
}  // namespace qob_test
