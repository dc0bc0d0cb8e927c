// A run of bytes written as one step: whole or not at all, every byte of it pending in
// one run beside the change list, the entries under it taken over, and one undo taking
// all of it back.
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
    std::vector<std::uint8_t> file_part(FileOffset offset, std::size_t count)
    {
        return {original.begin() + static_cast<std::ptrdiff_t>(offset),
                original.begin() + static_cast<std::ptrdiff_t>(offset + count)};
    }

    std::vector<std::uint8_t> original;
};

TEST_F(WriteRunTest, WritesTheBytesAsOneRunThatOneUndoTakesBack)
{
    add_change(10, original[10], 0x55);
    std::vector<std::uint8_t> run{0xDE, 0xAD, original[102], 0xEF};
    ASSERT_EQ(write_bytes(100, run).outcome, RunOutcome::done);
    EXPECT_EQ(shown(100, 4), run);
    // No entry: one run of 4 bytes, the one that keeps its value pending too.
    EXPECT_EQ(change_count(), 1u);
    EXPECT_EQ(run_count(), 1u);
    EXPECT_EQ(run_bytes(), 4u);
    EXPECT_TRUE(byte_pending(102));
    EXPECT_FALSE(byte_pending(104));
    std::optional<Change> status = pending_change_at(101);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->old_value, original[101]);
    EXPECT_EQ(status->new_value, 0xAD);
    ASSERT_EQ(undo_step().outcome, StepOutcome::done);
    EXPECT_EQ(shown(100, 4), file_part(100, 4));
    EXPECT_EQ(run_count(), 0u);
    EXPECT_EQ(shown(10, 1), std::vector<std::uint8_t>{0x55});
    ASSERT_EQ(redo_step().outcome, StepOutcome::done);
    EXPECT_EQ(shown(100, 4), run);
}

TEST_F(WriteRunTest, ARunTakesOverTheEntriesOfItsBytesAndItsUndoGivesThemBack)
{
    add_change(100, original[100], 0x11);
    add_change(300, original[300], 0x33);
    add_change(102, original[102], 0x22);
    std::vector<std::uint8_t> run(8, 0xAA);
    ASSERT_EQ(write_bytes(99, run).outcome, RunOutcome::done);
    ASSERT_EQ(change_count(), 1u);
    EXPECT_EQ(changes_in_order()[0].offset, 300u);
    EXPECT_EQ(shown(99, 8), run);
    // What the byte showed before the run: its entry's value.
    EXPECT_EQ(pending_change_at(100)->old_value, 0x11);
    // Typing inside the run changes the run's byte and makes no entry.
    start_step();
    EXPECT_EQ(apply_edit(101, 0xAA, 0x5A).effect, EditEffect::in_run);
    finish_step();
    EXPECT_EQ(change_count(), 1u);
    EXPECT_EQ(shown(101, 1), std::vector<std::uint8_t>{0x5A});
    ASSERT_EQ(undo_step().outcome, StepOutcome::done);
    EXPECT_EQ(shown(101, 1), std::vector<std::uint8_t>{0xAA});
    ASSERT_EQ(undo_step().outcome, StepOutcome::done);
    ASSERT_EQ(change_count(), 3u);
    // Given back in their order.
    EXPECT_EQ(changes_in_order()[0].offset, 300u);
    EXPECT_EQ(changes_in_order()[1].offset, 100u);
    EXPECT_EQ(changes_in_order()[2].offset, 102u);
    EXPECT_EQ(shown(100, 3), (std::vector<std::uint8_t>{0x11, original[101], 0x22}));
}

// After a save the run is in the file: taking it back makes its old bytes a pending run,
// and doing it again takes that run away.
TEST_F(WriteRunTest, ASavedRunTakenBackMakesItsOldBytesPending)
{
    std::vector<std::uint8_t> run(300, 0x42);
    ASSERT_EQ(write_bytes(1000, run).outcome, RunOutcome::done);
    changes_saved();  // as a save that wrote the run leaves the document
    ASSERT_EQ(run_count(), 0u);
    ASSERT_EQ(undo_step().outcome, StepOutcome::done);
    EXPECT_EQ(run_count(), 1u);
    EXPECT_EQ(run_bytes(), 300u);
    EXPECT_EQ(shown(1000, 300), file_part(1000, 300));
    EXPECT_EQ(pending_change_at(1000)->old_value, 0x42);
    ASSERT_EQ(redo_step().outcome, StepOutcome::done);
    EXPECT_EQ(run_count(), 0u);
    EXPECT_EQ(shown(1000, 300), file_part(1000, 300)) << "the file still holds its old bytes here";
}

TEST_F(WriteRunTest, ARunPastTheLimitIsRefusedFromItsLengthAloneAndChangesNothing)
{
    ASSERT_EQ(write_bytes(0, std::vector<std::uint8_t>(4000, 1)).outcome, RunOutcome::done);
    bool asked = false;
    auto source = [&](FileOffset, std::span<std::uint8_t>) { asked = true; };
    // Far past the file's end too: the length alone settles it, nothing is read.
    RunResult refused = write_run(0, run_bytes_limit - 3999, source);
    EXPECT_EQ(refused.outcome, RunOutcome::too_large);
    EXPECT_EQ(refused.mebibytes_needed, 257u);
    EXPECT_EQ(write_run(0, UINT64_MAX, source).outcome, RunOutcome::too_large);
    EXPECT_FALSE(asked);
    EXPECT_EQ(run_count(), 1u);
    EXPECT_EQ(run_fits(run_bytes_limit - 4000).outcome, RunOutcome::done);
    EXPECT_EQ(run_fits(run_bytes_limit - 3999).mebibytes_needed, 257u);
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
    EXPECT_EQ(run_count(), 1u);
    EXPECT_EQ(run_bytes(), 4u);
}

TEST_F(WriteRunTest, ALongRunFromASourceGoesThroughInBlocks)
{
    // A fill of a 3-byte pattern over every byte of a file longer than a block: the
    // source is asked for each byte's place in the run, the phase carried across blocks.
    std::vector<std::uint8_t> pattern{1, 2, 3};
    close_file();
    auto big = std::vector<std::uint8_t>(3'000'001, 0x00);
    ASSERT_EQ(open_file(make_file(big, "big.bin").c_str()), 0);
    auto source = [&](FileOffset at, std::span<std::uint8_t> out) {
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = pattern[(at + i) % pattern.size()];
    };
    ASSERT_EQ(write_run(0, big.size(), source).outcome, RunOutcome::done);
    std::vector<std::uint8_t> bytes = shown(0, big.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], pattern[i % 3]) << i;
    EXPECT_EQ(change_count(), 0u);
    EXPECT_EQ(run_bytes(), big.size());
}

}  // namespace
}  // namespace qob_test
