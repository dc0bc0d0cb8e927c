#include "window/compare_view.h"

#include "console/attr.h"
#include "document/other_file.h"
#include "window/geometry.h"
#include "window/render.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

class CompareViewTest : public QobTest {
protected:
    void open_pair(const std::vector<std::uint8_t>& file, const std::vector<std::uint8_t>& other)
    {
        ASSERT_EQ(open_other_file(make_file(other, "other.bin").c_str()), 0);
        open_editor(file);
    }
    // The look of the byte at offset on the page shown, the same in both panes.
    static TextAttr look_of(FileOffset offset)
    {
        int i = static_cast<int>(offset - page.page_base);
        TextAttr glyph = attr_at(char_column(i), pane_row(i));
        EXPECT_EQ(attr_at(digit_column(i), pane_row(i)), glyph) << "offset " << offset;
        EXPECT_EQ(attr_at(digit_column(i) + 1, pane_row(i)), glyph) << "offset " << offset;
        return glyph;
    }
};

struct LookCase {
    std::string name;
    std::size_t file_size;
    std::size_t other_size;
    std::vector<FileOffset> other_differs;  // offsets where OTHER has another byte
    std::vector<std::pair<FileOffset, std::uint8_t>> changes;  // pending, FILE's new byte
    FileOffset base;
    std::vector<std::pair<FileOffset, TextAttr>> looks;
};

class DifferenceLook : public CompareViewTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(DifferenceLook, EveryByteOfThePageInItsLook)
{
    const LookCase& c = GetParam();
    auto file = pattern_bytes(c.file_size);
    auto other = pattern_bytes(c.other_size);
    for (FileOffset at : c.other_differs)
        other[at] ^= 0x55;
    open_pair(file, other);
    for (auto [offset, value] : c.changes)
        add_change(offset, file[offset], value == 0 ? other[offset] : value);
    place_cursor(static_cast<std::uint32_t>(c.base), 0);
    show_page(c.base);  // the cursor's highlight off the bytes looked at
    page.cursor_index = 0;
    for (auto [offset, attr] : c.looks)
        EXPECT_EQ(look_of(offset), attr) << "offset " << offset;
}

constexpr TextAttr same = attr_byte;
constexpr TextAttr differs = attr_differs;

// A change's value 0 stands for OTHER's byte there.
const LookCase look_cases[] = {
    {"runs_at_the_pages_edges", 960, 960, {320, 321, 638, 639, 640}, {}, 320,
     {{320, differs}, {321, differs}, {322, same}, {637, same}, {638, differs}, {639, differs}}},
    {"past_others_end_every_byte_differs", 400, 350, {349}, {}, 320,
     {{348, same}, {349, differs}, {350, differs}, {399, differs}}},
    {"other_longer_shows_nothing_past_files_end", 100, 700, {}, {}, 0, {{1, same}, {99, same}}},
    {"changes_make_and_unmake_differences", 320, 320, {6, 7}, {{5, 0x01}, {6, 0}, {7, 0x02}}, 0,
     {{4, same}, {5, attr_changed_differs}, {6, attr_changed}, {7, attr_changed_differs}, {8, same}}},
    {"a_change_past_others_end_still_differs", 320, 10, {}, {{12, 0x01}}, 0,
     {{9, same}, {11, differs}, {12, attr_changed_differs}}},
};

INSTANTIATE_TEST_SUITE_P(CompareViewTest, DifferenceLook, ::testing::ValuesIn(look_cases), case_name<LookCase>);

// The first byte past OTHER's end differs even where the page's buffer of OTHER still
// holds a byte equal to FILE's from an earlier page.
TEST_F(CompareViewTest, TheFirstBytePastOthersEndDiffersWhateverTheBufferHeld)
{
    open_pair(std::vector<std::uint8_t>(400, 0), std::vector<std::uint8_t>(350, 0));
    show_page(320);
    page.cursor_index = 0;
    EXPECT_EQ(look_of(349), attr_byte);
    EXPECT_EQ(look_of(350), attr_differs);
    EXPECT_EQ(look_of(351), attr_differs);
}

TEST_F(CompareViewTest, WithoutOtherNothingDiffers)
{
    open_editor(pattern_bytes(320));
    add_change(5, page.buffer[5], 0x33);
    show_page(0);
    EXPECT_EQ(look_of(4), attr_byte);
    EXPECT_EQ(look_of(5), attr_changed);
}

TEST_F(CompareViewTest, TypingOthersByteEndsTheDifferenceAndTypingItAwayBringsItBack)
{
    auto file = std::vector<std::uint8_t>(64, 0x11);
    auto other = file;
    other[3] = 0xAB;
    open_pair(file, other);
    press({key_alt_e, key_right, key_right, key_right});
    press(char_key('A'));  // the high digit: changed, and still differs (the glyph has the cursor)
    EXPECT_EQ(attr_at(digit_column(3), pane_row(3)), attr_changed_differs);
    press(char_key('B'));
    EXPECT_EQ(look_of(3), attr_changed);
    press(key_left);
    press({char_key('C'), char_key('D')});
    EXPECT_EQ(look_of(3), attr_changed_differs);
    press(key_left);
    press({char_key('1'), char_key('1')});  // back at FILE's byte: no change, and differs as before
    EXPECT_EQ(look_of(3), attr_differs);
}

}  // namespace
}  // namespace qob_test
