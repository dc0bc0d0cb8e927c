// The marks file on disk: a change merged into what another program wrote meanwhile,
// the folder made at the first change only, and the faults that leave the marks as
// they were. The fixture points XDG_STATE_HOME at the test's own folder.
#include "document/marks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/fixture.h"

namespace qob_test {
namespace {

namespace fs = std::filesystem;

class MarksStoreTest : public QobTest {
protected:
    void SetUp() override
    {
        QobTest::SetUp();
        file = make_file(std::vector<std::uint8_t>(64, 0));
        key = fs::canonical(file).string();
        folder = dir / "state" / "qob";
    }

    std::string marks_text() const
    {
        std::ifstream in(folder / "marks");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void write_marks(const std::string& text) const
    {
        fs::create_directories(folder);
        std::ofstream(folder / "marks") << text;
    }
    unsigned mode_of(const fs::path& path) const
    {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }

    fs::path file;
    std::string key;
    fs::path folder;
};

TEST_F(MarksStoreTest, ASessionThatMarksNothingCreatesNothing)
{
    MarksRead read = load_marks(file.string());
    EXPECT_EQ(read.err, 0);
    EXPECT_TRUE(marks.list.empty());
    EXPECT_EQ(marks.key, key);
    EXPECT_FALSE(fs::exists(dir / "state"));
}

TEST_F(MarksStoreTest, TheFirstChangeMakesThePrivateFolderAndLeavesMarksAndTheLockOnly)
{
    (void)load_marks(file.string());
    mode_t umask_before = ::umask(022);
    ASSERT_TRUE(save_mark(0x10, 4, "table").ok);
    ::umask(umask_before);
    EXPECT_EQ(mode_of(dir / "state"), 0700u) << "a missing parent is made too";
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_EQ(mode_of(folder / "marks"), 0600u);
    EXPECT_EQ(marks_text(), key + "\t10\t4\ttable\n");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"marks", "marks.lock"}));
    ASSERT_EQ(marks.list.size(), 1u);
    EXPECT_TRUE(is_marked(0x13));
    EXPECT_FALSE(is_marked(0x14));
}

// Another qob (or an editor) rewrote the file after this one read it: the change goes
// into what is there now, every line of it kept, and this file's marks are those
// written, the other's new one included.
TEST_F(MarksStoreTest, AChangeGoesIntoTheFileAnotherProgramRewrote)
{
    write_marks(key + "\t0\t1\tfirst\n");
    (void)load_marks(file.string());
    ASSERT_EQ(marks.list.size(), 1u);
    const std::string rewritten = "# kept\n" + key + "\t0\t1\tfirst\n" + key + "\t20\t2\tadded meanwhile\n" +
                                  "/elsewhere\t5\t1\tanother file\n" + "a bad line\n";
    write_marks(rewritten);
    ASSERT_TRUE(save_mark(0, 1, "renamed").ok);
    EXPECT_EQ(marks_text(), "# kept\n" + key + "\t0\t1\trenamed\n" + key + "\t20\t2\tadded meanwhile\n" +
                                "/elsewhere\t5\t1\tanother file\n" + "a bad line\n");
    ASSERT_EQ(marks.list.size(), 2u);
    EXPECT_EQ(marks.list[1].name, "added meanwhile");

    write_marks(marks_text() + key + "\t30\t1\tthird\n");
    ASSERT_TRUE(delete_mark(0x20, 2).ok);
    EXPECT_EQ(marks_text(), "# kept\n" + key + "\t0\t1\trenamed\n" + "/elsewhere\t5\t1\tanother file\n" +
                                "a bad line\n" + key + "\t30\t1\tthird\n");
    ASSERT_EQ(marks.list.size(), 2u);
    EXPECT_EQ(marks.list[1].name, "third");
}

// Processes that mark at the same moment: the lock makes each change wait for the one
// before, so that each reads what the others wrote and no mark is lost.
TEST_F(MarksStoreTest, ProcessesMarkingAtOnceLoseNothing)
{
    (void)load_marks(file.string());
    constexpr int processes = 4, each = 25;
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool all = true;
            // Built by append: GCC 12 misreads "p" + std::to_string(p) as an overlapping copy.
            const std::string name = std::string("p").append(std::to_string(p));
            for (int i = 0; i < each; ++i)
                all = save_mark(static_cast<FileOffset>(p * each + i), 1, name).ok && all;
            ::_exit(all ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(reload_marks().bad_lines, 0u);
    EXPECT_EQ(marks.list.size(), static_cast<std::size_t>(processes * each));
}

TEST_F(MarksStoreTest, ALinkAndItsTargetShareMarks)
{
    fs::create_symlink(file, dir / "link.bin");
    (void)load_marks((dir / "link.bin").string());
    ASSERT_TRUE(save_mark(3, 1, "via the link").ok);
    (void)load_marks(file.string());
    ASSERT_EQ(marks.list.size(), 1u);
    EXPECT_EQ(marks.list[0].name, "via the link");
}

TEST_F(MarksStoreTest, BadLinesAreCountedAtTheRead)
{
    write_marks(key + "\t0\t0\tzero\n" + key + "\tXYZ\t1\tbad offset\n" + key + "\t1\t1\tgood\n");
    MarksRead read = load_marks(file.string());
    EXPECT_EQ(read.bad_lines, 2u);
    EXPECT_EQ(marks.list.size(), 1u);
}

// The faults: nothing is changed, the list stays, and the reason is the system's.
TEST_F(MarksStoreTest, AFolderThatCantBeMadeOrAMarksFileThatCantBeReadChangesNothing)
{
    write_file(dir / "plain", {1});
    ::setenv("XDG_STATE_HOME", (dir / "plain").c_str(), 1);
    (void)load_marks(file.string());
    MarksSaved saved = save_mark(0, 1, "x");
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.reason, std::strerror(ENOTDIR));
    EXPECT_TRUE(marks.list.empty());

    ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    write_marks(key + "\t0\t1\tkept\n");
    (void)load_marks(file.string());
    fs::remove(folder / "marks");
    fs::create_directory(folder / "marks");  // read again, it fails
    saved = save_mark(0, 1, "renamed");
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.reason, std::strerror(EISDIR));
    ASSERT_EQ(marks.list.size(), 1u);
    EXPECT_EQ(marks.list[0].name, "kept");
    EXPECT_FALSE(fs::exists(folder / "marks.new"));
    EXPECT_EQ(reload_marks().err, EISDIR);
}

// A marks.new that a kill left behind is written over, with its own mode, and goes.
TEST_F(MarksStoreTest, AMarksNewLeftBehindIsTakenOver)
{
    write_marks(key + "\t0\t1\told\n");
    std::ofstream(folder / "marks.new") << "half a li";
    fs::permissions(folder / "marks.new", fs::perms::all);
    (void)load_marks(file.string());
    ASSERT_TRUE(save_mark(1, 1, "new").ok);
    EXPECT_EQ(marks_text(), key + "\t0\t1\told\n" + key + "\t1\t1\tnew\n");
    EXPECT_FALSE(fs::exists(folder / "marks.new"));
    EXPECT_EQ(mode_of(folder / "marks"), 0600u);
}

}  // namespace
}  // namespace qob_test
