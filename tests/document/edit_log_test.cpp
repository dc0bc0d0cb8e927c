// The document's steps: what undo and redo put back, which entries they make and free,
// and what the log keeps.
#include "document/document.h"

#include <fstream>

#include "support/fixture.h"

namespace qob_test {
namespace {

// Runs the document's edit log against a real file of 6000 zero bytes and checks the pending
// changes and the bytes shown after undo and redo. Single-byte edits go through type(), which puts
// apply_edit between start_step and finish_step; tests of longer or unfinished steps make those
// calls themselves. save() and write_behind() change the file on disk under the log, which
// separates the file's present byte from the value a step recorded. The document and its log are
// shared state, so the order of calls within a test matters.
class EditLogTest : public QobTest {
protected:
    void SetUp() override
    {
        QobTest::SetUp();
        file = make_file(std::vector<std::uint8_t>(6000, 0x00));
        // A fatal failure here keeps the test's body from running, so no test edits a document
        // that did not open.
        ASSERT_EQ(open_file(file.c_str()), 0);
    }
    // One step of one byte, judged as a typed byte is.
    void type(FileOffset offset, std::uint8_t value)
    {
        start_step();
        // The old value is the byte as shown, pending changes included: a second edit of byte 5
        // passes 0x20, not the file's 0x00.
        apply_edit(offset, shown(offset), value);
        finish_step();
    }
    std::uint8_t shown(FileOffset offset)
    {
        std::uint8_t b = 0;
        read_span(offset, &b, 1);
        return b;
    }
    // Writes the list into the file, as a save does, and empties it.
    void save()
    {
        // Opening with in as well as out keeps the file's other bytes; out alone would cut it to
        // nothing.
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        for (const Change& change : changes_in_order()) {
            out.seekp(static_cast<std::streamoff>(change.offset));
            out.put(static_cast<char>(change.new_value));
        }
        // Closing flushes the stream, so the bytes are in the file before changes_saved drops the
        // entries that held them.
        out.close();
        changes_saved();
    }
    // Another program writes the byte.
    void write_behind(FileOffset offset, std::uint8_t value)
    {
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(static_cast<std::streamoff>(offset));
        out.put(static_cast<char>(value));
    }
    // The order is that in which the entries were made, not that of the offsets.
    std::vector<FileOffset> offsets_in_order()
    {
        std::vector<FileOffset> offsets;
        for (const Change& change : changes_in_order())
            offsets.push_back(change.offset);
        return offsets;
    }

