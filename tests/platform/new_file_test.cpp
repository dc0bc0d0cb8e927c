// The new file of a copy against real files, on a file system with unnamed files and, by
// the seam, on one without: NAME never holds a partial file, or holds it only while it
// is qob's; giving up, a name taken meanwhile and a fatal signal leave another
// program's file under NAME as it is.
#include "platform/new_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/terminal_state.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class NewFileTest : public QobTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        QobTest::SetUp();
        platform::refuse_unnamed_files(!GetParam());
        name = dir / "out.bin";
    }
    // The new file with its first bytes in.
    platform::NewFile start_writing()
    {
        platform::NewFile file = platform::create_new_file(name.c_str());
        EXPECT_EQ(file.err, 0);
        EXPECT_EQ(platform::write_all_at(file.fd, 0, part.data(), part.size()), 0);
        return file;
    }
    bool unnamed() const { return GetParam(); }
    fs::path name;
    Bytes part = Bytes(3000, 0x5A);
};

TEST_P(NewFileTest, TheNameHoldsTheFileOnlyOnceEveryByteIsIn)
{
    platform::NewFile file = start_writing();
    EXPECT_EQ(fs::exists(name), !unnamed()) << "a partial file under the name";
    ASSERT_EQ(platform::finish_new_file(file, name.c_str()), 0);
    EXPECT_EQ(read_file(name), part);
    EXPECT_EQ(fs::status(name).permissions() & fs::perms::all, fs::perms(0666 & ~0022)) << "0666 less the umask";
    EXPECT_EQ(platform::create_new_file(name.c_str()).err, EEXIST);
}

// Another program renamed qob's partial file away (where it had one) and made its own
// under the name: giving up, or naming the file, leaves that one as it is.
TEST_P(NewFileTest, AnotherProgramsFileUnderTheNameIsNeverRemoved)
{
    for (bool give_up : {true, false}) {
        platform::NewFile file = start_writing();
        if (!unnamed())
            fs::rename(name, dir / "moved.bin");
        write_file(name, {1, 2, 3});
        if (give_up)
            platform::give_up_new_file(file, name.c_str());
        else
            EXPECT_EQ(platform::finish_new_file(file, name.c_str()), unnamed() ? EEXIST : 0);
        EXPECT_EQ(read_file(name), (Bytes{1, 2, 3})) << give_up;
        fs::remove(name);
        fs::remove(dir / "moved.bin");
    }
}

TEST_P(NewFileTest, GivingUpLeavesNothingUnderTheName)
{
    platform::NewFile file = start_writing();
    platform::give_up_new_file(file, name.c_str());
    EXPECT_FALSE(fs::exists(name));
    EXPECT_TRUE(fs::is_empty(dir));
}

// A child writes the file and is ended by the signal mid-write, through the handlers qob
// installs: nothing is left under the name.
TEST_P(NewFileTest, AFatalSignalMidWriteLeavesNothingUnderTheName)
{
    for (int sig : {SIGTERM, SIGHUP}) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::install_handlers();
            platform::NewFile file = platform::create_new_file(name.c_str());
            if (file.err != 0 || platform::write_all_at(file.fd, 0, part.data(), part.size()) != 0)
                ::_exit(3);
            char byte = fs::exists(name) ? 'n' : 'u';
            [[maybe_unused]] ssize_t n = ::write(ready[1], &byte, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(byte, unnamed() ? 'u' : 'n') << "the partial file is under the name only without unnamed files";
        ::kill(child, sig);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig;
        EXPECT_FALSE(fs::exists(name)) << sig;
    }
}

INSTANTIATE_TEST_SUITE_P(FileSystems, NewFileTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "with_unnamed_files" : "without_unnamed_files";
                         });

}  // namespace
}  // namespace qob_test
