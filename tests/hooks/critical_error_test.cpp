// The device-error box: its picture, its keys, and the file calls that bring it up.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <sys/mount.h>

#include "console/keyboard.h"
#include "console/screen.h"
#include "hooks/critical_error.h"
#include "platform/file.h"
#include "window/page.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

// Counts calls to the handler's end_program hook. Ending the program is only recorded here, so
// control comes back to the test, which can then check what was returned and what is on the
// screen. record_end is a plain function with no fixture to reach, so the count lives at namespace
// scope and SetUp has to zero it for each test.
int program_ends = 0;
void record_end() { ++program_ends; }

// A KeyWord holds the scan code in the high byte and the character in the low byte: 0x1372 is scan
// code 0x13 with 'r' (0x72), and 0x1E61 is scan code 0x1E with 'a' (0x61).
constexpr KeyWord key_r = 0x1372;
constexpr KeyWord key_a = 0x1E61;

class CriticalErrorTest : public QobTest {
protected:
    // The recorder goes in after install_critical_error_handler(), so it is the hook in force
    // whatever the install sets up. A derived fixture that overrides this must call it first, or
    // an Abort would reach something other than record_end.
    void SetUp() override
    {
        QobTest::SetUp();
        program_ends = 0;
        install_critical_error_handler();
        critical_error.end_program = record_end;
        // Each box is answered in turn; with no answers left the keyboard runs dry.
        user.when_out.reset();
        user.take_keyboard();
    }
    void answer(std::initializer_list<KeyWord> keys) { user.answer(keys); }
    // The editor's screen, so that every cell the box covers holds something.
    void show_editor() { open_editor(pattern_bytes(1000)); }
};

TEST_F(CriticalErrorTest, BoxIsDrawnToTheCellAndRetryPutsEverythingBack)
{
    show_editor();
    go_to(40, 14);
    // An attribute other than the box's own 0x4F, so that the check after the box can tell which
    // of the two is left in force.
    set_attr(0x1A);
    Screen before = console.cells;
    answer({key_r});

    // The argument packs the error code in the high byte and the drive in the low byte: 0x0A is
    // code 10, "Write Fault", and 0x02 is drive C. The result is 1 for Retry and 2 for Abort.
    EXPECT_EQ(critical_error_box(0x0A02), 1);

    ASSERT_EQ(user.waits.size(), 1u);
    const Wait& box = user.waits[0];
    EXPECT_TRUE(shows({.column = 21,
                       .row = 7,
                       .text = {
                       "╔══════════════════════════════════════╗",
                       "║                                      ║",
                       "║ ERROR : Write Fault                  ║",
                       "║ Device : Drive C                     ║",
                       "║                                      ║",
                       "║ (A)bort                              ║",
                       "║ (R)etry                              ║",
                       "║                                      ║",
                       "║                                      ║",
                       "║                                      ║",
                       "║ Select :                             ║",
                       "║                                      ║",
                       "╚══════════════════════════════════════╝"},
                       .colours = std::vector<std::string>(13, std::string(40, 'E')),
                       .legend = {{'E', 0x4F}}},
                      box.screen));
    // Everything outside the frame, the rest of the saved rectangle included, is untouched.
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            // The picture has 13 rows from row 7 and 40 columns from column 21, so the frame ends
            // at row 19 and column 60.
            bool inside_frame = row >= 7 && row <= 19 && column >= 21 && column <= 60;
            // Cells are stored row by row from zero, while rows and columns count from 1: column
            // 21 of row 7 is cell 6 * 80 + 20 = 500.
            std::size_t at = static_cast<std::size_t>((row - 1) * 80 + column - 1);
            EXPECT_TRUE(inside_frame || box.screen[at] == before[at]) << column << "," << row;
        }
    }
    // While the box waits, the cursor stands one blank after the prompt: "Select :" fills columns
    // 23 to 30 of row 17, which leaves column 32 for the answer.
    EXPECT_EQ(std::make_pair(box.column, box.row), std::make_pair(32, 17));

    EXPECT_TRUE(console.cells == before);
    EXPECT_EQ(cursor_column(), 40);
    EXPECT_EQ(cursor_row(), 14);
    // The cells and the cursor position come back, but the current attribute does not: it stays at
    // the box's 0x4F instead of the 0x1A set before the call. Code that prints after a box has to
    // set its own attribute.
    EXPECT_EQ(console.attr, 0x4F);
    EXPECT_EQ(console.cursor_shape, cursor_block);
    EXPECT_EQ(console.window_left, 1);
    EXPECT_EQ(console.window_top, 1);
    EXPECT_EQ(console.window_right, 80);
    EXPECT_EQ(console.window_bottom, 25);
}

