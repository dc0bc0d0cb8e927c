#include <vector>

#include "support/fixture.h"
#include "window/page.h"

namespace qob_test {
namespace {

class ReadBlockTest : public QobTest {};

TEST_F(ReadBlockTest, ABlockGetsTheChangesInsideItAndTheFilesLengthAtTheEnd)
{
    auto bytes = pattern_bytes(100000, 4);
    auto path = make_file(bytes);
    ASSERT_EQ(open_file(path.c_str()), 0);
    // The block covers 70000 to 74095: two changes sit on its first and last byte, two lie just
    // outside it.
    const std::uint32_t at[] = {69999, 70000, 70000 + 4095, 70000 + 4096, 99999};
    for (std::uint32_t offset : at)
        add_change(offset, bytes[offset], static_cast<std::uint8_t>(bytes[offset] ^ 0x5A));
    std::vector<std::uint8_t> block(4096);
    ASSERT_EQ(read_span(70000, block.data(), block.size()), 4096u);
    EXPECT_EQ(block[0], bytes[70000] ^ 0x5A);
    EXPECT_EQ(block[4095], bytes[70000 + 4095] ^ 0x5A);
    EXPECT_EQ(block[1], bytes[70001]);

    // Zeroed so that block[1000] shows whether the short read wrote past its 1000 bytes, 99000 to
    // 99999.
    std::fill(block.begin(), block.end(), 0);
    ASSERT_EQ(read_span(99000, block.data(), block.size()), 1000u);
    EXPECT_EQ(block[999], bytes[99999] ^ 0x5A);
    EXPECT_EQ(block[1000], 0);
    EXPECT_EQ(read_span(100000, block.data(), block.size()), 0u);
    EXPECT_EQ(read_file(path), bytes);
}

TEST_F(ReadBlockTest, OnlyTheChangesInsideTheSpanAreVisited)
{
    // A change on each side of each edge of the page's span and of the side panel's
    // eight bytes: the one at offset + count lies one byte past the caller's buffer.
    auto bytes = pattern_bytes(1000, 5);
    auto path = make_file(bytes);
    ASSERT_EQ(open_file(path.c_str()), 0);
    for (FileOffset offset : {99, 100, 411, 412, 419, 420})
        add_change(offset, bytes[offset], static_cast<std::uint8_t>(bytes[offset] ^ 0xFF));
    struct Case {
        FileOffset offset;
        std::size_t count;
        std::vector<FileOffset> visited;
    } const cases[] = {
        {100, 320, {100, 411, 412, 419}},
        {412, 8, {412, 419}},
        {404, 8, {411}},
        {420, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<FileOffset> visited;
        for_each_change_in(c.offset, c.count, [&](const Change& change) { visited.push_back(change.offset); });
        EXPECT_EQ(visited, c.visited) << "from " << c.offset << ", " << c.count << " bytes";
        // A buffer of exactly count bytes: the sanitizers catch a byte laid past it.
        std::vector<std::uint8_t> buffer(c.count);
        lay_changes_over(c.offset, buffer.data(), buffer.size());
    }
}

}  // namespace
}  // namespace qob_test
