// A run of bytes written as one step: whole or not at all, the entries it needs counted
// as the bytes that change and have none, and one undo taking all of it back.
#include "document/write_run.h"

#include "support/fixture.h"

namespace qob_test {
namespace {

class WriteRunTest : public QobTest {
protected:
    void SetUp() override
    {
        QobTest::SetUp();
        original = pattern_bytes(5000);
        ASSERT_EQ(open_file(make_file(original).c_str()), 0);
    }
    std::vector<std::uint8_t> shown(FileOffset offset, std::size_t count)
    {
        std::vector<std::uint8_t> bytes(count);
        bytes.resize(read_span(offset, bytes.data(), count));
        return bytes;
    }

    std::vector<std::uint8_t> original;
};

TEST_F(WriteRunTest, WritesTheBytesAsOneStepThatOneUndoTakesBack)
{
    add_change(10, original[10], 0x55);
    std::vector<std::uint8_t> run{0xDE, 0xAD, original[102], 0xEF};
    ASSERT_EQ(write_bytes(100, run).outcome, RunOutcome::done);
    EXPECT_EQ(shown(100, 4), run);
    // A byte that already showed its value needs no entry.
    EXPECT_EQ(change_count(), 1u + 3u);
    EXPECT_EQ(change_at(102), nullptr);
    ASSERT_EQ(undo_step().outcome, StepOutcome::done);
    EXPECT_EQ(shown(100, 4), std::vector<std::uint8_t>(original.begin() + 100, original.begin() + 104));
    EXPECT_EQ(shown(10, 1), std::vector<std::uint8_t>{0x55});
    ASSERT_EQ(redo_step().outcome, StepOutcome::done);
    EXPECT_EQ(shown(100, 4), run);
}

TEST_F(WriteRunTest, ARunTheListCantHoldChangesNothingAndSaysWhatItNeeds)
{
    for (FileOffset offset = 0; offset < change_limit - 3; ++offset)
        add_change(offset, original[offset], static_cast<std::uint8_t>(~original[offset]));
    // Five bytes from 995: 995 and 996 have entries, 997-999 need one each and the list
    // has 3 left; one more byte needs one more than it has.
    std::vector<std::uint8_t> run(6, 0x00);
    for (std::size_t i = 0; i < run.size(); ++i)
        run[i] = static_cast<std::uint8_t>(~original[995 + i]);
    auto before = shown(990, 20);
    RunResult refused = write_bytes(995, run);
    EXPECT_EQ(refused.outcome, RunOutcome::list_full);
    EXPECT_EQ(refused.entries_needed, 4u);
    EXPECT_EQ(refused.room, 3u);
    EXPECT_EQ(shown(990, 20), before);
    EXPECT_EQ(change_count(), change_limit - 3);
    run.pop_back();
    EXPECT_EQ(write_bytes(995, run).outcome, RunOutcome::done);
    EXPECT_EQ(change_count(), change_limit);
}

TEST_F(WriteRunTest, ARunPastTheEndChangesNothing)
{
    struct Case {
        FileOffset offset;
        std::size_t count;
        RunOutcome outcome;
    };
    for (Case c : {Case{4996, 4, RunOutcome::done}, Case{4997, 4, RunOutcome::past_end},
                   Case{5000, 1, RunOutcome::past_end}, Case{UINT64_MAX, 2, RunOutcome::past_end}}) {
        std::vector<std::uint8_t> run(c.count, 0xAA);
        EXPECT_EQ(write_bytes(c.offset, run).outcome, c.outcome) << c.offset;
    }
    EXPECT_EQ(change_count(), 4u);
}

TEST_F(WriteRunTest, ALongRunFromASourceGoesThroughInBlocks)
{
    // A fill of a pattern over every byte, longer than a block: the source is asked for
    // each byte's place in the run.
    std::vector<std::uint8_t> pattern{1, 2, 3};
    close_file();
    auto big = std::vector<std::uint8_t>(200'000, 0x00);
    big[150'000] = 0x77;
    ASSERT_EQ(open_file(make_file(big, "big.bin").c_str()), 0);
    auto source = [&](FileOffset at, std::span<std::uint8_t> out) {
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = pattern[(at + i) % pattern.size()];
    };
    RunResult refused = write_run(0, big.size(), source);
    EXPECT_EQ(refused.outcome, RunOutcome::list_full);
    EXPECT_EQ(refused.entries_needed, 200'000u);
    // Zeros over zeros need nothing; the one byte that differs needs one.
    auto zeros = [](FileOffset, std::span<std::uint8_t> out) { std::fill(out.begin(), out.end(), 0); };
    ASSERT_EQ(write_run(0, big.size(), zeros).outcome, RunOutcome::done);
    EXPECT_EQ(change_count(), 1u);
    EXPECT_EQ(shown(150'000, 1), std::vector<std::uint8_t>{0});
}

}  // namespace
}  // namespace qob_test
