// Alt+V and Alt+L: bytes written over the file from the cursor, or over the selection, as
// one undo step, done whole or not at all with the notes that say why, and the cursor
// where typing the same bytes leaves it.
#include "editor/paste.h"

#include "console/screen.h"
#include "editor/clipboard.h"
#include "editor/fill.h"
#include "editor/loop.h"
#include "entry/goto.h"
#include "support/fixture.h"
#include "window/page.h"
#include "window/selection.h"

namespace qob_test {
namespace {

class PasteFillTest : public QobTest {
protected:
    std::string note(const std::string& text) { return (text + std::string(80, ' ')).substr(0, 80); }
    std::vector<std::uint8_t> shown(FileOffset offset, std::size_t count)
    {
        std::vector<std::uint8_t> bytes(count);
        bytes.resize(read_span(offset, bytes.data(), count));
        return bytes;
    }
    void hold(std::vector<std::uint8_t> bytes)
    {
        clipboard.held = true;
        clipboard.bytes = std::move(bytes);
    }
};

struct PlaceCase {
    const char* name;
    std::uint32_t base;
    int index;
    std::size_t count;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

// 2000 bytes: the last page starts at 1680 and ends at 1999.
const PlaceCase place_cases[] = {
    {"within_the_page", 0, 5, 10},
    {"onto_the_last_line", 0, 300, 10},
    {"past_the_page_by_a_line", 0, 315, 8},
    {"past_the_page_by_lines", 160, 100, 300},
    {"up_to_the_files_last_byte", 1680, 310, 10},
    {"from_the_last_byte", 1680, 319, 1},
};

class PasteCursor : public PasteFillTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PasteCursor, EndsWhereTypingTheSameBytesLeavesIt)
{
    const PlaceCase& c = GetParam();
    std::vector<std::uint8_t> bytes(c.count);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(0xA0 + i % 16);
    start_at(2000, c.base, c.index);
    press(key_alt_e);
    for (std::uint8_t b : bytes)
        press({char_key("0123456789ABCDEF"[b >> 4]), char_key("0123456789ABCDEF"[b & 15])});
    FileOffset typed_base = page.page_base;
    int typed_index = page.cursor_index;
    auto typed = shown(0, 2000);

