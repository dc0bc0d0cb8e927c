// Every file call fails in turn, with every errno the device-error box knows and with
// ones it doesn't; whatever the user answers (Retry, Abort, or the message of a failed
// save), the file holds either its old bytes or exactly the confirmed edits, and the
// change list stays whole whenever the save did not complete.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <tuple>

#include "console/keyboard.h"
#include "editor/loop.h"
#include "hooks/critical_error.h"
#include "platform/file.h"
#include "window/page.h"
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

class FaultMatrixTest : public QobTest, public ::testing::WithParamInterface<Fault> {
protected:
    void SetUp() override
    {
        QobTest::SetUp();
        program_ends = 0;
        install_critical_error_handler();
        critical_error.end_program = record_end;
    }
    void TearDown() override
    {
        platform::set_device_error_handler(nullptr);
        QobTest::TearDown();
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
        ASSERT_EQ(changes.change_count, 3u);
    }
    std::vector<std::uint8_t> edited(std::vector<std::uint8_t> bytes) const
    {
        bytes[0] = 0x41;
        bytes[2] = 0x42;
        bytes[320 + 3] = 0x00;
        return bytes;
    }
};

class SaveFault : public FaultMatrixTest {};

TEST_P(SaveFault, LeavesTheFileOldOrExactlyEdited)
{
    auto [call, err, answer] = GetParam();
    auto bytes = make_case_file(err);
    auto path = dir / "data.bin";
    // The mode changes only for a file this user may not write; root writes
    // any file as it is, so no mode call happens for it to fail.
    bool mode_call_made = ::geteuid() != 0;
    if (call == FileCall::set_mode)
        std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    open_editor(path);
    edit_three_bytes();
    platform::inject_fault(call, err, 1);
    // The question ignores the box's keys and the box ignores the question's,
    // so one script serves a box shown before the question or after it.
    queue({answer, char_key('y'), answer, char_key(' '), char_key(' ')});
    press(key_alt_s);
    keyboard.buffer.clear();
    auto disk = read_file(path);
    EXPECT_TRUE(disk == bytes || disk == edited(bytes));
    if (changes.change_count != 0) {
        EXPECT_EQ(changes.change_count, 3u);
        EXPECT_EQ(changes.change_offset[2], 323u);
    } else {
        EXPECT_EQ(disk, edited(bytes));
    }
    bool device = platform::device_error_code(err, call) >= 0 && call != FileCall::close &&
                  (call != FileCall::set_mode || mode_call_made);
    if (device && answer == retry_key) {
        EXPECT_EQ(changes.change_count, 0u) << "a retried call goes on with the save";
    }
    EXPECT_EQ(program_ends, device && answer == abort_key ? 1 : 0);
    EXPECT_EQ(std::filesystem::file_size(path), 1000u);
}

INSTANTIATE_TEST_SUITE_P(FaultMatrix, SaveFault,
                         ::testing::Combine(::testing::Values(FileCall::get_mode, FileCall::set_mode,
                                                              FileCall::open_update, FileCall::write,
                                                              FileCall::sync, FileCall::close),
                                            ::testing::ValuesIn(errnos), ::testing::Values(retry_key, abort_key)),
                         fault_name);

class ReadFault : public FaultMatrixTest {};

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
        EXPECT_EQ(page.file_handle, -1);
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
    EXPECT_EQ(changes.change_count, 3u);
    EXPECT_EQ(read_file(path), bytes);
    EXPECT_EQ(program_ends, call == FileCall::read && device && answer == abort_key ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(FaultMatrix, ReadFault,
                         ::testing::Combine(::testing::Values(FileCall::open, FileCall::size, FileCall::read),
                                            ::testing::ValuesIn(errnos), ::testing::Values(retry_key, abort_key)),
                         fault_name);

}  // namespace
}  // namespace qob_test
