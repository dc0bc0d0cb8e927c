// Every file call fails in turn, with every errno the device-error box knows and with
// ones it doesn't; whatever the user answers (Retry, Abort, or the message of a failed
// save), every byte of the file is its old value or its confirmed edit (a write that fails
// part way leaves the bytes before it written, and says so), the file keeps its length
// and its mode, and the change list stays whole whenever the save did not complete.
#include <linux/capability.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <tuple>

#include "console/keyboard.h"
#include "document/other_file.h"
#include "editor/loop.h"
#include "hooks/critical_error.h"
#include "platform/file.h"
#include "window/page.h"
#include "support/capabilities.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

int program_ends = 0;
void record_end() { ++program_ends; }

constexpr int errnos[] = {EROFS, ENXIO, ENODEV, ENOMEDIUM, EIO, ENOSPC, EDQUOT, ETXTBSY, ENOLCK, EACCES, EBADF};
constexpr KeyWord retry_key = 0x1372;  // r
constexpr KeyWord abort_key = 0x1E61;  // a

using platform::FileCall;

// One cell of the matrix: the call that fails, its errno, and the box's answer.
using Fault = std::tuple<FileCall, int, KeyWord>;

std::string fault_name(const ::testing::TestParamInfo<Fault>& info)
{
    auto [call, err, answer] = info.param;
    return file_call_name(call) + "_" + strerrorname_np(err) +
           (answer == retry_key ? "_retry" : "_abort");
}

class FaultMatrixTest : public QobTest {
protected:
    void SetUp() override
    {
        QobTest::SetUp();
        program_ends = 0;
        install_critical_error_handler();
        critical_error.end_program = record_end;
    }
    // A 1000-byte file of the case's own; returns its bytes.
    std::vector<std::uint8_t> make_case_file(int seed)
    {
        auto bytes = pattern_bytes(1000, static_cast<std::uint32_t>(seed));
        make_file(bytes);
        return bytes;
    }
    void edit_three_bytes()
    {
        press({key_alt_e, char_key('4'), char_key('1'), key_right, char_key('4'), char_key('2'), key_page_down,
               char_key('0'), char_key('0')});
        ASSERT_EQ(change_count(), 3u);
    }
    // Each byte old or as edited.
    static bool old_or_edited(const std::vector<std::uint8_t>& disk, const std::vector<std::uint8_t>& old,
                              const std::vector<std::uint8_t>& edits)
    {
        if (disk.size() != old.size())
            return false;
        for (std::size_t i = 0; i < disk.size(); ++i)
            if (disk[i] != old[i] && disk[i] != edits[i])
                return false;
        return true;
    }
    std::vector<std::uint8_t> edited(std::vector<std::uint8_t> bytes) const
    {
        bytes[0] = 0x41;
        bytes[2] = 0x42;
        bytes[320 + 3] = 0x00;
        return bytes;
    }
};

// One call of a save: the nth time (from 0) that call is made. A save of a 0400 file
// by a user who may not write it reads the mode for the question, again before the open,
// and again to put it back; adds the write bit and puts the mode back; opens twice.
// What a failure of the call that no Retry mends does to the save:
enum class Failure {
    wording,    // only the question's wording: the save goes through
    save,       // the save fails and keeps the list
    mode_left,  // the bytes are saved, the mode can't be put back
};
struct SaveCall {
    FileCall call;
    int nth;
    Failure failure;
};
const SaveCall save_calls[] = {
    {FileCall::get_mode, 0, Failure::wording},  {FileCall::get_mode, 1, Failure::save},
    {FileCall::get_mode, 2, Failure::mode_left}, {FileCall::set_mode, 0, Failure::save},
    {FileCall::set_mode, 1, Failure::mode_left}, {FileCall::open_update, 0, Failure::save},
    {FileCall::open_update, 1, Failure::save},  {FileCall::size, 0, Failure::save},
    {FileCall::write, 0, Failure::save},        {FileCall::write, 2, Failure::save},
    {FileCall::sync, 0, Failure::save},         {FileCall::close, 0, Failure::save},
};

using SaveFaultCase = std::tuple<SaveCall, int, KeyWord>;

std::string save_fault_name(const ::testing::TestParamInfo<SaveFaultCase>& info)
{
    auto [c, err, answer] = info.param;
    return file_call_name(c.call) + std::to_string(c.nth) + "_" + strerrorname_np(err) +
           (answer == retry_key ? "_retry" : "_abort");
}

class SaveFault : public FaultMatrixTest, public ::testing::WithParamInterface<SaveFaultCase> {};

