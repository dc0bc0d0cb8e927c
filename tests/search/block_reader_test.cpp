// The read-ahead ring of the scan: the block the caller holds stays its own while the
// helper reads ahead, also after a restart from the block after it (as the scan does once
// a match was shown or a block read again), when the helper may fill every other slot.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "search/block_reader.h"
#include "support/fixture.h"
#include "window/page.h"

namespace qob_test {
namespace {

constexpr std::size_t block = 64 * 1024;

class BlockReaderTest : public QobTest {};

TEST_F(BlockReaderTest, TheHeldBlockStaysAfterARestartFromTheNextOne)
{
    // Blocks of distinct bytes, more of them than the ring has slots past the held one.
    auto bytes = pattern_bytes(12 * block, 3);
    ASSERT_EQ(open_file(make_file(bytes).c_str()), 0);
    BlockReader reader(block, block);
    reader.start(0, bytes.size());
    reader.next();
    ReadBlock& held = reader.next();
    ASSERT_EQ(held.base, block);
    reader.start(2 * block, bytes.size());
    // Time for the helper to read ahead all it may.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(held.base, block);
    EXPECT_EQ(std::memcmp(held.bytes, bytes.data() + block, block), 0);
    // And the blocks after it come in order, each its own bytes.
    for (std::size_t k = 2; k < 12; ++k) {
        ReadBlock& next = reader.next();
        ASSERT_EQ(next.base, k * block);
        ASSERT_EQ(next.length, block);
        EXPECT_EQ(std::memcmp(next.bytes, bytes.data() + k * block, block), 0) << "block " << k;
    }
    reader.stop();
}

}  // namespace
}  // namespace qob_test
