// The opens of files for reading, against real files, a FIFO and a character device.
#include "platform/file.h"

#include <cerrno>
#include <sys/stat.h>

#include "support/fixture.h"

namespace qob_test {
namespace {

class FileTest : public QobTest {};

// open_read itself refuses what is neither a regular file nor a block device, whatever
// checked the name before: a name swapped between a check and the open reaches it. A
// FIFO opens without blocking and is refused all the same.
TEST_F(FileTest, OpenReadRefusesWhatIsNotAFileOrADisk)
{
    auto fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Refused {
        std::string path;
        int err;
    };
    for (const Refused& r : {Refused{"/dev/null", EINVAL}, Refused{fifo.string(), EINVAL}, Refused{dir.string(), EISDIR}}) {
        platform::Result<int> opened = platform::open_read(r.path.c_str());
        EXPECT_EQ(opened.value, -1) << r.path;
        EXPECT_EQ(opened.err, r.err) << r.path;
    }
    platform::Result<int> opened = platform::open_read(make_file({1, 2, 3}).c_str());
    EXPECT_GE(opened.value, 0);
    platform::close_fd(opened.value);
}

}  // namespace
}  // namespace qob_test