TEST_P(SaveFault, LeavesEachByteOldOrEditedAndTheModeAsItWas)
{
    auto [c, err, answer] = GetParam();
    // Root writes any file as it is: without CAP_DAC_OVERRIDE the mode calls are made.
    WithoutCapabilities as_user({CAP_DAC_OVERRIDE, CAP_FSETID});
    if (::geteuid() == 0 && !as_user.dropped())
        GTEST_SKIP() << "can't drop CAP_DAC_OVERRIDE";
    auto bytes = make_case_file(err);
    auto path = dir / "data.bin";
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    open_editor(path);
    edit_three_bytes();
    platform::inject_fault(c.call, err, 1, c.nth);
    // The question ignores the box's keys and the box ignores the question's,
    // so one script serves a box shown before the question or after it.
    queue({answer, char_key('y'), answer, char_key(' '), char_key(' ')});
    press(key_alt_s);
    keyboard.buffer.clear();
    auto disk = read_file(path);
    EXPECT_TRUE(old_or_edited(disk, bytes, edited(bytes)));
    if (change_count() != 0) {
        EXPECT_EQ(change_count(), 3u);
        EXPECT_EQ(changes_in_order()[2].offset, 323u);
    } else {
        EXPECT_EQ(disk, edited(bytes));
    }
    bool device = platform::device_error_code(err, c.call) >= 0 && c.call != FileCall::close;
    bool mended = device && answer == retry_key;
    // Every call of the list is reached: a failure no Retry mends shows. (A refused
    // first open is what the write bit is added for.)
    bool refused_first_open = c.call == FileCall::open_update && c.nth == 0 && err == EACCES;
    bool save_failed = !mended && c.failure == Failure::save && !refused_first_open;
    EXPECT_EQ(change_count(), save_failed ? 3u : 0u);
    // Abort never ends the program while changes are pending.
    EXPECT_EQ(program_ends, 0);
    EXPECT_EQ(std::filesystem::file_size(path), 1000u);
    // Only a failure of the calls that put the mode back leaves the write bit.
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    bool mode_left = !mended && c.failure == Failure::mode_left;
    EXPECT_EQ(st.st_mode & 07777, mode_left ? 0600u : 0400u);
}

INSTANTIATE_TEST_SUITE_P(FaultMatrix, SaveFault,
                         ::testing::Combine(::testing::ValuesIn(save_calls), ::testing::ValuesIn(errnos),
                                            ::testing::Values(retry_key, abort_key)),
                         save_fault_name);

class ReadFault : public FaultMatrixTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(ReadFault, NeverLeavesThePageOutsideItsBounds)
{
    auto [call, err, answer] = GetParam();
    auto bytes = make_case_file(err);
    auto path = dir / "data.bin";
    bool device = platform::device_error_code(err, call) >= 0;
    queue({answer});
    platform::inject_fault(call, err, call == FileCall::read ? 0 : 1);
    int opened = open_file(path.c_str());
    EXPECT_EQ(opened == 0, (device && answer == retry_key) || call == FileCall::read);
    if (opened != 0) {
        EXPECT_EQ(document.file_handle, -1);
        return;
    }
    close_file();
    open_editor(path);
    edit_three_bytes();
    platform::inject_fault(call, err, 1);
    queue({answer});
    press({key_page_down, key_end, key_home});
    keyboard.buffer.clear();
    EXPECT_GE(page.page_length, 0);
    EXPECT_LE(page.page_length, 320);
    EXPECT_LT(page.cursor_index, std::max<int>(page.page_length, 1));
    EXPECT_EQ(change_count(), 3u);
    EXPECT_EQ(read_file(path), bytes);
    // With changes pending an Abort fails the read and the editor goes on.
    EXPECT_EQ(program_ends, 0);
}

INSTANTIATE_TEST_SUITE_P(FaultMatrix, ReadFault,
                         ::testing::Combine(::testing::Values(FileCall::open, FileCall::size, FileCall::read),
                                            ::testing::ValuesIn(errnos), ::testing::Values(retry_key, abort_key)),
                         fault_name);

// OTHER's reads fail while the compare's commands run (the stacked view, a shift, the
// best shift, OTHER shown and copied, Alt+D): with changes pending, whatever the
// answer, the editor goes on, FILE's pending bytes are as they were, and FILE on disk too.
class OtherReadFault : public FaultMatrixTest, public ::testing::WithParamInterface<std::tuple<int, KeyWord>> {};

TEST_P(OtherReadFault, LeavesFileAndItsChangesAsTheyWere)
{
    auto [err, answer] = GetParam();
    auto bytes = make_case_file(err);
    auto path = dir / "data.bin";
    auto other = pattern_bytes(1000, 99);
    ASSERT_EQ(open_other_file(make_file(other, "other.bin").c_str()), 0);
    open_editor(path);
    edit_three_bytes();
    auto pending = changes_in_order();
    for (KeyWord key : {key_alt_2, key_alt_right, key_alt_equals, key_alt_2, key_tab, key_alt_k, key_right,
                        key_alt_w, key_tab, key_alt_d, key_alt_shift_d}) {
        platform::inject_fault(FileCall::read, err, 3);
        for (int i = 0; i < 4; ++i)
            queue({answer});
        if (key == key_alt_w)
            queue({char_key('h')});
        press(key);
        keyboard.buffer.clear();
        platform::inject_fault(FileCall::read, 0, 0);
        EXPECT_EQ(program_ends, 0) << key;
        EXPECT_GE(page.page_length, 0);
        EXPECT_LT(page.cursor_index, std::max<int>(page.page_length, 1));
    }
    EXPECT_GE(change_count(), 3u);
    for (const auto& change : pending)
        EXPECT_NE(change_at(change.offset), nullptr);
    EXPECT_EQ(read_file(path), bytes);
}

INSTANTIATE_TEST_SUITE_P(FaultMatrix, OtherReadFault,
                         ::testing::Combine(::testing::Values(EIO, ENXIO, EACCES),
                                            ::testing::Values(retry_key, abort_key)));

}  // namespace
}  // namespace qob_test
