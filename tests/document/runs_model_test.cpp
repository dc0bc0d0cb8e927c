// The pending runs and the change list checked against a plain model: random runs (some
// over others, some over entries), typed bytes inside and outside them, undo, redo,
// discards and saves, and after each step every byte read is the model's, each byte that
// differs from the file is pending, no entry lies inside a run, and a save leaves the
// file holding what was shown.
#include <fstream>
#include <random>

#include "document/write_run.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

class RunsModelTest : public QobTest {
protected:
    static constexpr std::size_t file_size = 3000;

    void start(std::uint32_t seed)
    {
        random.seed(seed);
        disk = pattern_bytes(file_size, seed);
        path = make_file(disk);
        ASSERT_EQ(open_file(path.c_str()), 0);
        history = {disk};
        done = 0;
    }

    std::vector<std::uint8_t> shown()
    {
        std::vector<std::uint8_t> bytes(file_size);
        EXPECT_EQ(read_span(0, bytes.data(), bytes.size()), file_size);
        return bytes;
    }

    // A new step: what could be redone goes.
    void stepped(std::vector<std::uint8_t> now)
    {
        history.resize(done + 1);
        history.push_back(std::move(now));
        ++done;
    }

    void make_run()
    {
        FileOffset offset = random() % (file_size - 1);
        std::size_t length = 1 + random() % std::min<std::size_t>(600, file_size - offset);
        std::vector<std::uint8_t> bytes(length);
        for (std::uint8_t& b : bytes)
            b = static_cast<std::uint8_t>(random() % 4 == 0 ? 0x11 : random());
        ASSERT_EQ(write_bytes(offset, bytes).outcome, RunOutcome::done);
        std::vector<std::uint8_t> now = history[done];
        std::copy(bytes.begin(), bytes.end(), now.begin() + static_cast<std::ptrdiff_t>(offset));
        stepped(now);
    }

    void type_byte()
    {
        FileOffset offset = random() % file_size;
        auto value = static_cast<std::uint8_t>(random() % 3 == 0 ? disk[offset] : random());
        std::uint8_t before = history[done][offset];
        bool room = !needs_entry(offset) || change_count() < change_limit;
        start_step();
        EditResult result = apply_edit(offset, before, value);
        finish_step();
        ASSERT_EQ(result.effect == EditEffect::refused, !room);
        history.resize(done + 1);  // a new step, even an empty one, ends what could be redone
        if (room && value != before) {
            std::vector<std::uint8_t> now = history[done];
            now[offset] = value;
            stepped(now);
        }
    }

    void replay(bool backward)
    {
        StepResult result = backward ? undo_step() : redo_step();
        bool left = backward ? done > 0 : done + 1 < history.size();
        ASSERT_EQ(result.outcome != StepOutcome::nothing_left, left);
        if (result.outcome == StepOutcome::done)
            done = backward ? done - 1 : done + 1;
    }

    void discard()
    {
        bool pending = changes_pending();
        discard_all_changes();
        if (pending)
            stepped(disk);  // with nothing pending no step, and what could be redone stays
    }

    // What a save writes: every pending byte with the value shown.
    void save()
    {
        std::vector<std::uint8_t> now = shown();
        {
            std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
            file.write(reinterpret_cast<const char*>(now.data()), static_cast<std::streamsize>(now.size()));
        }
        changes_saved();
        disk = now;
        ASSERT_EQ(read_file(path), disk);
    }

    void check(const std::string& where)
    {
        SCOPED_TRACE(where);
        std::vector<std::uint8_t> bytes = shown();
        ASSERT_EQ(bytes, history[done]);
        FileOffset total = 0;
        for (const ::Run& run : runs_in_order()) {
            total += run.length();
            for (FileOffset at = run.offset; at < run.end(); ++at)
                ASSERT_EQ(change_at(at), nullptr) << "an entry inside a run at " << at;
        }
        ASSERT_EQ(run_bytes(), total);
        ASSERT_LE(change_count(), change_limit);
        for (std::size_t i = 0; i < file_size; ++i) {
            if (bytes[i] != disk[i]) {
                ASSERT_TRUE(byte_pending(i)) << "a changed byte not pending at " << i;
            }
        }
    }

    std::mt19937 random;
    std::filesystem::path path;
    std::vector<std::uint8_t> disk;
    std::vector<std::vector<std::uint8_t>> history;  // what each step left shown
    std::size_t done = 0;
};

TEST_F(RunsModelTest, RandomRunsEntriesUndoRedoDiscardsAndSavesShowWhatTheModelSays)
{
    for (std::uint32_t seed = 1; seed <= 30 && !HasFatalFailure(); ++seed) {
        reset_all_state();
        start(seed);
        for (int step = 0; step < 300 && !HasFatalFailure(); ++step) {
            int roll = static_cast<int>(random() % 100);
            if (roll < 20)
                make_run();
            else if (roll < 55)
                type_byte();
            else if (roll < 75)
                replay(true);
            else if (roll < 90)
                replay(false);
            else if (roll < 94)
                discard();
            else
                save();
            check("seed " + std::to_string(seed) + ", step " + std::to_string(step) + ", roll " + std::to_string(roll));
        }
    }
}

}  // namespace
}  // namespace qob_test
