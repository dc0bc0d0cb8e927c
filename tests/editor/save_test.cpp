/*
 * Drives saving, discarding and leaving through scripted keys on real files, and compares the
 * file's bytes and mode, the change list and the screen with what must be left. A test starts the
 * editor on a file, types bytes, queues its answers and presses Alt+S; user.waits then holds the
 * screen of each wait for a key. Failures come from faults injected by platform call, from mounts
 * and inode flags, and from changes another program would make, run while a question or a device
 * error waits. The device errors go to a logging handler that shares device_log with the tests,
 * unless a test installs another handler.
 */
#include "editor/save.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/keyboard.h"
#include "console/screen.h"
#include "document/write_run.h"
#include "editor/edit.h"
#include "editor/loop.h"
#include "hooks/critical_error.h"
#include "platform/file.h"
#include "window/cursor.h"
#include "window/edit_state.h"
#include "window/page.h"
#include "window/render.h"
#include "support/capabilities.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

const std::string bar_23 = "Alt+ \xB3 (G)oto File Offset    (C)alculator       (M)ode Of Edit        \xB3 Home End";
const std::string save_question = " Save Changes To File ?";
const std::string read_only_question = " File Has Read-Only Attribute ON, Save Changes Anyways ?";
// The two lines tell whether bytes may have reached the file. A refused open or a failing first
// write gives this one; a failing sync or close, or a write that fails after another went through,
// gives the next.
const std::string kept_line = " Changes are kept. Press Any Key To Continue.";
const std::string partly_kept_line = " Changes are kept; some may be in the file already. Press Any Key To Continue.";

// The text must not exceed 80 characters: the count is unsigned, so a longer one would ask for a
// huge string and throw. Notes that contain a path are padded and cut with substr instead.
std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// Device errors met during a save, and the mode the file had at that moment.
struct DeviceLog {
    // The codes in the order the handler got them. In the tests below an I/O error comes as 10, a
    // full disk or quota as 20 and a read-only file system as 0.
    std::vector<int> codes;
    // Set by start_file; while it is empty the handler looks up no mode.
    std::string path;
    // Stays 0 when no device error came or the file was gone from its name, so a comparison with a
    // real mode fails then.
    unsigned mode_seen = 0;
    // Good for one error only: the handler puts it back to abort after use.
    platform::DeviceAnswer answer = platform::DeviceAnswer::abort;
    std::function<void()> meanwhile;  // run while the box waits
};
// Global because the handler is a free function that gets no test object; SetUp clears it for each
// test.
DeviceLog device_log;

// Takes the place of the box a user would answer. It records the error and the file's mode at that
// moment, lets the test act as another program, then gives the answer prepared in device_log. It
// reads no key, so it adds nothing to user.waits.
platform::DeviceAnswer logging_handler(int code, int)
{
    device_log.codes.push_back(code);
    struct stat st {};
    // Read before meanwhile runs, so this is the mode the save itself works under and not one that
    // the test's other program sets.
    if (!device_log.path.empty() && ::stat(device_log.path.c_str(), &st) == 0)
        device_log.mode_seen = st.st_mode & 07777;
    if (device_log.meanwhile)
        device_log.meanwhile();
    platform::DeviceAnswer answer = device_log.answer;
    // A Retry counts once. If the same error came back, the second call would abort, so a lasting
    // fault ends the save and can't keep the test in a loop.
    device_log.answer = platform::DeviceAnswer::abort;
    return answer;
}

