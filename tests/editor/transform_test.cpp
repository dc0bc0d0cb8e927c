// Alt+X over selections longer than the run's blocks of 64 KiB, where reverse and swap
// take bytes the run has written already unless they come from the selection as it was;
// and the table of transforms against plain code, byte by byte.
#include "editor/transform.h"

#include <algorithm>
#include <vector>

#include "editor/loop.h"
#include "entry/goto.h"
#include "support/fixture.h"
#include "window/selection.h"

namespace qob_test {
namespace {

class TransformTest : public QobTest {
protected:
    std::vector<std::uint8_t> shown(FileOffset offset, std::size_t count)
    {
        std::vector<std::uint8_t> bytes(count);
        bytes.resize(read_span(offset, bytes.data(), count));
        return bytes;
    }
};

TEST_F(TransformTest, ReverseAndSwapOfALongSelectionTakeItsBytesAsTheyWere)
{
    // 300 KiB of zeros with a few marks: the reverse changes only the marks and their
    // mirrors, so the change list holds it, but its blocks cross each other.
    std::vector<std::uint8_t> original(300 * 1024);
    original[10] = 1;
    original[70000] = 2;
    original[original.size() - 5] = 3;
    start_at(original, 0, 0);
    press({key_alt_e, key_alt_k});
    show_file_offset(original.size() - 1);
    user.answer({char_key('v')});
    user.take_keyboard();
    press(key_alt_x);
    std::vector<std::uint8_t> reversed(original.rbegin(), original.rend());
    EXPECT_EQ(shown(0, original.size()), reversed);
    EXPECT_TRUE(selection_range().has_value());
    press(key_alt_u);
    EXPECT_EQ(shown(0, original.size()), original);

    // Swapping each 8: the mark at 70000 goes to 70007 within its group. (Alt+U put the
    // cursor, the selection's end, on the first byte it took back.)
    show_file_offset(original.size() - 1);
    user.answer({char_key('b'), char_key('8')});
    press(key_alt_x);
    std::vector<std::uint8_t> swapped = original;
    for (std::size_t i = 0; i < swapped.size(); i += 8)
        std::reverse(swapped.begin() + static_cast<long>(i), swapped.begin() + static_cast<long>(i + 8));
    EXPECT_EQ(shown(0, original.size()), swapped);
}

Transform make(TransformKind kind, std::vector<std::uint8_t> key = {}, int bits = 0, std::size_t group = 2)
{
    return {kind, std::move(key), bits, group};
}

TEST_F(TransformTest, ReverseAndSwapTakeAtMost64MiB)
{
    // A file of holes two bytes longer than they may take; nothing is read.
    auto path = make_file({});
    std::filesystem::resize_file(path, (64 << 20) + 2);
    open_editor(path);
    press({key_alt_e, key_alt_k});
    show_file_offset((64 << 20) + 1);
    for (std::initializer_list<KeyWord> keys : {std::initializer_list<KeyWord>{char_key('v')},
                                                std::initializer_list<KeyWord>{char_key('b'), char_key('2')}}) {
        user = {};
        user.answer(keys);
        user.take_keyboard();
        press(key_alt_x);
        EXPECT_EQ(screen_text(23).substr(0, 60), " Reversing or swapping takes at most 64 MiB: nothing done.  ");
        EXPECT_EQ(change_count(), 0u);
    }
}

TEST(TransformBytes, EachKindAgainstPlainCode)
{
    std::vector<std::uint8_t> selected = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF, 0x5A, 0xA5};
    struct Case {
        Transform transform;
        std::vector<std::uint8_t> expected;
    };
    const Case cases[] = {
        {make(TransformKind::xor_key, {0xFF, 0x0F}), {0xFF, 0x0E, 0x80, 0x8F, 0x01, 0xF0, 0xA5, 0xAA}},
        {make(TransformKind::add_key, {0x01, 0x80, 0x02}), {0x01, 0x81, 0x81, 0x81, 0x7E, 0x01, 0x5B, 0x25}},
        {make(TransformKind::subtract_key, {0x01}), {0xFF, 0x00, 0x7E, 0x7F, 0xFD, 0xFE, 0x59, 0xA4}},
        {make(TransformKind::invert), {0xFF, 0xFE, 0x80, 0x7F, 0x01, 0x00, 0xA5, 0x5A}},
        {make(TransformKind::rotate, {}, 1), {0x00, 0x02, 0xFE, 0x01, 0xFD, 0xFF, 0xB4, 0x4B}},
        {make(TransformKind::rotate, {}, -3), {0x00, 0x20, 0xEF, 0x10, 0xDF, 0xFF, 0x4B, 0xB4}},
        {make(TransformKind::rotate, {}, 7), {0x00, 0x80, 0xBF, 0x40, 0x7F, 0xFF, 0x2D, 0xD2}},
        {make(TransformKind::swap, {}, 0, 2), {0x01, 0x00, 0x80, 0x7F, 0xFF, 0xFE, 0xA5, 0x5A}},
        {make(TransformKind::swap, {}, 0, 4), {0x80, 0x7F, 0x01, 0x00, 0xA5, 0x5A, 0xFF, 0xFE}},
        {make(TransformKind::reverse), {0xA5, 0x5A, 0xFF, 0xFE, 0x80, 0x7F, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.transform.kind));
        std::vector<std::uint8_t> out(selected.size());
        transform_bytes(c.transform, selected, 0, out);
        EXPECT_EQ(out, c.expected);
        // The same from the middle on, as the run asks for its blocks.
        std::vector<std::uint8_t> tail(3);
        transform_bytes(c.transform, selected, 5, tail);
        EXPECT_EQ(tail, std::vector<std::uint8_t>(c.expected.begin() + 5, c.expected.end()));
    }
}

}  // namespace
}  // namespace qob_test