    std::filesystem::path file;
};

TEST_F(EditLogTest, UndoAndRedoPutTheByteBackAndAgainAndFreeItsEntry)
{
    type(5, 0x20);
    type(5, 0x30);
    // Both steps share one entry: the first undo only sets it back to 0x20, the second reaches the
    // file's 0x00 and frees it.
    StepResult undone = undo_step();
    EXPECT_EQ(undone.outcome, StepOutcome::done);
    EXPECT_EQ(undone.offset, 5u);
    EXPECT_FALSE(undone.whole_list);
    EXPECT_EQ(shown(5), 0x20);
    undo_step();
    EXPECT_EQ(shown(5), 0x00);
    EXPECT_EQ(change_count(), 0u);
    EXPECT_EQ(undo_step().outcome, StepOutcome::nothing_left);

    redo_step();
    ASSERT_NE(change_at(5), nullptr);
    EXPECT_EQ(change_at(5)->old_value, 0x00);
    EXPECT_EQ(change_at(5)->new_value, 0x20);
    EXPECT_EQ(redo_step().offset, 5u);
    EXPECT_EQ(shown(5), 0x30);
    EXPECT_EQ(redo_step().outcome, StepOutcome::nothing_left);
    // Undo and redo touch the pending list alone; the file on disk is never written.
    EXPECT_EQ(read_file(file), std::vector<std::uint8_t>(6000, 0x00));
}

TEST_F(EditLogTest, AByteTypedBackToItsOldValueLosesItsEntryAndARetypedValueIsNoStep)
{
    type(7, 0x41);
    type(7, 0x41);  // its own value: no step
    type(8, 0x42);
    type(7, 0x00);  // its old value: no entry, but a step
    EXPECT_EQ(offsets_in_order(), (std::vector<FileOffset>{8}));
    EXPECT_EQ(undo_step().offset, 7u);
    // The entry freed by typing 0x00 is made anew at the end of the list, so 7 now follows 8
    // though it was typed first.
    EXPECT_EQ(offsets_in_order(), (std::vector<FileOffset>{8, 7}));
    EXPECT_EQ(undo_step().offset, 8u);
    EXPECT_EQ(undo_step().offset, 7u);
    EXPECT_EQ(undo_step().outcome, StepOutcome::nothing_left);
}

TEST_F(EditLogTest, SeveralBytesOfOneStepGoBackTogether)
{
    start_step();
    apply_edit(100, 0x00, 0xC3);
    apply_edit(101, 0x00, 0xA9);
    finish_step();
    type(200, 0x01);
    undo_step();
    StepResult both = undo_step();
    // A step of several bytes reports the offset of its first edit.
    EXPECT_EQ(both.offset, 100u);
    EXPECT_EQ(change_count(), 0u);
    redo_step();
    EXPECT_EQ(offsets_in_order(), (std::vector<FileOffset>{100, 101}));
}

TEST_F(EditLogTest, AHalfTypedByteKeepsTheEntryItMadeUntilUndone)
{
    // The step stays open: with no finish_step, an entry whose old and new values are equal
    // remains, and undo must cope with that.
    start_step();
    apply_edit(9, 0x00, 0x00);  // a high digit 0 on a 00 byte
    ASSERT_NE(change_at(9), nullptr);
    EXPECT_EQ(undo_step().offset, 9u);
    EXPECT_EQ(change_at(9), nullptr);
    EXPECT_EQ(undo_step().outcome, StepOutcome::nothing_left);
}

TEST_F(EditLogTest, ANewEditDropsWhatCouldHaveBeenRedone)
{
    type(1, 0x11);
    type(2, 0x22);
    undo_step();
    start_step();  // even a step that turns out to change nothing
    EXPECT_EQ(redo_step().outcome, StepOutcome::nothing_left);
}

TEST_F(EditLogTest, ADiscardIsOneStepThatBringsTheListBackInItsOrder)
{
    type(30, 0x03);
    type(10, 0x01);
    type(20, 0x02);
    discard_all_changes();
    EXPECT_EQ(change_count(), 0u);
    discard_all_changes();  // nothing pending: no step
    StepResult back = undo_step();
    EXPECT_TRUE(back.whole_list);
    EXPECT_EQ(offsets_in_order(), (std::vector<FileOffset>{30, 10, 20}));
    EXPECT_EQ(change_at(10)->old_value, 0x00);
    EXPECT_EQ(change_at(10)->new_value, 0x01);
    EXPECT_TRUE(redo_step().whole_list);
    EXPECT_EQ(change_count(), 0u);
}

TEST_F(EditLogTest, ASavedStepTakenBackStartsFromTheFilesByteAsItIsNow)
{
    // Saved, then written by another program: the entry's old value is the file's, and
    // a byte the other program put back already needs no entry.
    type(4, 0x7A);
    type(9, 0x7A);
    save();
    write_behind(4, 0x51);
    write_behind(9, 0x00);
    // Both undos aim at 0x00. Byte 9 already holds it in the file, so no entry is needed; byte 4
    // holds 0x51, so its entry runs from 0x51 to 0x00.
    EXPECT_EQ(undo_step().offset, 9u);
    EXPECT_EQ(change_at(9), nullptr);
    EXPECT_EQ(undo_step().offset, 4u);
    ASSERT_NE(change_at(4), nullptr);
    EXPECT_EQ(change_at(4)->old_value, 0x51);
    EXPECT_EQ(change_at(4)->new_value, 0x00);
}

TEST_F(EditLogTest, ASavedStepTakenBackIsAChangeToSave)
{
    type(4, 0x41);
    write_file(file, [] {
        std::vector<std::uint8_t> saved(6000, 0x00);
        saved[4] = 0x41;
        return saved;
    }());
    changes_saved();
    EXPECT_EQ(change_count(), 0u);
    undo_step();
    ASSERT_NE(change_at(4), nullptr);
    EXPECT_EQ(change_at(4)->old_value, 0x41);
    EXPECT_EQ(change_at(4)->new_value, 0x00);
    // Redo returns to 0x41, which the file already holds, so the entry goes.
    redo_step();
    EXPECT_EQ(change_count(), 0u);
    EXPECT_EQ(shown(4), 0x41);
}

TEST_F(EditLogTest, AStepThatNeedsMoreEntriesThanTheListHasLeftIsRefusedWhole)
{
    for (FileOffset at = 0; at < change_limit; ++at)
        type(1000 + at, 0xFF);
    discard_all_changes();
    type(5, 0x55);
    save();
    undo_step();  // byte 5 back to 00: a pending change
    ASSERT_EQ(change_count(), 1u);
    // Bringing the discarded list back takes change_limit entries, but byte 5 occupies one. None
    // is restored, not even those that would fit.
    EXPECT_EQ(undo_step().outcome, StepOutcome::list_full);
    EXPECT_EQ(change_count(), 1u);
    EXPECT_EQ(shown(1000), 0x00);
    save();  // byte 5 saved as 00: the list has room again
    // The refused step stayed in the log, so the same undo succeeds once there is room.
    EXPECT_EQ(undo_step().outcome, StepOutcome::done);
    EXPECT_EQ(change_count(), change_limit);
    EXPECT_EQ(shown(1000), 0xFF);
}

TEST_F(EditLogTest, WithTheListFullANewByteIsRefusedAndNothingIsLogged)
{
    for (FileOffset at = 0; at < change_limit; ++at)
        type(at, 0x01);
    start_step();
    EXPECT_EQ(apply_edit(5000, 0x00, 0x77).effect, EditEffect::refused);
    finish_step();
    EXPECT_EQ(change_count(), change_limit);
    EXPECT_EQ(change_at(5000), nullptr);
    // The refused edit recorded nothing, so undo reaches the last accepted byte.
    EXPECT_EQ(undo_step().offset, change_limit - 1) << "the refused edit left a step";
    // A byte that has an entry still takes an edit.
    start_step();
    EditResult kept = apply_edit(3, 0x01, 0x02);
    EXPECT_EQ(kept.effect, EditEffect::updated_entry);
    EXPECT_EQ(kept.change.new_value, 0x02);
}

TEST_F(EditLogTest, PastItsLimitTheLogDropsItsOldestStepsAndSaysSoOnce)
{
    document.log.record_limit = 3;
    for (std::uint8_t i = 1; i <= 5; ++i)
        type(i, i);
    EXPECT_TRUE(tell_oldest_dropped());
    EXPECT_FALSE(tell_oldest_dropped());
    // Steps 1 and 2 are gone already; this one pushes out step 3, without a second notice.
    type(6, 6);
    EXPECT_FALSE(tell_oldest_dropped());
    for (FileOffset at = 6; at >= 4; --at)
        EXPECT_EQ(undo_step().offset, at);
    EXPECT_EQ(undo_step().outcome, StepOutcome::nothing_left);
    // Dropping a step loses only its undo: changes 1 to 3 are still pending.
    EXPECT_EQ(offsets_in_order(), (std::vector<FileOffset>{1, 2, 3}));
}

TEST_F(EditLogTest, AMillionStepsAreKeptAndTakenBack)
{
    constexpr std::uint32_t steps = 1'000'000;
    // Values run from 1 to 255 and move on every 16 steps, so a byte never gets its present value
    // or the file's 0x00. Offset 0 takes 1 at i = 0, 2 at i = 16, 255 at i = 4064 and 1 again at i
    // = 4080, and each edit counts as a step.
    for (std::uint32_t i = 0; i < steps; ++i)
        type(i % 16, static_cast<std::uint8_t>(i / 16 % 255 + 1));
    EXPECT_FALSE(tell_oldest_dropped());
    std::uint32_t undone = 0;
    while (undo_step().outcome == StepOutcome::done)
        ++undone;
    EXPECT_EQ(undone, steps);
    EXPECT_EQ(change_count(), 0u);
}

}  // namespace
}  // namespace qob_test
