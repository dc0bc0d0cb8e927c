#include "editor/state.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/terminal.h"
#include "platform/terminal_state.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

int device_errors_seen = 0;

platform::DeviceAnswer count_and_abort(int, int)
{
    ++device_errors_seen;
    return platform::DeviceAnswer::abort;
}

std::uint64_t stopped_clock() { return 42; }

// What a test or the fuzzer can leave behind in the layers below the editor is gone
// after a reset, so that the next one starts as the program does.
TEST(ResetAllStateTest, LeavesNothingOfTheLastRunBehind)
{
    platform::set_device_error_handler(count_and_abort);
    platform::inject_fault(platform::FileCall::read, EIO, 5);
    platform::set_clock_seam({stopped_clock});
    platform::terminal_set_title("a title of the last run");
    platform::terminal.options.utf8 = false;
    platform::terminal.shadow.valid = true;

    reset_all_state();

    device_errors_seen = 0;
    EXPECT_FALSE(platform::retry_after_device_error(EIO, platform::FileCall::read));
    EXPECT_EQ(device_errors_seen, 0) << "the device-error handler is still installed";
    EXPECT_NE(platform::monotonic_ms(), 42u) << "the clock seam is still in place";
    EXPECT_TRUE(platform::terminal.title.empty());
    EXPECT_TRUE(platform::terminal.options.utf8);
    EXPECT_FALSE(platform::terminal.shadow.valid);
}

}  // namespace
}  // namespace qob_test