    reset_all_state();
    start_at(2000, c.base, c.index);
    press(key_alt_e);
    hold(bytes);
    press(key_alt_v);
    EXPECT_EQ(page.page_base, typed_base);
    EXPECT_EQ(page.cursor_index, typed_index);
    EXPECT_EQ(shown(0, 2000), typed);
}

INSTANTIATE_TEST_SUITE_P(PasteFillTest, PasteCursor, ::testing::ValuesIn(place_cases), case_name<PlaceCase>);

TEST_F(PasteFillTest, APasteIsOneUndoStepAndIsRefusedWholeWithItsNote)
{
    auto original = pattern_bytes(3000);
    start_at(original, 0, 10);
    press(key_alt_v);
    EXPECT_EQ(screen_text(23), note(" Editing is off: Alt+E (F8) turns it on."));
    press({key_alt_e, key_alt_v});
    EXPECT_EQ(screen_text(23), note(" Nothing copied yet: Alt+W copies a selection."));

    hold({0xDE, 0xAD, 0xBE, 0xEF});
    press(key_alt_v);
    EXPECT_EQ(shown(10, 4), (std::vector<std::uint8_t>{0xDE, 0xAD, 0xBE, 0xEF}));
    press(key_alt_u);
    EXPECT_EQ(shown(0, 3000), original) << "one Alt+U takes back the whole paste";
    EXPECT_EQ(change_count(), 0u);

    // Past the end: nothing changes.
    show_file_offset(2998);
    press(key_alt_v);
    EXPECT_EQ(screen_text(23), note(" The paste runs past the end of the file."));
    EXPECT_EQ(shown(0, 3000), original);

    // With the list full a paste still goes in, as a run that takes over the entry at 101.
    for (FileOffset offset = 1000; offset < 1000 + change_limit - 1; ++offset)
        add_change(offset, original[offset], static_cast<std::uint8_t>(~original[offset]));
    add_change(101, original[101], 0xDE);
    ASSERT_EQ(change_count(), change_limit);
    show_file_offset(100);
    hold({0x01, 0xDE, 0x02, 0x03});
    press(key_alt_v);
    EXPECT_EQ(shown(100, 4), (std::vector<std::uint8_t>{0x01, 0xDE, 0x02, 0x03}));
    EXPECT_EQ(change_count(), change_limit - 1);
    EXPECT_EQ(run_bytes(), 4u);
}

TEST_F(PasteFillTest, FillRepeatsThePatternOverTheSelectionAsOneStep)
{
    auto original = pattern_bytes(3000);
    start_at(original, 0, 20);
    press(key_alt_l);
    EXPECT_EQ(screen_text(23), note(" Editing is off: Alt+E (F8) turns it on."));
    press({key_alt_e, key_alt_l});
    EXPECT_EQ(screen_text(23), note(" Nothing selected: Alt+K starts a selection."));

    press(key_alt_k);
    show_file_offset(29);
    user.answer({char_key('a'), char_key('b'), char_key('c'), char_key('d'), char_key('e'), char_key('f'), key_enter});
    user.take_keyboard();
    press(key_alt_l);
    ASSERT_FALSE(user.waits.empty());
    EXPECT_EQ(user.waits[0].text(23).substr(0, 15), "Fill    Byte : ");
    EXPECT_EQ(shown(19, 12), (std::vector<std::uint8_t>{original[19], 0xAB, 0xCD, 0xEF, 0xAB, 0xCD, 0xEF, 0xAB, 0xCD,
                                                        0xEF, 0xAB, original[30]}));
    EXPECT_EQ(screen_text(24).substr(0, 21), "     \xB3 (F)ind Byte(s)") << "the bar is back";
    press(key_alt_u);
    EXPECT_EQ(shown(0, 3000), original);

    // Zeros over the rest of the file, far more bytes than the change list holds: one
    // run, every byte of it in the changed look, a 00 that was 00 already included.
    show_file_offset(2999);
    user.answer({char_key('0'), char_key('0'), key_enter});
    press(key_alt_l);
    std::vector<std::uint8_t> zeros = original;
    std::fill(zeros.begin() + 20, zeros.end(), 0);
    EXPECT_EQ(shown(0, 3000), zeros);
    EXPECT_EQ(change_count(), 0u);
    EXPECT_EQ(run_bytes(), 2980u);
}

// A pattern's phase runs on across the blocks a long fill is made in, from a selection
// that starts at any byte.
TEST_F(PasteFillTest, ALongFillKeepsThePatternsPhaseThroughout)
{
    auto original = pattern_bytes(3 << 20);
    start_at(original, 0, 5);
    press({key_alt_e, key_alt_k});
    show_file_offset(original.size() - 2);
    user.answer({char_key('0'), char_key('1'), char_key('0'), char_key('2'), char_key('0'), char_key('3'), key_enter});
    user.take_keyboard();
    press(key_alt_l);
    std::vector<std::uint8_t> bytes = shown(0, original.size());
    for (std::size_t i = 5; i < original.size() - 1; ++i)
        ASSERT_EQ(bytes[i], (i - 5) % 3 + 1) << i;
    EXPECT_EQ(bytes[4], original[4]);
    EXPECT_EQ(bytes.back(), original.back());
    EXPECT_EQ(run_bytes(), original.size() - 6);
}

// The length alone settles a fill too large for the pending runs: refused at once, before
// its pattern is asked, nothing read and nothing changed.
TEST_F(PasteFillTest, AFillPastTheRunsLimitIsRefusedBeforeItsPatternIsAsked)
{
    std::filesystem::path path = dir / "sparse.bin";
    write_file(path, {});
    std::filesystem::resize_file(path, run_bytes_limit + 1);
    open_editor(path);
    press({key_alt_e, key_alt_k});
    show_file_offset(run_bytes_limit);
    user.take_keyboard();
    press(key_alt_l);
    EXPECT_TRUE(user.waits.empty()) << "no pattern asked";
    EXPECT_EQ(screen_text(23), note(" That would make 257 MiB of pending runs; qob holds 256 MiB: save first."));
    EXPECT_EQ(run_count(), 0u);
}

// A file another program made longer since its length was taken: a paste past the old
// end that ends exactly at the new one goes in whole; a byte further is refused.
TEST_F(PasteFillTest, APasteEndingAtAGrownFilesNewEndGoesIn)
{
    auto original = pattern_bytes(1000);
    auto path = make_file(original);
    open_editor(path);
    place_cursor_on(997);
    auto grown = pattern_bytes(1003);
    write_file(path, grown);
    press(key_alt_e);
    hold({1, 2, 3, 4, 5, 6, 7});
    press(key_alt_v);
    EXPECT_EQ(screen_text(23), note(" The paste runs past the end of the file."));
    EXPECT_EQ(run_bytes(), 0u);
    hold({1, 2, 3, 4, 5, 6});
    press(key_alt_v);
    EXPECT_EQ(run_bytes(), 6u);
    EXPECT_EQ(shown(997, 6), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
}

// The pattern runs on unbroken over a fill of many blocks: over a file that already
// holds it from the selection's start, all but the bytes set apart stay as they are.
TEST_F(PasteFillTest, APatternKeepsItsPhaseOverAFillOfManyBlocks)
{
    constexpr std::size_t first = 7, length = 100 * 1024;
    const std::uint8_t abc[] = {0x0A, 0x0B, 0x0C};
    std::vector<std::uint8_t> file(first + length + 10, 0xEE);
    for (std::size_t i = 0; i < length; ++i)
        file[first + i] = abc[i % 3];
    std::vector<std::uint8_t> filled(file);
    for (std::size_t at : {first + 70'000, first + length - 1})
        file[at] = 0x00;
    start_at(file, 0, static_cast<int>(first));
    press({key_alt_e, key_alt_k});
    show_file_offset(first + length - 1);
    user.answer({char_key('0'), char_key('a'), char_key('0'), char_key('b'), char_key('0'), char_key('c'), key_enter});
    user.take_keyboard();
    press(key_alt_l);
    EXPECT_EQ(run_bytes(), length);
    EXPECT_TRUE(shown(0, file.size()) == filled);
}

}  // namespace
}  // namespace qob_test
