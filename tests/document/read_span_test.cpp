/*
 * Reads a 4096-byte block from a file with pending changes, and checks that the changes appear in
 * the block and that the end of the file shortens the read.
 */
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

}  // namespace
}  // namespace qob_test
