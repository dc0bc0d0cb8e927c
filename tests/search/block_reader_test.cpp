// The read-ahead ring of the scan: the block the caller holds stays its own while the
// helper reads ahead, also after a restart from the block after it (as the scan does once
// a match was shown or a block read again), when the helper may fill every other slot.
#include <gtest/gtest.h>

#include <algorithm>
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

// Keeps the blocks whose first byte is the one given; the rest come as their outcome.
bool keep_marked(void* context, ReadBlock& block)
{
    block.found = block.bytes[0];
    return block.bytes[0] == *static_cast<const std::uint8_t*>(context);
}

TEST_F(BlockReaderTest, BlocksTheStepDoesNotKeepComeInOrderWithoutTheirBytes)
{
    // Twenty blocks, each filled with its number, and more than the buffers on every
    // thread count; the step keeps block 13 and the first block after each start.
    std::vector<std::uint8_t> bytes(20 * block);
    for (std::size_t k = 0; k < 20; ++k)
        std::fill(bytes.begin() + static_cast<long>(k * block), bytes.begin() + static_cast<long>((k + 1) * block),
                  static_cast<std::uint8_t>(k));
    ASSERT_EQ(open_file(make_file(bytes).c_str()), 0);
    std::uint8_t marked = 13;
    for (std::size_t helpers : {0u, 1u, 7u}) {
        SCOPED_TRACE(helpers);
        BlockReader reader(block, block, helpers, BlockPrepare{keep_marked, &marked});
        reader.start(2 * block, bytes.size());
        for (std::size_t k = 2; k < 20; ++k) {
            ReadBlock& next = reader.next();
            ASSERT_EQ(next.base, k * block);
            EXPECT_EQ(next.found, k);
            bool kept = k == 2 || k == 13;
            ASSERT_EQ(next.bytes != nullptr, kept) << "block " << k;
            if (kept) {
                EXPECT_EQ(std::memcmp(next.bytes, bytes.data() + k * block, block), 0) << "block " << k;
            }
        }
        // Backward the same, from the last block down.
        reader.start_backward(19 * block);
        for (std::size_t k = 20; k-- > 0;) {
            ReadBlock& next = reader.next();
            ASSERT_EQ(next.base, k * block);
            ASSERT_EQ(next.bytes != nullptr, k == 19 || k == 13) << "block " << k;
        }
        reader.stop();
    }
}

bool keep_all(void*, ReadBlock& block)
{
    block.found = block.bytes[0];
    return true;
}

TEST_F(BlockReaderTest, AFlowOfEveryBlockHandsThemAllOnAndKeepsTheLastFewHeld)
{
    // Forty blocks, each filled with its number: every one comes, in order, and the
    // caller's last four stay its own while the helpers read on past them.
    std::vector<std::uint8_t> bytes(40 * block);
    for (std::size_t k = 0; k < 40; ++k)
        std::fill(bytes.begin() + static_cast<long>(k * block), bytes.begin() + static_cast<long>((k + 1) * block),
                  static_cast<std::uint8_t>(k));
    ASSERT_EQ(open_file(make_file(bytes).c_str()), 0);
    for (std::size_t helpers : {0u, 3u}) {
        SCOPED_TRACE(helpers);
        BlockReader reader(block, block, helpers, BlockPrepare{keep_all, nullptr}, false, ReaderFlow{true, 4});
        reader.start(0, bytes.size());
        std::vector<ReadBlock*> held;
        for (std::size_t k = 0; k < 40; ++k) {
            held.push_back(&reader.next());
            ASSERT_EQ(held.back()->base, k * block);
            ASSERT_NE(held.back()->bytes, nullptr);
            if (held.size() > 4)
                held.erase(held.begin());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            for (std::size_t i = 0; i < held.size(); ++i) {
                std::size_t number = k + 1 - held.size() + i;
                ASSERT_EQ(held[i]->bytes[0], number);
                ASSERT_EQ(held[i]->bytes[block - 1], number) << "block " << number << " after " << k;
            }
        }
        reader.stop();
    }
}

}  // namespace
}  // namespace qob_test