// The mask keeps the set-ID and sticky bits beside the permissions. When the stat fails the test
// is marked failed and the zeroed struct gives mode 0.
unsigned mode_of(const std::filesystem::path& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

// The mask lets a caller pass a whole byte for its low digit: 0xA7 gives '7', and 0xA7 >> 4 gives
// 'A'.
KeyWord hex_key(int digit) { return char_key("0123456789ABCDEF"[digit & 15]); }

class SaveTest : public QobTest {
protected:
    void SetUp() override
    {
        QobTest::SetUp();
        // Besides old codes this drops the last test's meanwhile, which may hold references to
        // locals that no longer exist.
        device_log = {};
        platform::set_device_error_handler(logging_handler);
    }
    void TearDown() override
    {
        // Newest first, so a mount that lies on or inside an older one goes before it. MNT_DETACH
        // takes the mount away even while a file on it is still open.
        for (auto it = mounts.rbegin(); it != mounts.rend(); ++it)
            ::umount2(it->c_str(), MNT_DETACH);
        mounts.clear();
        QobTest::TearDown();
    }

    void start(const std::vector<std::uint8_t>& bytes, unsigned mode = 0644)
    {
        start_file(make_file(bytes), mode);
    }
    void start_file(const std::filesystem::path& path, unsigned mode = 0644)
    {
        file = path;
        // The mode is set only if it differs, because on a read-only mount chmod fails even when
        // it would change nothing.
        if (mode_of(file) != mode) {
            ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        }
        device_log.path = file.string();
        open_editor(file);
        user.take_keyboard();
        // Turns editing on, without which the digits typed later would change no byte.
        press(key_alt_e);
    }
    // Types value into the byte at offset through the hexadecimal field.
    void type_byte_at(std::uint32_t offset, std::uint8_t value)
    {
        place_cursor_on(offset);
        // The first digit leaves the byte half typed; the second completes it and moves the cursor
        // on, so after a value typed at offset 4 the cursor stands on 5.
        press({hex_key(value >> 4), hex_key(value)});
    }
    // Saves with the answers given, one key at a time.
    void save_with(std::initializer_list<KeyWord> keys)
    {
        // The answers must be queued first, since the press returns only after the save has asked
        // its question and shown its messages.
        user.answer(keys);
        press(key_alt_s);
    }
    std::vector<std::uint32_t> pending() const
    {
        // The offsets are narrowed to 32 bits, which is enough for the files of a few MiB used
        // here.
        std::vector<std::uint32_t> offsets;
        for (const Change& change : changes_in_order())
            offsets.push_back(static_cast<std::uint32_t>(change.offset));
        return offsets;
    }
    // Returns false where the mount is refused, as it is without the privilege. It can't skip the
    // test itself, because GTEST_SKIP only leaves the function it stands in; the caller has to do
    // that.
    bool mount_or_skip(const char* source, const std::filesystem::path& target, const char* type,
                       unsigned long flags, const char* options)
    {
        std::filesystem::create_directories(target);
        if (::mount(source, target.c_str(), type, flags, options) != 0)
            return false;
        // Noted only after it succeeded, so TearDown unmounts just what was really mounted.
        mounts.push_back(target.string());
        return true;
    }
    // Starts on a sparse 1 MiB file on a full 256 KiB tmpfs: its first 16 bytes are data,
    // and a byte written into its hole needs a block the disk no longer has. false
    // without a tmpfs.
    bool start_on_full_disk(unsigned mode = 0644)
    {
        small = dir / "small";
        if (!mount_or_skip("qob-test", small, "tmpfs", 0, "size=256k"))
            return false;
        auto path = small / "data.bin";
        write_file(path, std::vector<std::uint8_t>(16, 0x61));
        // Lengthening a file this way allocates no blocks: it is 1,048,576 bytes long on a disk of
        // 262,144 and has storage only for the start, where its 16 bytes lie.
        std::filesystem::resize_file(path, 1 << 20);
        std::vector<std::uint8_t> chunk(4096, 0xFF);
        FILE* filler = std::fopen((small / "filler").c_str(), "wb");
        EXPECT_NE(filler, nullptr);
        // Writes until a chunk no longer goes in whole, which means the disk is full. The data
        // file has to be written before this, or its own first block would find no room.
        while (filler && std::fwrite(chunk.data(), 1, chunk.size(), filler) == chunk.size()) {
        }
        if (filler)
            std::fclose(filler);
        start_file(path, mode);
        return true;
    }

    std::filesystem::path file;
    std::filesystem::path small;
    std::vector<std::string> mounts;
};

TEST_F(SaveTest, SaveWritesEveryNewestByteAndKeepsLengthAndMode)
{
    auto bytes = pattern_bytes(5000);
    start(bytes, 0640);
    auto want = bytes;
    // The first and the last byte of the file, the last byte of the first 320-byte page, an offset
    // typed twice of which only 0x55 may arrive, a byte typed with the value it already had, and a
    // zero.
    const std::pair<std::uint32_t, std::uint8_t> edits[] = {
        {0, 0x11}, {4999, 0x22}, {319, 0x33}, {2000, 0x44}, {2000, 0x55}, {7, bytes[7]}, {4096, 0x00}};
    for (auto [offset, value] : edits) {
        type_byte_at(offset, value);
        want[offset] = value;
    }
    place_cursor(page.page_base, 3);
    // Read before the save empties the list. Taking the number from the list leaves open how the
    // offset typed twice and the byte typed with its old value are counted.
    std::uint32_t count = change_count();
    save_with({char_key('y')});
    ASSERT_EQ(user.waits.size(), 1u);
    EXPECT_EQ(user.waits[0].text(23), padded(save_question));
    EXPECT_EQ(user.waits[0].text(24), padded(" [Y/N/ENTER/ESC] :"));
    EXPECT_EQ(user.waits[0].attrs(23), std::vector<std::uint8_t>(80, 0x4A));
    EXPECT_EQ(user.waits[0].column, 20);
    EXPECT_EQ(user.waits[0].row, 24);

    EXPECT_EQ(read_file(file), want);
    EXPECT_EQ(mode_of(file), 0640u);
    EXPECT_EQ(change_count(), 0u);
    // The page shows the file again: nothing changed, status blank, bar back, cursor on
    // the same byte.
    for (int row = 3; row <= 22; ++row)
        for (std::uint8_t attr : screen_attrs(row, 17, 80))
            EXPECT_NE(attr, 0x4F);
    EXPECT_EQ(screen_text(1, 65, 75), std::string(11, ' '));
    // The note tells what was written where, until the next key puts the bar back.
    std::string note = " Saved " + std::to_string(count) + " bytes to " + file.string() + ".";
    // The path may make the note longer than the row, so the expected text is filled up with
    // blanks and cut at 80.
    EXPECT_EQ(screen_text(23), (note + std::string(80, ' ')).substr(0, 80));
    EXPECT_EQ(page.cursor_index, 3);
    EXPECT_EQ(cursor_column(), digit_column(3));
    // Without changes Alt+S asks nothing.
    save_with({char_key('y')});
    // The queued answer is still there and no new wait was recorded: nothing was asked.
    EXPECT_EQ(user.answers.size(), 1u);
    EXPECT_EQ(user.waits.size(), 1u);
}

// A save of more than 4 MiB shows its bar under the note that Esc can't stop it; keys
// typed meanwhile are dropped, and every byte of the runs and entries goes in.
TEST_F(SaveTest, ALargeSaveShowsItsBarAndDropsTheKeysTypedMeanwhile)
{
    auto bytes = pattern_bytes(6 << 20);
    start(bytes, 0644);
    // 5,242,880 bytes, so that the save passes the 4 MiB from which the bar is shown. They go in
    // as one run, while the byte typed below becomes an entry of the change list; one save has to
    // write both kinds.
    std::vector<std::uint8_t> run(5 << 20, 0x5A);
    ASSERT_EQ(write_bytes(4096, run).outcome, RunOutcome::done);
    type_byte_at(10, 0x77);
    auto want = bytes;
    std::copy(run.begin(), run.end(), want.begin() + 4096);
    want[10] = 0x77;
    std::vector<std::string> seen;
    // Called when the save looks at the keyboard. Only the first call records the rows and types
    // an Esc; without the test for that, later calls would go on adding keys.
    user.on_poll = [&] {
        if (!seen.empty())
            return;
        seen.push_back(screen_text(23));
        seen.push_back(screen_text(24));
        push_key(key_esc);
    };
    save_with({char_key('y')});
    // The function refers to locals of this test, so it is taken away as soon as the save is over.
    user.on_poll = nullptr;
    ASSERT_EQ(seen.size(), 2u) << "the save looked at the keyboard";
    EXPECT_EQ(seen[0], padded(" Saving: Esc can't stop a save."));
    EXPECT_EQ(read_file(file), want);
    EXPECT_EQ(run_count(), 0u);
    EXPECT_EQ(change_count(), 0u);
    EXPECT_EQ(key_waiting(), key_none) << "the keys typed during the save were dropped";
    // The run and the one typed byte are counted together: 5,242,880 + 1 = 5,242,881.
    std::string note = " Saved " + std::to_string(run.size() + 1) + " bytes to " + file.string() + ".";
    EXPECT_EQ(screen_text(23), (note + std::string(80, ' ')).substr(0, 80));
}

struct AnswerCase {
    const char* name;
    // The keys in the order they are pressed at the question; only the last one of a row answers
    // it.
    std::vector<KeyWord> keys;
    bool saved;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

const AnswerCase answer_cases[] = {
    {"y", {char_key('y')}, true},
    {"Y", {char_key('Y')}, true},
    {"enter", {key_enter}, true},
    {"n", {char_key('n')}, false},
    {"N", {char_key('N')}, false},
    {"esc", {key_esc}, false},
    // Space, Alt+Y and Ctrl+Enter are no answers: the question waits on.
    {"no_answers_then_y", {char_key(' '), 0x1500, 0x1C0A, char_key('y')}, true},
    {"no_answers_then_n", {char_key(' '), 0x1500, 0x1C0A, char_key('n')}, false},
};

class SaveAnswer : public SaveTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(SaveAnswer, SavesOrKeepsTheChanges)
{
    const AnswerCase& c = GetParam();
    auto bytes = pattern_bytes(100);
    start(bytes);
    type_byte_at(10, 0xAB);
    // save_with takes an initializer list, which can't be made from the row's vector, so the keys
    // are assigned and Alt+S is pressed by hand.
    user.answers.assign(c.keys.begin(), c.keys.end());
    press(key_alt_s);
    // One wait for each key: with three keys that are no answers before the y the question has
    // waited four times, and it hasn't closed on any of the three.
    EXPECT_EQ(user.waits.size(), c.keys.size());
    EXPECT_EQ(read_file(file)[10], c.saved ? 0xAB : bytes[10]);
    EXPECT_EQ(change_count(), c.saved ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(SaveTest, SaveAnswer, ::testing::ValuesIn(answer_cases), case_name<AnswerCase>);

TEST_F(SaveTest, DeclinedSaveLeavesEverythingAsItWasAHalfTypedByteIncluded)
{
    auto bytes = pattern_bytes(1000);
    start(bytes);
    type_byte_at(40, 0x99);
    place_cursor(page.page_base, 50);
    // Only the high digit, which already makes an entry: with the byte at 40 the list holds two.
    press(char_key('7'));
    auto screen_before = console.cells;
    int column = cursor_column();
    save_with({char_key('n')});
    EXPECT_EQ(console.cells, screen_before);
    EXPECT_EQ(cursor_column(), column);
    EXPECT_EQ(cursor_row(), pane_row(50));
    EXPECT_EQ(editing.next_digit, low_digit);
    EXPECT_EQ(change_count(), 2u);
    EXPECT_EQ(read_file(file), bytes);
    // The low digit still completes the half-typed byte.
    press(char_key('1'));
    // The 7 typed before the question and the 1 typed after it make 0x71, so the declined save
    // didn't lose the place inside the byte.
    EXPECT_EQ(page.buffer[50], 0x71);
}

TEST_F(SaveTest, HalfTypedByteIsSavedWithItsNewHighDigit)
{
    std::vector<std::uint8_t> bytes(64, 0x3C);
    start(bytes);
    place_cursor(page.page_base, 9);
    press(char_key('7'));
    save_with({key_enter});
    // The high digit of 0x3C becomes 7 and the low digit C stays, which gives 0x7C.
    bytes[9] = 0x7C;
    EXPECT_EQ(read_file(file), bytes);
    // The save ends the half-typed state: the next digit typed is a high digit again.
    EXPECT_EQ(editing.next_digit, high_digit);
}

struct ModeCase {
    const char* name;
    unsigned mode;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

// 0464 is the case that splits users: its owner may not write although the group may, while root
// can write since some write bit is set.
const ModeCase mode_cases[] = {{"rw_r_r", 0644},     {"r_r_r", 0444},          {"r_only_owner", 0400},
                               {"r_rw_r", 0464},     {"setuid_rw_r_r", 04644}, {"setgid_r_r_r", 02444},
                               {"sticky_r_r_r", 01444}};

class SaveMode : public SaveTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SaveMode, ReadOnlyGetsTheStrongerQuestionAndTheModeComesBackExactly)
{
    const unsigned mode = GetParam().mode;
    bool root = ::geteuid() == 0;
    auto bytes = pattern_bytes(300);
    start(bytes, mode);
    // What counts as read-only depends on who runs the test: for root no write bit may be set at
    // all, for anyone else the owner's bit decides. 0464 is thus read-only for the owner and not
    // for root.
    bool read_only = root ? (mode & 0222) == 0 : (mode & 0200) == 0;
    type_byte_at(299, 0xEE);
    // A failing sync shows, through the device-error handler, the mode while writing;
    // Retry lets the save go on.
    platform::inject_fault(platform::FileCall::sync, EIO, 1);
    device_log.answer = platform::DeviceAnswer::retry;
    save_with({char_key('y')});
    ASSERT_EQ(user.waits.size(), 1u);
    EXPECT_EQ(user.waits[0].text(23), padded(read_only ? read_only_question : save_question));
    bytes[299] = 0xEE;
    EXPECT_EQ(read_file(file), bytes);
    EXPECT_EQ(mode_of(file), mode);
    EXPECT_EQ(change_count(), 0u);
    ASSERT_EQ(device_log.codes, std::vector<int>{10});
    // Only the owner's write bit is added, and only when this user can't write.
    unsigned added = !root && read_only ? 0200u : 0u;
    // The upper bits are left out here, because a write by an ordinary user can clear setuid and
    // setgid for a time. The check of the mode after the save covers them.
    EXPECT_EQ(device_log.mode_seen & 0777, (mode | added) & 0777);
}

INSTANTIATE_TEST_SUITE_P(SaveTest, SaveMode, ::testing::ValuesIn(mode_cases), case_name<ModeCase>);

// Answers a failing sync with Retry after arranging that putting the mode back fails.
platform::DeviceAnswer fail_mode_restore(int code, int drive)
{
    // Injected here, at the sync, and not before the save: adding the owner's write bit also sets
    // the mode, and an earlier fault would hit that step instead of the restore.
    platform::inject_fault(platform::FileCall::set_mode, EPERM, 1);
    // Called for its log; the answer it returns is dropped, since this handler wants Retry in any
    // case.
    logging_handler(code, drive);
    return platform::DeviceAnswer::retry;
}

TEST_F(SaveTest, OwnerWriteBitIsAddedOnlyWhenTheOpenIsRefusedAndOnlyWhileWriting)
{
    auto bytes = pattern_bytes(100);
    start(bytes, 0444);
    type_byte_at(3, 0x03);
    // Refuses the first open even for root, who could otherwise write a 0444 file and would never
    // need the added bit.
    platform::inject_fault(platform::FileCall::open_update, EACCES, 1);
    platform::inject_fault(platform::FileCall::sync, EIO, 1);
    device_log.answer = platform::DeviceAnswer::retry;
    save_with({char_key('y')});
    EXPECT_EQ(device_log.mode_seen, 0644u);
    EXPECT_EQ(mode_of(file), 0444u);
    EXPECT_EQ(read_file(file)[3], 0x03);

    // The bytes are saved but the mode can't be put back: said so, and the list is empty
    // since the file holds the changes.
    type_byte_at(4, 0x04);
    platform::inject_fault(platform::FileCall::open_update, EACCES, 1);
    platform::inject_fault(platform::FileCall::sync, EIO, 1);
    platform::set_device_error_handler(fail_mode_restore);
    save_with({char_key('y'), char_key(' ')});
    // Counted over both saves: the first save's question, this save's question and then the
    // message, which is why the message is at index 2.
    ASSERT_EQ(user.waits.size(), 3u);
    EXPECT_EQ(user.waits[2].text(23), padded(" Saved, but the file's mode can't be put back: Operation not permitted."));
    EXPECT_EQ(user.waits[2].text(24), padded(" Press Any Key To Continue."));
    EXPECT_EQ(change_count(), 0u);
    EXPECT_EQ(read_file(file)[4], 0x04);
    // The write bit that was added for the save is still there, because the restore failed; the
    // file began as 0444.
    EXPECT_EQ(mode_of(file), 0644u);
}

struct SetIdCase {
    const char* name;
    unsigned mode;
    unsigned while_writing;  // as the sync's box sees it
};
void PrintTo(const SetIdCase& c, std::ostream* os) { *os << c.name; }
// The last column follows from the mode in two steps: the owner's write bit is added if it is
// missing, then a write clears the set-ID bits that mark a privilege. 04555 becomes 04755 and then
// 00755.
const SetIdCase set_id_cases[] = {
    {"setuid_and_setgid_cleared", 06755, 00755},
    {"setuid_cleared", 04644, 00644},
    {"setgid_without_group_execute_stays", 02644, 02644},  // it marks locking, not a privilege
    {"write_bit_added_and_setuid_cleared", 04555, 00755},
    {"write_bit_added", 00444, 00644},
};

class SetIdBits : public SaveTest, public ::testing::WithParamInterface<SetIdCase> {};

TEST_P(SetIdBits, ThatTheWritesClearedComeBackAndNothingElseChanges)
{
    const SetIdCase& c = GetParam();
    // Root's CAP_FSETID keeps writes from clearing set-ID bits, and CAP_DAC_OVERRIDE lets
    // it write a file its mode forbids: without them the save meets what any user meets.
    WithoutCapabilities as_user({CAP_DAC_OVERRIDE, CAP_FSETID});
    // An ordinary user has no such capabilities to begin with, so only root has to skip when they
    // can't be dropped.
    if (::geteuid() == 0 && !as_user.dropped())
        GTEST_SKIP() << "can't drop CAP_FSETID";
    auto bytes = pattern_bytes(300);
    start(bytes, c.mode);
    type_byte_at(7, 0x77);
    platform::inject_fault(platform::FileCall::sync, EIO, 1);
    device_log.answer = platform::DeviceAnswer::retry;
    save_with({char_key('y')});
    // The sync comes after the writes, so the handler sees the mode with the bits already cleared
    // and before the save puts them back.
    EXPECT_EQ(device_log.mode_seen, c.while_writing);
    EXPECT_EQ(mode_of(file), c.mode);
    EXPECT_EQ(read_file(file)[7], 0x77);
    EXPECT_EQ(change_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(SaveTest, SetIdBits, ::testing::ValuesIn(set_id_cases), case_name<SetIdCase>);

struct ChmodCase {
    const char* name;
    unsigned mode;
    unsigned chmod_to;
    bool while_box_waits;  // else while the question waits
};
void PrintTo(const ChmodCase& c, std::ostream* os) { *os << c.name; }
// The modes are chosen so that a wrong restore shows. In the third case the save turns 0444 into
// 0644 and the other program then sets 0640; putting 0444 back would undo that program's work. In
// the last one setuid is set after the write and must stay.
const ChmodCase chmod_cases[] = {
    {"to_600_while_the_read_only_question_waits", 0444, 0600, false},
    {"to_640_while_the_question_waits", 0644, 0640, false},
    {"to_640_while_the_box_waits_after_the_write_bit_was_added", 0444, 0640, true},
    {"to_4755_while_the_box_waits", 0755, 04755, true},
};

class OtherProgramsChmod : public SaveTest, public ::testing::WithParamInterface<ChmodCase> {};

TEST_P(OtherProgramsChmod, DuringTheSaveStands)
{
    const ChmodCase& c = GetParam();
    WithoutCapabilities as_user({CAP_DAC_OVERRIDE, CAP_FSETID});
    if (::geteuid() == 0 && !as_user.dropped())
        GTEST_SKIP() << "can't drop CAP_DAC_OVERRIDE";
    start(pattern_bytes(100), c.mode);
    type_byte_at(1, 0x11);
    auto other_chmod = [&] { ASSERT_EQ(::chmod(file.c_str(), c.chmod_to), 0); };
    if (c.while_box_waits) {
        platform::inject_fault(platform::FileCall::sync, EIO, 1);
        device_log.answer = platform::DeviceAnswer::retry;
        device_log.meanwhile = other_chmod;
    } else {
        // Runs at each wait, with the wait already recorded; the size tells the first one, the
        // save's question, from any later one.
        user.on_wait = [&] {
            if (user.waits.size() == 1)
                other_chmod();
        };
    }
    save_with({char_key('y')});
    EXPECT_EQ(read_file(file)[1], 0x11);
    EXPECT_EQ(mode_of(file), c.chmod_to);
    EXPECT_EQ(change_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(SaveTest, OtherProgramsChmod, ::testing::ValuesIn(chmod_cases), case_name<ChmodCase>);

// The real box: Abort in a box a save raised fails that save and keeps everything.
int program_ends = 0;
// Counts the calls instead of ending the process. A count of 0 afterwards shows that Abort ended
// only the save.
void record_end() { ++program_ends; }

TEST_F(SaveTest, AbortInTheSavesBoxFailsTheSaveKeepsTheListAndPutsTheModeBack)
{
    WithoutCapabilities as_user({CAP_DAC_OVERRIDE, CAP_FSETID});
    if (!start_on_full_disk(0444))
        GTEST_SKIP() << "no tmpfs mount here";
    // Replaces the logging handler from SetUp with the editor's own box. Abort is now a key that
    // the box reads, so the box takes one of the queued answers and adds a wait.
    install_critical_error_handler();
    program_ends = 0;
    critical_error.end_program = record_end;
    type_byte_at(5, 0x35);
    type_byte_at(700000, 0x5A);
    auto screen_before = console.cells;
    // Yes; the box for the full disk: Abort; the failure's message: a key.
    save_with({char_key('y'), 0x1E61, char_key(' ')});
    // The question, the box and the failure's message.
    ASSERT_EQ(user.waits.size(), 3u);
    EXPECT_EQ(user.waits[2].text(23), padded(" Save failed while writing the file: No space left on device."));
    EXPECT_EQ(user.waits[2].text(24), padded(partly_kept_line));
    EXPECT_EQ(program_ends, 0);
    // Both entries stay, though the one at 5 lies in a block the file already had and may have
    // been written; saving it again does no harm.
    EXPECT_EQ(pending(), (std::vector<std::uint32_t>{5, 700000}));
    EXPECT_EQ(mode_of(file), 0444u);
    EXPECT_EQ(std::filesystem::file_size(file), 1u << 20);
    EXPECT_TRUE(console.cells == screen_before);
    // Editing goes on.
    type_byte_at(6, 0x36);
    EXPECT_EQ(change_count(), 3u);
}

TEST_F(SaveTest, AbortForARunningProgramsFileFailsTheSaveAndKeepsTheList)
{
    // A copy of sleep, running: the kernel refuses to open it for writing (ETXTBSY).
    auto program = dir / "sleeper";
    std::filesystem::copy_file("/bin/sleep", program);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl(program.c_str(), "sleeper", "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The exec has happened once the child's executable is the copy.
    auto exe = "/proc/" + std::to_string(child) + "/exe";
    // Passed so that a link which can't be read yet counts as not ready and doesn't throw.
    std::error_code not_yet;
    // Until the exec, the link names the test program itself, and the copy could still be opened
    // for writing. The wait is at most 200 times 5 ms, one second.
    for (int i = 0; i < 200 && std::filesystem::read_symlink(exe, not_yet) != program; ++i)
        ::usleep(5000);
    auto bytes = read_file(program);
    // Handing the file's own mode to start_file keeps it from changing the mode of the running
    // program.
    unsigned mode = mode_of(program);
    start_file(program, mode);
    install_critical_error_handler();
    program_ends = 0;
    critical_error.end_program = record_end;
    type_byte_at(100, 0x42);
    // Yes; the "Sharing Violation" box: Abort; the failure's message: a key.
    save_with({char_key('y'), 0x1E61, char_key(' ')});
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The checks that can leave the test come only after the child has been killed and waited for,
    // so a failure leaves no process behind.
    ASSERT_EQ(user.waits.size(), 3u);
    EXPECT_EQ(user.waits[1].text(9, 23, 47), "ERROR : Sharing Violation");
    EXPECT_EQ(user.waits[2].text(23), padded(" Save failed, can't open the file for writing: Text file busy."));
    EXPECT_EQ(user.waits[2].text(24), padded(kept_line));
    EXPECT_EQ(program_ends, 0);
    EXPECT_EQ(pending(), std::vector<std::uint32_t>{100});
    EXPECT_EQ(read_file(program), bytes);
    EXPECT_EQ(mode_of(program), mode);
}

// Sets or clears inode flags (chattr); false when the file system refuses.
bool set_inode_flags(const std::filesystem::path& path, int flags)
{
    // Opening for reading is enough for the ioctl, and it has to be: an immutable file can't be
    // opened for writing, not even to clear the flag.
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    // The call replaces the whole set of flags and doesn't add to it, so passing 0 clears the flag
    // set before.
    bool ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

const char immutable_message[] = " Save failed: the file is marked immutable (chattr +i), so it can't be changed.";
const char append_only_message[] = " Save failed: the file is marked append-only (chattr +a): no byte can change.";

struct FlagCase {
    const char* name;
    int flag;
    unsigned mode;
    const char* row_23;
};
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }
// Each flag comes with and without the write bits. The message must be the same in both, for
// adding the owner's bit wouldn't make the file writable.
const FlagCase flag_cases[] = {
    {"immutable", FS_IMMUTABLE_FL, 0644, immutable_message},
    {"immutable_read_only", FS_IMMUTABLE_FL, 0444, immutable_message},
    {"append_only", FS_APPEND_FL, 0644, append_only_message},
    {"append_only_read_only", FS_APPEND_FL, 0444, append_only_message},
};

class WriteForbiddingFlag : public SaveTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(WriteForbiddingFlag, IsNamedAndTheModeLeftAlone)
{
    const FlagCase& c = GetParam();
    auto bytes = pattern_bytes(100);
    start(bytes, c.mode);
    type_byte_at(9, 0x99);
    // Set only after start, because with the flag on the file its mode can't be changed any more.
    if (!set_inode_flags(file, c.flag))
        GTEST_SKIP() << "this file system takes no chattr flags";
    save_with({char_key('y'), char_key(' ')});
    // Cleared before the checks: if an assertion left the test earlier, the file would stay behind
    // and couldn't be deleted.
    set_inode_flags(file, 0);
    ASSERT_EQ(user.waits.size(), 2u);
    EXPECT_EQ(user.waits[1].text(23), padded(c.row_23));
    EXPECT_EQ(user.waits[1].text(24), padded(kept_line));
    EXPECT_EQ(read_file(file), bytes);
    EXPECT_EQ(mode_of(file), c.mode);
    EXPECT_EQ(change_count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(SaveTest, WriteForbiddingFlag, ::testing::ValuesIn(flag_cases), case_name<FlagCase>);

TEST_F(SaveTest, DiscardShowsTheFileAgainWithoutAsking)
{
    auto bytes = pattern_bytes(1000);
    start(bytes);
    type_byte_at(330, 0x01);
    type_byte_at(331, 0x02);
    int index = page.cursor_index;
    press(key_alt_a);
    EXPECT_TRUE(user.waits.empty());
    EXPECT_EQ(change_count(), 0u);
    EXPECT_EQ(page.cursor_index, index);
    // Offset 330 lies beyond the first 320 bytes, so the page may have moved; its place in the
    // buffer is counted from the page's own start.
    EXPECT_EQ(page.buffer[330 - page.page_base], bytes[330]);
    // The attribute of an unchanged byte; a changed one has 0x4F.
    EXPECT_EQ(attr_at(digit_column(330 - static_cast<int>(page.page_base)), pane_row(330 - static_cast<int>(page.page_base))),
              0x17);
    EXPECT_EQ(read_file(file), bytes);
    // Editing goes on from an empty list.
    type_byte_at(5, 0x55);
    EXPECT_EQ(change_count(), 1u);
}

// On the way out Y and Enter save and leave, N leaves without saving, and Esc goes back
// to the editor with every entry kept, the half-typed byte and the screen included.
struct ExitAnswerCase {
    const char* name;
    KeyWord answer;
    bool saved;
    // The result of finish_editor: false only for Esc, which keeps the editor open.
    bool ended;
};

void PrintTo(const ExitAnswerCase& c, std::ostream* os) { *os << c.name; }

const ExitAnswerCase exit_answer_cases[] = {
    {"y", char_key('y'), true, true},   {"enter", key_enter, true, true}, {"n", char_key('n'), false, true},
    {"N", char_key('N'), false, true}, {"esc", key_esc, false, false},
};

class WayOutQuestion : public SaveTest, public ::testing::WithParamInterface<ExitAnswerCase> {};

TEST_P(WayOutQuestion, YesNoOrBackToTheEditor)
{
    const ExitAnswerCase& c = GetParam();
    auto bytes = pattern_bytes(100);
    start(bytes);
    type_byte_at(0, 0x42);
    press(char_key('7'));  // a half-typed byte at offset 1
    int column = cursor_column();
    std::string bar = screen_text(23) + screen_text(24);
    user.answers = {c.answer};
    EXPECT_EQ(finish_editor(), c.ended);
    EXPECT_EQ(user.waits.size(), 1u);
    EXPECT_EQ(read_file(file)[0], c.saved ? 0x42 : bytes[0]);
    // After a real exit the file is closed and the cursor has its underline shape; the checks
    // further down are for Esc alone.
    if (c.ended) {
        EXPECT_EQ(document.file_handle, -1);
        EXPECT_EQ(console.cursor_shape, cursor_underline);
        return;
    }
    // The half-typed byte at 1 counts as an entry beside the finished one at 0.
    EXPECT_EQ(pending(), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(editing.next_digit, low_digit);
    EXPECT_EQ(cursor_column(), column);
    EXPECT_EQ(screen_text(23) + screen_text(24), bar);
    EXPECT_NE(document.file_handle, -1);
    // The next Esc asks again; N then leaves.
    user.answers = {char_key('n')};
    EXPECT_TRUE(finish_editor());
    // The whole file is compared, so neither the Esc nor the N may have written anything.
    EXPECT_EQ(read_file(file), bytes);
}

INSTANTIATE_TEST_SUITE_P(SaveTest, WayOutQuestion, ::testing::ValuesIn(exit_answer_cases), case_name<ExitAnswerCase>);

TEST_F(SaveTest, ThousandEntriesGoOutInOneSaveAndEditingWorksAgain)
{
    auto bytes = pattern_bytes(64 * 1024, 7);
    start(bytes);
    auto want = bytes;
    for (std::uint32_t i = 0; i < 1000; ++i) {
        // 6007 is odd, so multiplying by it modulo 65536 gives no offset twice: i = 10 gives 60070
        // and i = 11 gives 66077 - 65536 = 541. The thousand edits are therefore a thousand
        // entries, spread over the file in no rising order.
        std::uint32_t offset = (i * 6007u) % 65536u;
        // The complement differs from the old byte in each bit, so a byte that wasn't saved can't
        // be taken for one that was.
        auto value = static_cast<std::uint8_t>(~bytes[offset]);
        type_byte_at(offset, value);
        want[offset] = value;
    }
    ASSERT_EQ(change_count(), 1000u);
    save_with({char_key('y')});
    EXPECT_EQ(read_file(file), want);
    EXPECT_EQ(change_count(), 0u);
    type_byte_at(1, 0x10);
    EXPECT_EQ(change_count(), 1u);
}

TEST_F(SaveTest, ReadOnlyMountKeepsTheChangesUntilASaveCanWrite)
{
    auto inner = dir / "inner";
    std::filesystem::create_directories(inner);
    auto bytes = pattern_bytes(500);
    write_file(inner / "data.bin", bytes);
    auto view = dir / "view";
    // It takes two calls because the kernel ignores MS_RDONLY when it makes a bind mount; the
    // remount then sets it. Only the view becomes read-only, so the test can still look at the
    // file through inner.
    if (!mount_or_skip(inner.c_str(), view, nullptr, MS_BIND, nullptr) ||
        ::mount(nullptr, view.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        GTEST_SKIP() << "no read-only bind mount here";
    start_file(view / "data.bin");
    type_byte_at(1, 0x01);
    type_byte_at(2, 0x02);
    save_with({char_key('y'), char_key(' ')});
    ASSERT_EQ(user.waits.size(), 2u);
    EXPECT_EQ(user.waits[1].text(23), padded(" Save failed, can't open the file for writing: Read-only file system."));
    EXPECT_EQ(user.waits[1].text(24), padded(kept_line));
    EXPECT_EQ(user.waits[1].attrs(23), std::vector<std::uint8_t>(80, 0x4A));
    // One device error, answered with abort by the logging handler. It adds no wait, so the two
    // waits above are the question and the message.
    EXPECT_EQ(device_log.codes, std::vector<int>{0});
    EXPECT_EQ(pending(), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(screen_text(23), bar_23);
    // The byte is still drawn as changed after the failure, as its entry is still pending.
    EXPECT_EQ(attr_at(digit_column(1), 3), 0x4F);
    EXPECT_EQ(read_file(inner / "data.bin"), bytes);
    EXPECT_EQ(mode_of(inner / "data.bin"), 0644u);

    // Writable again: the kept changes go out.
    ASSERT_EQ(::mount(nullptr, view.c_str(), nullptr, MS_BIND | MS_REMOUNT, nullptr), 0);
    save_with({char_key('y')});
    bytes[1] = 0x01;
    bytes[2] = 0x02;
    EXPECT_EQ(read_file(inner / "data.bin"), bytes);
    EXPECT_EQ(change_count(), 0u);
}

TEST_F(SaveTest, FullFileSystemKeepsTheChanges)
{
    if (!start_on_full_disk())
        GTEST_SKIP() << "no tmpfs mount here";
    auto path = file;
    // The first byte lies in a block the file already has; the second needs a new one.
    type_byte_at(5, 0x35);
    type_byte_at(700000, 0x5A);
    save_with({char_key('y'), char_key(' ')});
    ASSERT_EQ(user.waits.size(), 2u);
    EXPECT_EQ(user.waits[1].text(23), padded(" Save failed while writing the file: No space left on device."));
    EXPECT_EQ(user.waits[1].text(24), padded(partly_kept_line));
    EXPECT_EQ(device_log.codes, std::vector<int>{20});
    EXPECT_EQ(pending(), (std::vector<std::uint32_t>{5, 700000}));
    // The first write had reached the file before the second found no room, which is why the
    // message says that some changes may be in it already.
    EXPECT_EQ(read_file(path)[5], 0x35);
    EXPECT_EQ(std::filesystem::file_size(path), 1u << 20);

    // Frees the blocks that the write into the hole needs, so the same entries can go out on the
    // next try.
    std::filesystem::remove(small / "filler");
    save_with({char_key('y')});
    EXPECT_EQ(change_count(), 0u);
    EXPECT_EQ(read_file(path)[700000], 0x5A);
    EXPECT_EQ(std::filesystem::file_size(path), 1u << 20);
}

// A UNIX socket bound at path, as a server would leave it.
void bind_socket_at(const std::filesystem::path& path)
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // Strictly less, since the path's terminating zero has to fit into the fixed array too;
    // snprintf would otherwise cut the path and bind another name.
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    // The bind creates the entry in the directory, and it stays there after the descriptor is
    // closed.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

enum class NowAtTheName { other_file, nothing, fifo, socket };
struct NameCase {
    const char* name;
    NowAtTheName now;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
const NameCase name_cases[] = {{"replaced", NowAtTheName::other_file},
                               {"removed", NowAtTheName::nothing},
                               {"fifo", NowAtTheName::fifo},
                               {"socket", NowAtTheName::socket}};

class ReplacedOrRemoved : public SaveTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ReplacedOrRemoved, FileIsNeverWrittenOrCreated)
{
    const NowAtTheName now = GetParam().now;
    auto bytes = pattern_bytes(200);
    start(bytes);
    type_byte_at(20, 0x20);
    // The same length as the old file, so the save can't tell the two apart by size and has to
    // notice that the name leads to another file.
    auto other = pattern_bytes(200, 9);
    std::filesystem::remove(file);
    if (now == NowAtTheName::other_file)
        write_file(file, other);
    if (now == NowAtTheName::fifo) {
        ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    }
    if (now == NowAtTheName::socket)
        bind_socket_at(file);
    // A FIFO without a reader is never opened (which would block, or fail with the "no
    // device" of a drive that isn't ready): no device box, the plain message.
    save_with({char_key('y'), char_key(' ')});
    ASSERT_EQ(user.waits.size(), 2u);
    EXPECT_EQ(user.waits[1].text(23), padded(" Save failed: the file was replaced or removed by another program."));
    EXPECT_TRUE(device_log.codes.empty());
    EXPECT_EQ(change_count(), 1u);
    if (now == NowAtTheName::other_file) {
        EXPECT_EQ(read_file(file), other);
        EXPECT_EQ(mode_of(file), 0644u);
    }
    if (now == NowAtTheName::nothing) {
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

INSTANTIATE_TEST_SUITE_P(SaveTest, ReplacedOrRemoved, ::testing::ValuesIn(name_cases), case_name<NameCase>);

// Replaced or removed by another program in the middle of the save, after the open
// (here while a write fault's box waits, then Retry): the bytes went to a file that is
// no longer at the name, so the save failed and says so, and every entry stays.
class MovedWhileWriting : public SaveTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(MovedWhileWriting, TheSaveFailsAndTheListStays)
{
    const NowAtTheName now = GetParam().now;
    auto bytes = pattern_bytes(400);
    start(bytes);
    type_byte_at(10, 0x10);
    type_byte_at(390, 0x39);
    auto other = pattern_bytes(400, 9);
    // The last argument lets one write pass first: byte 10 goes in, the write for 390 fails once,
    // and the Retry repeats it after meanwhile has moved the file away.
    platform::inject_fault(platform::FileCall::write, EIO, 1, 1);
    device_log.answer = platform::DeviceAnswer::retry;
    device_log.meanwhile = [&] {
        std::filesystem::remove(file);
        if (now == NowAtTheName::other_file)
            write_file(file, other);
    };
    save_with({char_key('y'), char_key(' ')});
    ASSERT_EQ(user.waits.size(), 2u);
    EXPECT_EQ(user.waits[1].text(23), padded(" Save failed: the file was replaced or removed by another program."));
    EXPECT_EQ(user.waits[1].text(24), padded(partly_kept_line));
    EXPECT_EQ(pending(), (std::vector<std::uint32_t>{10, 390}));
    if (now == NowAtTheName::other_file)
        EXPECT_EQ(read_file(file), other);
    else
        EXPECT_FALSE(std::filesystem::exists(file));
}

// Only the first two rows: meanwhile above either writes another file or leaves the name empty.
// The rows are taken by index, so their order in name_cases matters.
INSTANTIATE_TEST_SUITE_P(SaveTest, MovedWhileWriting, ::testing::Values(name_cases[0], name_cases[1]),
                         case_name<NameCase>);

struct ShortenCase {
    const char* name;
    std::uint64_t length;
    bool while_box_waits;  // shortened while a write fault's box waits, then Retry
};
void PrintTo(const ShortenCase& c, std::ostream* os) { *os << c.name; }
// A file cut to 390 bytes ends at offset 389, so the entry at 390 lies exactly one past its end,
// the nearest place where a write would lengthen it. With 300 the entry lies well beyond the end.
const ShortenCase shorten_cases[] = {
    {"before_the_save_past_the_entry", 300, false},
    {"before_the_save_to_the_entrys_offset", 390, false},
    {"while_the_box_waits_to_the_entrys_offset", 390, true},
};

class Shortened : public SaveTest, public ::testing::WithParamInterface<ShortenCase> {};

TEST_P(Shortened, FileIsNeverLengthened)
{
    const ShortenCase& c = GetParam();
    auto bytes = pattern_bytes(400);
    start(bytes);
    type_byte_at(10, 0x10);
    type_byte_at(390, 0x39);
    if (c.while_box_waits) {
        // The first write goes through; the second meets a fault, and the file is
        // shortened before the Retry repeats it.
        platform::inject_fault(platform::FileCall::write, EIO, 1, 1);
        device_log.answer = platform::DeviceAnswer::retry;
        device_log.meanwhile = [&] { std::filesystem::resize_file(file, c.length); };
    } else {
        std::filesystem::resize_file(file, c.length);
    }
    save_with({char_key('y'), char_key(' ')});
    ASSERT_EQ(user.waits.size(), 2u);
    EXPECT_EQ(user.waits[1].text(23), padded(" Save failed: the file is shorter now than when it was opened."));
    EXPECT_EQ(user.waits[1].text(24), padded(c.while_box_waits ? partly_kept_line : kept_line));
    EXPECT_EQ(std::filesystem::file_size(file), c.length);
    auto want = std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(c.length));
    // Byte 10 was written before the file was cut, and it lies inside what is left.
    if (c.while_box_waits)
        want[10] = 0x10;
    EXPECT_EQ(read_file(file), want);
    EXPECT_EQ(pending(), (std::vector<std::uint32_t>{10, 390}));
}

INSTANTIATE_TEST_SUITE_P(SaveTest, Shortened, ::testing::ValuesIn(shorten_cases), case_name<ShortenCase>);

TEST_F(SaveTest, FileShortenedWhileAFullDiskWaitsIsNotLengthenedByTheRetry)
{
    if (!start_on_full_disk())
        GTEST_SKIP() << "no tmpfs mount here";
    auto path = file;
    type_byte_at(700000, 0x5A);
    // While the box for the full disk waits, another program cuts the file short and
    // frees the space; Retry must not write the byte past the new end.
    device_log.answer = platform::DeviceAnswer::retry;
    // The order of events makes a bare Retry dangerous: with the filler gone the write would now
    // succeed, and at offset 700000 it would stretch the 4096-byte file to 700001 bytes.
    device_log.meanwhile = [&] {
        std::filesystem::resize_file(path, 4096);
        std::filesystem::remove(small / "filler");
    };
    save_with({char_key('y'), char_key(' ')});
    // A single box, so the Retry ended on the length and not on a second full disk.
    EXPECT_EQ(device_log.codes, std::vector<int>{20});
    ASSERT_EQ(user.waits.size(), 2u);
    EXPECT_EQ(user.waits[1].text(23), padded(" Save failed: the file is shorter now than when it was opened."));
    EXPECT_EQ(std::filesystem::file_size(path), 4096u);
    EXPECT_EQ(pending(), std::vector<std::uint32_t>{700000});
}

struct StepFailureCase {
    const char* name;
    platform::FileCall call;
    int err;
    unsigned mode;
    std::string row_23;
    // Empty where the failure goes straight to the message without a device error: the refused
    // open, the failed close and the unreadable length.
    std::vector<int> device_codes;
    // True from the sync on, when the bytes have been written. The failing write isn't marked,
    // because it is the first one and nothing went in before it.
    bool partly = false;
};

void PrintTo(const StepFailureCase& c, std::ostream* os) { *os << c.name; }

// The refused open has mode 0644 on purpose: the owner's write bit is already there, so there is
// nothing to add and the refusal is final. The same error on a 0444 file makes the save add the
// bit and open again.
const StepFailureCase step_failure_cases[] = {
    {"open_refused", platform::FileCall::open_update, EACCES, 0644,
     " Save failed, can't open the file for writing: Permission denied.", {}},
    {"write_fails", platform::FileCall::write, EIO, 0644, " Save failed while writing the file: Input/output error.",
     {10}},
    {"sync_fails", platform::FileCall::sync, EIO, 0644,
     " Save failed while flushing the file to disk: Input/output error.", {10}, true},
    {"sync_over_quota", platform::FileCall::sync, EDQUOT, 0644,
     " Save failed while flushing the file to disk: Disk quota exceeded.", {20}, true},
    {"close_fails", platform::FileCall::close, EIO, 0644, " Save failed while closing the file: Input/output error.",
     {}, true},
    {"length_unreadable", platform::FileCall::size, EBADF, 0644,
     " Save failed, can't read the file's length: Bad file descriptor.", {}},
};

class StepFailure : public SaveTest, public ::testing::WithParamInterface<StepFailureCase> {};

TEST_P(StepFailure, NamesTheReasonAndKeepsTheList)
{
    const StepFailureCase& c = GetParam();
    auto bytes = pattern_bytes(100);
    start(bytes, c.mode);
    type_byte_at(3, 0x03);
    type_byte_at(4, 0x04);
    // The fault strikes once and is then used up, which lets the second save below succeed.
    platform::inject_fault(c.call, c.err, 1);
    save_with({char_key('y'), char_key('x')});
    ASSERT_EQ(user.waits.size(), 2u);
    EXPECT_EQ(user.waits[1].text(23), padded(c.row_23));
    EXPECT_EQ(user.waits[1].text(24), padded(c.partly ? partly_kept_line : kept_line));
    EXPECT_EQ(device_log.codes, c.device_codes);
    EXPECT_EQ(pending(), (std::vector<std::uint32_t>{3, 4}));
    EXPECT_EQ(mode_of(file), c.mode);
    EXPECT_EQ(screen_text(23), bar_23);
    // The cursor is where typing at offset 4 left it, one byte on; the messages haven't moved it.
    EXPECT_EQ(page.cursor_index, 5);
    EXPECT_EQ(cursor_column(), digit_column(5));
    // The fault is gone: the same changes save now.
    save_with({char_key('y')});
    EXPECT_EQ(change_count(), 0u);
    EXPECT_EQ(read_file(file)[4], 0x04);
}

INSTANTIATE_TEST_SUITE_P(SaveTest, StepFailure, ::testing::ValuesIn(step_failure_cases),
                         case_name<StepFailureCase>);

TEST_F(SaveTest, ModeThatCantBeMadeWritableOrReadIsNeverInvented)
{
    // The owner's write bit can't be added: the save stops before writing anything.
    auto bytes = pattern_bytes(100);
    start(bytes, 0444);
    type_byte_at(3, 0x03);
    platform::inject_fault(platform::FileCall::open_update, EACCES, 1);
    // The refused open makes the save try to add the write bit, and this second fault makes that
    // attempt fail, so the file is never opened for writing.
    platform::inject_fault(platform::FileCall::set_mode, EPERM, 1);
    save_with({char_key('y'), char_key('x')});
    ASSERT_EQ(user.waits.size(), 2u);
    EXPECT_EQ(user.waits[1].text(23), padded(" Save failed, can't make the file writable: Operation not permitted."));
    EXPECT_EQ(read_file(file), bytes);
    EXPECT_EQ(mode_of(file), 0444u);
    EXPECT_EQ(change_count(), 1u);

    // A mode that can't be read gets the stronger question and is never set back.
    platform::inject_fault(platform::FileCall::get_mode, EIO, 1);
    // The file is writable now, yet the question checked below is the stronger one: a mode that
    // couldn't be read is treated as read-only. A restore of the old 0444, or of a guess, would
    // show in the last check.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    save_with({char_key('y')});
    EXPECT_EQ(user.waits.back().text(23), padded(read_only_question));
    EXPECT_EQ(change_count(), 0u);
    EXPECT_EQ(read_file(file)[3], 0x03);
    EXPECT_EQ(mode_of(file), 0640u);
}

class SecondExitAnswer : public SaveTest, public ::testing::WithParamInterface<char> {};

TEST_P(SecondExitAnswer, FailedSaveOnTheWayOutAsksAgain)
{
    const KeyWord second = char_key(GetParam());
    auto bytes = pattern_bytes(100);
    start(bytes);
    type_byte_at(8, 0x88);
    platform::inject_fault(platform::FileCall::open_update, EACCES, 1);
    // The y starts the save that the fault refuses, the blank closes its message, and the third
    // key answers the question when it is asked again.
    user.answers = {char_key('y'), char_key(' '), second};
    finish_editor();
    EXPECT_EQ(user.waits.size(), 3u);
    // The fault was used up by the first try, so a second y really saves, while n leaves the file
    // as it was.
    EXPECT_EQ(read_file(file)[8], second == char_key('y') ? 0x88 : bytes[8]);
    EXPECT_EQ(document.file_handle, -1);
}

// The parameter is a bare char without a name member, so the test's name is made from the
// character itself.
INSTANTIATE_TEST_SUITE_P(SaveTest, SecondExitAnswer, ::testing::Values('y', 'n'),
                         [](const auto& info) { return std::string(1, info.param); });

}  // namespace
}  // namespace qob_test
