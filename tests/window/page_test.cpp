/*
 * Opens generated files, loads pages from them and checks the shared document and page state that
 * results. open_file must succeed before load_page can fill the buffer, the page length and the
 * end-of-file flag. A table covers the page boundaries; separate tests cover recorded changes,
 * refused or huge files and a file cut short while open.
 */
#include "window/page.h"

#include <cerrno>

#include "editor/state.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

class PageTest : public QobTest {};

struct PageCase {
    const char* name;
    std::size_t file_size;
    std::uint32_t offset;
    int page_length;
    bool at_eof;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

// The expected length is the smaller of 320 and file_size - offset: 321 - 16 gives 305. at_eof
// holds once offset + page_length reaches file_size, so a page that exactly fills the file also
// ends it.
const PageCase page_cases[] = {
    {"empty_file", 0, 0, 0, true},
    {"short_file", 100, 0, 100, true},
    {"one_full_page", 320, 0, 320, true},
    {"page_and_a_byte_first_page", 321, 0, 320, false},
    {"page_and_a_byte_from_the_second_line", 321, 16, 305, true},
    {"two_pages_first", 640, 0, 320, false},
    {"two_pages_second", 640, 320, 320, true},
    {"short_last_page", 1000, 688, 312, true},
};

class PageEdges : public PageTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageEdges, LengthAndEndOfFile)
{
    const PageCase& c = GetParam();
    auto path = make_file(pattern_bytes(c.file_size), std::string("f").append(std::to_string(c.file_size)));
    ASSERT_EQ(open_file(path.c_str()), 0);
    EXPECT_EQ(document.file_length, c.file_size);
    load_page(c.offset);
    EXPECT_EQ(page.page_base, c.offset);
    EXPECT_EQ(page.page_length, c.page_length);
    EXPECT_EQ(page.at_eof, c.at_eof);
}

INSTANTIATE_TEST_SUITE_P(PageTest, PageEdges, ::testing::ValuesIn(page_cases), case_name<PageCase>);

TEST_F(PageTest, ChangesAreLaidOverEveryLoadUpToTheEndOfThePage)
{
    auto bytes = pattern_bytes(1000);
    auto path = make_file(bytes);
    ASSERT_EQ(open_file(path.c_str()), 0);
    auto changed = static_cast<std::uint8_t>(bytes[16 + 319] ^ 0xFF);
    add_change(16 + 319, bytes[16 + 319], changed);
    // Beyond the page and its look-ahead.
    add_change(16 + 320 + page_lookahead, bytes[16 + 320 + page_lookahead],
               static_cast<std::uint8_t>(bytes[16 + 320 + page_lookahead] ^ 0xFF));
    // This page covers offsets 16 to 335, so the first change lands in its last slot, 319.
    load_page(16);
    EXPECT_EQ(page.buffer[319], changed);
    load_page(0);
    load_page(16);
    EXPECT_EQ(page.buffer[319], changed);
    ASSERT_NE(change_at(16 + 319), nullptr);
    EXPECT_EQ(change_at(16 + 319)->new_value, changed);
    EXPECT_EQ(change_at(17), nullptr);
    EXPECT_EQ(read_file(path), bytes);
}

TEST_F(PageTest, OpenRefusesWhatItCannotReadAndTakesAnyLength)
{
    EXPECT_NE(open_file((dir / "missing").c_str()), 0);
    EXPECT_NE(open_file(dir.c_str()), 0);
    auto big = dir / "big.bin";
    write_file(big, {});
    std::filesystem::resize_file(big, std::uint64_t{1} << 40);  // sparse: 1 TiB
    EXPECT_EQ(open_file(big.c_str()), 0);
    // 1 << 40 has its low 32 bits clear, so a length cut to 32 bits would show as 0.
    EXPECT_EQ(document.file_length, std::uint64_t{1} << 40);
}

TEST_F(PageTest, AFileThatShrinksGivesShortPagesNotBadLengths)
{
    auto path = make_file(pattern_bytes(1000));
    ASSERT_EQ(open_file(path.c_str()), 0);
    std::filesystem::resize_file(path, 10);
    // Offset 320 was inside the file when it was opened; now nothing can be read there.
    load_page(320);
    EXPECT_EQ(page.page_length, 0);
    EXPECT_TRUE(page.at_eof);
    load_page(0);
    EXPECT_EQ(page.page_length, 10);
}

}  // namespace
}  // namespace qob_test