// One key and the box's result for it, 1 for Retry or 2 for Abort. The name becomes part of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct AnswerKeyCase {
    const char* name;
    KeyWord key;
    int answer;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; without it a failing case would be printed as raw bytes.
void PrintTo(const AnswerKeyCase& c, std::ostream* os) { *os << c.name; }

// Within each row the scan code stays the same and only the character byte changes, down to 0x00
// with Alt. A box that compared characters would miss the Ctrl and Alt forms.
const AnswerKeyCase answer_key_cases[] = {
    {"a", 0x1E61, 2}, {"A", 0x1E41, 2}, {"ctrl_a", 0x1E01, 2}, {"alt_a", 0x1E00, 2},
    {"r", 0x1372, 1}, {"R", 0x1352, 1}, {"ctrl_r", 0x1312, 1}, {"alt_r", 0x1300, 1},
};

class AnswerKey : public CriticalErrorTest, public ::testing::WithParamInterface<AnswerKeyCase> {};

TEST_P(AnswerKey, OnlyTheScanCodesOfTheAAndRKeysAnswer)
{
    const AnswerKeyCase& c = GetParam();
    // Esc, Enter, space, and keys that carry the letters a and r under other scan codes.
    std::vector<KeyWord> keys = {key_esc, key_enter, 0x3920, 0x3061, 0x1072, 0x0000};
    keys.push_back(c.key);
    keys.push_back(key_r);  // must stay unread
    // The keys go straight into the keyboard buffer instead of through answer(), so that what the
    // box leaves unread can be counted there afterwards.
    for (KeyWord key : keys)
        push_key(key);
    EXPECT_EQ(critical_error_box(0x0202), c.answer);
    // Eight keys went in: six that must be passed over, the answer, and one more. A single key
    // left means the box consumed the six wrong ones and stopped reading at the answer.
    ASSERT_EQ(keyboard.buffer.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(CriticalErrorTest, AnswerKey, ::testing::ValuesIn(answer_key_cases),
                         case_name<AnswerKeyCase>);

// The box for a code and a drive, answered with Retry; the text of the row given.
class BoxText : public CriticalErrorTest {
protected:
    // Packs code and drive as the box expects them, so code 2 and drive 25 give 0x0219. The text
    // comes from the first recorded wait, so a second call in the same test would still return the
    // first box's row. If no box waited, at(0) throws.
    std::string shown(int code, int drive, int row, int from, int to)
    {
        user.answer({key_r});
        critical_error_box(static_cast<std::uint16_t>(code << 8 | drive));
        return user.waits.at(0).text(row, from, to);
    }
};

// Indexed by error code, so the order matters. The 23 entries, codes 0 to 22, must agree with the
// Range(0, 23) that runs over them.
const char* const box_messages[] = {
    "Disk Is Write-Protected", "Unknown Unit", "Drive Not Ready", "Unknown Command", "Bad CRC",
    "Bad Device", "Seek Failed", "Media Type Unknown", "Sector Not Found", "No Paper", "Write Fault",
    "Read Fault", "General Failure", "Sharing Violation", "Lock Violation", "Invalid Disk Change",
    "FCB Unavailable", "Sharing Buffer Overflow", "Code Page Mismatch", "Out Of Input",
    "Insufficient Disk Space", "Disk I/O Error", "Unknown Error",
};

class BoxMessage : public BoxText, public ::testing::WithParamInterface<int> {};

TEST_P(BoxMessage, EveryCodeShowsItsMessage)
{
    std::string message = box_messages[GetParam()];
    // "ERROR : " takes columns 23 to 30, so the message starts at 31, and 59 is the last column
    // before the frame. Comparing all 29 columns also checks the padding: "Bad CRC" must be
    // followed by 22 blanks.
    EXPECT_EQ(shown(GetParam(), 2, 9, 31, 59), message + std::string(29 - message.size(), ' '));
}

// GoogleTest wants unique names made of letters, digits and underscores, so other characters
// become underscores: code 21 gives "code_21_Disk_I_O_Error". The cast to unsigned char is needed
// because isalnum is undefined for negative values other than EOF.
INSTANTIATE_TEST_SUITE_P(CriticalErrorTest, BoxMessage, ::testing::Range(0, 23), [](const auto& info) {
    std::string name = "code_" + std::to_string(info.param) + "_";
    for (const char* c = box_messages[info.param]; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// Codes beyond the message table: 23 is the first one past its end, and 0xFF is the largest that
// fits in the high byte.
class UnknownCode : public BoxText, public ::testing::WithParamInterface<int> {};

TEST_P(UnknownCode, ShowsTheLastSlot)
{
    // "Unknown Error" has 13 characters; the fourteenth is the blank after it, which shows that
    // the text stops there.
    EXPECT_EQ(shown(GetParam(), 0, 9, 31, 59).substr(0, 14), "Unknown Error ");
}

INSTANTIATE_TEST_SUITE_P(CriticalErrorTest, UnknownCode, ::testing::Values(23, 0x7F, 0xFF),
                         [](const auto& info) { return "code_" + std::to_string(info.param); });

class DriveLetter : public BoxText, public ::testing::WithParamInterface<std::pair<int, char>> {};

// The drive letter is A plus the drive number.
TEST_P(DriveLetter, IsAPlusTheDriveNumber)
{
    auto [drive, letter] = GetParam();
    // "Device : Drive " fills columns 23 to 37, the letter stands in column 38, and column 39 must
    // be blank, so exactly one character follows the label.
    EXPECT_EQ(shown(2, drive, 10, 23, 39), std::string("Device : Drive ") + letter + " ");
}

INSTANTIATE_TEST_SUITE_P(CriticalErrorTest, DriveLetter,
                         ::testing::Values(std::pair{0, 'A'}, std::pair{1, 'B'}, std::pair{2, 'C'}, std::pair{25, 'Z'}),
                         [](const auto& info) { return std::string("drive_") + info.param.second; });

TEST_F(CriticalErrorTest, AbortClearsTheScreenAndEndsTheProgram)
{
    show_editor();
    answer({0x1E41});
    // The handler still returns after calling end_program, because the recorder comes back. The
    // abort answer is therefore what a caller sees whenever the hook returns.
    EXPECT_EQ(critical_error_handler(2, platform::device_drive_number), platform::DeviceAnswer::abort);
    EXPECT_EQ(program_ends, 1);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(screen_text(row), std::string(80, ' '));
        EXPECT_EQ(screen_attrs(row), std::vector<std::uint8_t>(80, 0x07));
    }
    EXPECT_EQ(cursor_column(), 1);
    EXPECT_EQ(cursor_row(), 1);
    EXPECT_EQ(console.cursor_shape, cursor_underline);
}

TEST_F(CriticalErrorTest, AbortWithChangesPendingFailsTheCallAndKeepsTheEditorsScreen)
{
    show_editor();
    // One pending change is all that separates this from the abort that ends the program. With it,
    // Abort gives up only the failing call: end_program is not called, the screen and cursor come
    // back, and the change is still pending afterwards.
    add_change(5, 0, 0);
    go_to(40, 14);
    Screen before = console.cells;
    answer({key_a});
    EXPECT_EQ(critical_error_handler(11, platform::device_drive_number), platform::DeviceAnswer::abort);
    EXPECT_EQ(user.waits.size(), 1u);
    EXPECT_EQ(program_ends, 0);
    EXPECT_TRUE(console.cells == before);
    EXPECT_EQ(cursor_column(), 40);
    EXPECT_EQ(cursor_row(), 14);
    EXPECT_EQ(change_count(), 1u);
}

TEST_F(CriticalErrorTest, KeyboardThatRunsDryCountsAsAbort)
{
    show_editor();
    // No answer was queued, so the box finds the keyboard dry at its first wait. It has to give up
    // there instead of waiting on, and with no change pending the program is ended as for a typed
    // A.
    EXPECT_EQ(critical_error_handler(11, 2), platform::DeviceAnswer::abort);
    EXPECT_EQ(user.waits.size(), 1u);
    EXPECT_EQ(keyboard.ran_dry, 1u);
    EXPECT_EQ(program_ends, 1);
}

// Before the terminal is taken nothing can show the box or answer it: the call fails
// back to its caller and the screen stays as it was.
TEST_F(CriticalErrorTest, WithoutATerminalTheCallFailsWithoutTheBox)
{
    show_editor();
    keyboard.pump = nullptr;
    Screen before = console.cells;
    auto path = make_file({1, 2, 3}, "call.bin");
    // With a terminal, ENXIO on open brings up "Drive Not Ready", so the missing box here is due
    // to the cleared pump and not to the kind of error.
    platform::inject_fault(platform::FileCall::open, ENXIO, 1);
    platform::Result<int> opened = platform::open_read(path.c_str());
    EXPECT_EQ(opened.value, -1);
    EXPECT_EQ(opened.err, ENXIO);
    EXPECT_TRUE(console.cells == before);
    EXPECT_EQ(program_ends, 0);
    // Zero shows that no key was even asked for, unlike the case where the box appears and then
    // finds no answer.
    EXPECT_EQ(keyboard.ran_dry, 0u);
}

// Every errno the file layer treats as a device error, through a real call on a real file.
struct MappedError {
    int err;
    platform::FileCall call;
    const char* message;
};

// The message can depend on the call as well as on the errno: EIO reads "Read Fault" on a read,
// "Write Fault" on a write or sync, and "Disk I/O Error" on open, get_mode and set_mode.
const MappedError mapped_errors[] = {
    {EROFS, platform::FileCall::open_update, "Disk Is Write-Protected"},
    {ENXIO, platform::FileCall::open, "Drive Not Ready"},
    {ENODEV, platform::FileCall::open, "Drive Not Ready"},
    {ENOMEDIUM, platform::FileCall::check, "Drive Not Ready"},
    {ENOTCONN, platform::FileCall::read, "Drive Not Ready"},
    {ETIMEDOUT, platform::FileCall::read, "Drive Not Ready"},
    {EBADMSG, platform::FileCall::read, "Bad CRC"},
    {ESPIPE, platform::FileCall::read, "Seek Failed"},
    {EMEDIUMTYPE, platform::FileCall::open, "Media Type Unknown"},
    {EIO, platform::FileCall::read, "Read Fault"},
    {EIO, platform::FileCall::write, "Write Fault"},
    {EIO, platform::FileCall::sync, "Write Fault"},
    {EIO, platform::FileCall::open, "Disk I/O Error"},
    {EIO, platform::FileCall::get_mode, "Disk I/O Error"},
    {EIO, platform::FileCall::set_mode, "Disk I/O Error"},
    {EUCLEAN, platform::FileCall::read, "General Failure"},
    {ETXTBSY, platform::FileCall::open_update, "Sharing Violation"},
    {ENOLCK, platform::FileCall::write, "Lock Violation"},
    {ENOSPC, platform::FileCall::write, "Insufficient Disk Space"},
    {EDQUOT, platform::FileCall::write, "Insufficient Disk Space"},
};

// The outcome of one call in a common form, so that the same checks serve calls with different
// result types. err stays 0 on success.
struct CallRun {
    bool ok = false;
    int err = 0;
};

class FileCallTest : public CriticalErrorTest {
protected:
    // Runs one real call of the kind given on a small file.
    CallRun run(platform::FileCall call)
    {
        using platform::FileCall;
        auto path = dir / "call.bin";
        // This open is the call under test for FileCall::open; for the other kinds it supplies the
        // descriptor they need. A fault meant for another kind of call must leave it alone.
        platform::Result<int> opened = platform::open_read(path.c_str());
        int fd = opened.value;
        if (call == FileCall::open || !opened.ok()) {
            platform::close_fd(fd);
            return {opened.ok(), opened.err};
        }
        CallRun ran;
        if (call == FileCall::check) {
            platform::PathCheck check = platform::check_path(path.c_str());
            ran = {check.kind == platform::PathKind::regular, check.err};
        } else if (call == FileCall::read) {
            std::uint8_t buffer[8];
            platform::Result<std::size_t> read = platform::read_at(fd, 0, buffer, sizeof buffer);
            // The file holds three bytes and the buffer eight, so a correct read comes back short,
            // with exactly 3.
            ran = {read.ok() && read.value == 3, read.err};
        } else if (call == FileCall::get_mode) {
            platform::FileMode mode = platform::get_mode(path.c_str());
            ran = {mode.ok, mode.err};
        } else if (call == FileCall::set_mode) {
            platform::Status set = platform::set_mode(path.c_str(), 0644);
            ran = {set.ok(), set.err};
        } else {
            // The open_update, write and sync kinds all begin by opening for update. Each further
            // step runs only if the one before succeeded, and its result replaces the earlier one,
            // so the failure reported is that of the first step that failed.
            platform::Result<int> out = platform::open_update(path.c_str(), fd);
            ran = {out.ok(), out.err};
            if (ran.ok && call == FileCall::write) {
                platform::ByteWritten written = platform::write_byte_at(out.value, 1, 0xEE);
                ran = {written.outcome == platform::ByteWrite::written, written.err};
            }
            if (ran.ok && call == FileCall::sync) {
                platform::Status synced = platform::sync_fd(out.value);
                ran = {synced.ok(), synced.err};
            }
            if (out.ok())
                static_cast<void>(platform::close_update(out.value));  // only cleaning up
        }
        platform::close_fd(fd);
        return ran;
    }
};

void PrintTo(const MappedError& m, std::ostream* os)
{
    *os << strerrorname_np(m.err) << " on " << file_call_name(m.call);
}

class MappedErrorCall : public FileCallTest, public ::testing::WithParamInterface<MappedError> {};

// The call has to be part of the name because errnos repeat in the table; EIO alone stands there
// with six different calls, and GoogleTest rejects duplicate names.
std::string mapped_error_name(const ::testing::TestParamInfo<MappedError>& info)
{
    return std::string(strerrorname_np(info.param.err)) + "_on_" + file_call_name(info.param.call);
}

TEST_P(MappedErrorCall, ShowsTheBoxAndRetryRepeatsTheCall)
{
    const MappedError& m = GetParam();
    show_editor();
    Screen before = console.cells;
    make_file({1, 2, 3}, "call.bin");
    answer({key_r, 0x1352});
    // Two faults against two Retry answers: the first and second attempts fail, each with its own
    // box, and the third goes through. The second answer is a capital R.
    platform::inject_fault(m.call, m.err, 2);
    CallRun ran = run(m.call);
    EXPECT_TRUE(ran.ok);
    EXPECT_EQ(ran.err, 0);
    // Two failures, two boxes, the second over the restored screen.
    ASSERT_EQ(user.waits.size(), 2u);
    // The label ends at column 30, so the message ends at column 30 plus its length: "Bad CRC"
    // gives columns 23 to 37.
    EXPECT_EQ(user.waits[0].text(9, 23, 30 + static_cast<int>(std::strlen(m.message))),
              std::string("ERROR : ") + m.message);
    EXPECT_TRUE(user.waits[0].screen == user.waits[1].screen);
    EXPECT_TRUE(console.cells == before);
    EXPECT_EQ(program_ends, 0);
}

TEST_P(MappedErrorCall, AbortEndsTheProgramAndFailsTheCall)
{
    const MappedError& m = GetParam();
    make_file({1, 2, 3}, "call.bin");
    answer({key_a});
    platform::inject_fault(m.call, m.err, 1);
    CallRun ran = run(m.call);
    EXPECT_FALSE(ran.ok);
    // After an abort the caller gets the errno that brought up the box, unchanged.
    EXPECT_EQ(ran.err, m.err);
    EXPECT_EQ(user.waits.size(), 1u);
    EXPECT_EQ(program_ends, 1);
    // Row 9 is where the box shows its message, so a blank row means that neither the box nor
    // anything under it was left behind.
    EXPECT_EQ(screen_text(9), std::string(80, ' '));
}

INSTANTIATE_TEST_SUITE_P(FileCallTest, MappedErrorCall, ::testing::ValuesIn(mapped_errors), mapped_error_name);

using OtherError = std::tuple<int, platform::FileCall>;

std::string other_error_name(const ::testing::TestParamInfo<OtherError>& info)
{
    auto [e, call] = info.param;
    return std::string(strerrorname_np(e)) + "_on_" + file_call_name(call);
}

class OtherErrorCall : public FileCallTest, public ::testing::WithParamInterface<OtherError> {};

TEST_P(OtherErrorCall, FailsWithoutTheBox)
{
    auto [e, call] = GetParam();
    show_editor();
    Screen before = console.cells;
    make_file({1, 2, 3}, "call.bin");
    // A single fault also catches a silent retry: a repeated call would meet no second fault,
    // succeed, and break the check that it failed.
    platform::inject_fault(call, e, 1);
    CallRun ran = run(call);
    EXPECT_FALSE(ran.ok);
    EXPECT_EQ(ran.err, e);
    EXPECT_TRUE(user.waits.empty());
    EXPECT_TRUE(console.cells == before);
}

// Five errnos with three calls give 15 tests. None of these errnos may be in mapped_errors for
// these calls, since there the box is expected.
INSTANTIATE_TEST_SUITE_P(FileCallTest, OtherErrorCall,
                         ::testing::Combine(::testing::Values(EACCES, EBADF, ENOENT, EPERM, EINVAL),
                                            ::testing::Values(platform::FileCall::open, platform::FileCall::read,
                                                              platform::FileCall::write)),
                         other_error_name);

TEST_F(FileCallTest, InterruptedCallsAreRepeatedSilently)
{
    make_file({1, 2, 3}, "call.bin");
    // The first five attempts are interrupted and the sixth gets through. No answers are queued,
    // so a box would show up as a recorded wait.
    platform::inject_fault(platform::FileCall::read, EINTR, 5);
    EXPECT_TRUE(run(platform::FileCall::read).ok);
    EXPECT_TRUE(user.waits.empty());
}

TEST_F(FileCallTest, RetriedWriteLeavesTheRightBytes)
{
    show_editor();
    Screen before = console.cells;
    auto path = make_file(pattern_bytes(64, 7));
    int fd = platform::open_read(path.c_str()).value;
    int out = platform::open_update(path.c_str(), fd).value;
    ASSERT_GE(out, 0);
    answer({key_r, key_r, key_r});
    // All three faults fall on the first write, which uses up the three Retry answers; the second
    // write meets none. Offset 63 is the last byte of the 64.
    platform::inject_fault(platform::FileCall::write, EIO, 3);
    EXPECT_EQ(platform::write_byte_at(out, 10, 0xA5).outcome, platform::ByteWrite::written);
    EXPECT_EQ(platform::write_byte_at(out, 63, 0x5A).outcome, platform::ByteWrite::written);
    EXPECT_TRUE(platform::close_update(out).ok());
    platform::close_fd(fd);
    EXPECT_EQ(user.waits.size(), 3u);
    auto expected = pattern_bytes(64, 7);
    expected[10] = 0xA5;
    expected[63] = 0x5A;
    // Comparing the whole file shows that the repeated attempts wrote at offset 10 and nowhere
    // else, and that the length did not change.
    EXPECT_EQ(read_file(path), expected);
    EXPECT_TRUE(console.cells == before);
}

// Real media: a read-only bind mount and a full tmpfs, put right while the box waits.
// They need the right to mount and are skipped without it.
struct Medium {
    std::filesystem::path mount_point;
    std::filesystem::path filler;
};
// make_writable and free_space are plain functions run while the box waits, so they reach the
// mount point and the filler through this global. SetUp assigns it anew for each test.
Medium medium;

// Remounting with MS_BIND changes the flags of this one mount, and leaving out MS_RDONLY makes it
// writable again. The filesystem behind it is not remounted.
void make_writable() { ::mount(nullptr, medium.mount_point.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr); }
void free_space() { std::filesystem::remove(medium.filler); }

class RealMediumTest : public CriticalErrorTest {
protected:
    void SetUp() override
    {
        CriticalErrorTest::SetUp();
        medium = {dir / "mnt", {}};
        std::filesystem::create_directories(medium.mount_point);
    }
    // Unmounts before the base fixture is torn down. MNT_DETACH takes the mount out of the tree at
    // once even if something still has it open. After a skipped test there may be nothing mounted,
    // so the result is ignored.
    void TearDown() override
    {
        ::umount2(medium.mount_point.c_str(), MNT_DETACH);
        CriticalErrorTest::TearDown();
    }
    // Writes byte 0xC3 at offset 100 through the update stream, as a save would.
    bool write_in_place(const std::filesystem::path& path)
    {
        int fd = platform::open_read(path.c_str()).value;
        int out = platform::open_update(path.c_str(), fd).value;
        bool ok = out >= 0 && platform::write_byte_at(out, 100, 0xC3).outcome == platform::ByteWrite::written &&
                  platform::close_update(out).ok();
        platform::close_fd(fd);
        return ok;
    }
};

TEST_F(RealMediumTest, WriteProtectedMediumRetriedAfterTheProtectionIsLifted)
{
    auto source = dir / "source";
    std::filesystem::create_directories(source);
    auto bytes = pattern_bytes(200, 3);
    write_file(source / "data.bin", bytes);
    // Two calls are needed because the one that creates a bind mount ignores MS_RDONLY; the flag
    // only takes effect in the remount.
    if (::mount(source.c_str(), medium.mount_point.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, medium.mount_point.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        GTEST_SKIP() << "can't make a read-only bind mount: " << std::strerror(errno);
    show_editor();
    Screen before = console.cells;
    // Runs while the box is waiting, so the protection is gone by the time the Retry answer
    // repeats the call.
    user.on_wait = make_writable;
    answer({key_r});

    EXPECT_TRUE(write_in_place(medium.mount_point / "data.bin"));

    ASSERT_EQ(user.waits.size(), 1u);
    EXPECT_EQ(user.waits[0].text(9, 23, 53), "ERROR : Disk Is Write-Protected");
    EXPECT_EQ(user.waits[0].text(10, 23, 38), "Device : Drive C");
    EXPECT_TRUE(console.cells == before);
    bytes[100] = 0xC3;
    // Reads through the source directory and not the mount point, which shows that the byte
    // reached the file behind the bind mount.
    EXPECT_EQ(read_file(source / "data.bin"), bytes);
}

TEST_F(RealMediumTest, FullMediumRetriedAfterSpaceIsFreed)
{
    if (::mount("qob-test", medium.mount_point.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "can't mount a tmpfs: " << std::strerror(errno);
    // A file with a hole: writing into it needs a fresh block, which the full medium
    // refuses.
    auto path = medium.mount_point / "data.bin";
    write_file(path, {});
    // Growing an empty file this way allocates no data blocks, so its 32 KB take up none of the
    // tmpfs.
    std::filesystem::resize_file(path, 32 * 1024);
    medium.filler = medium.mount_point / "filler";
    // The filler is twice the size of the 64 KB medium, so it can't fit whole and is meant to be
    // cut short once no block is left.
    write_file(medium.filler, std::vector<std::uint8_t>(128 * 1024, 0x55));
    show_editor();
    Screen before = console.cells;
    user.on_wait = free_space;
    answer({key_r});

    EXPECT_TRUE(write_in_place(path));

    ASSERT_EQ(user.waits.size(), 1u);
    EXPECT_EQ(user.waits[0].text(9, 23, 53), "ERROR : Insufficient Disk Space");
    EXPECT_TRUE(console.cells == before);
    // A hole reads back as zeros, so after the retried write byte 100 is the only one that
    // differs.
    auto expected = std::vector<std::uint8_t>(32 * 1024, 0);
    expected[100] = 0xC3;
    EXPECT_EQ(read_file(path), expected);
}

}  // namespace
}  // namespace qob_test
