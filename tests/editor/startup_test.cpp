#include "editor/startup.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "console/screen.h"
#include "editor/loop.h"
#include "editor/options.h"
#include "window/page.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

class StartupTest : public QobTest {
protected:
    int check(const std::string& name) { return check_file_name(name.c_str()); }
};

// A name to check: inside the test's folder, where the fixture made a file, a folder, a
// fifo and a socket, or as it stands.
struct NameCase {
    const char* name;
    std::string path;
    bool in_dir;
    int result;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

const NameCase name_cases[] = {
    {"plain_file", "plain.bin", true, 1},
    {"hidden_file", ".hidden", true, 1},
    {"empty_name", "", false, 0},
    {"missing", "missing", true, 0},
    {"below_a_file", "plain.bin/x", true, 0},
    {"folder", "", true, 0},
    {"fifo", "fifo", true, 0},
    {"socket", "sock", true, 0},
    {"device", "/dev/null", false, 0},
    {"wildcards_are_the_shells_business", "pl*.bin", true, 0},
    {"overlong_name", std::string(4096, 'a'), false, 0},
};

class FileNameCheck : public StartupTest, public ::testing::WithParamInterface<NameCase> {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        make_file({1, 2, 3}, "plain.bin");
        make_file({}, ".hidden");
        ::mkfifo((dir / "fifo").c_str(), 0600);
        sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (dir / "sock").c_str());
        ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    void TearDown() override
    {
        ::close(sock);
        StartupTest::TearDown();
    }
    int sock = -1;
};

TEST_P(FileNameCheck, AcceptsOnlyRegularFiles)
{
    const NameCase& c = GetParam();
    std::string name = !c.in_dir ? c.path : c.path.empty() ? dir.string() : (dir / c.path).string();
    EXPECT_EQ(check(name), c.result);
    EXPECT_EQ(startup.file_path, c.result ? name : "");
}

INSTANTIATE_TEST_SUITE_P(StartupTest, FileNameCheck, ::testing::ValuesIn(name_cases), case_name<NameCase>);

TEST_F(StartupTest, FileNameCheckWantsAName)
{
    std::string program = "qob";
    char* only_program[] = {program.data(), nullptr};
    EXPECT_EQ(check_file_name(parse_command_line(1, only_program).name), 0);
}

struct FrameCase {
    const char* name;
    std::string path;
    std::string shown;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

const FrameCase frame_cases[] = {
    {"short_name_in_capitals", "c:\\data\\x.bin", "C:\\DATA\\X.BIN"},
    {"forty_characters", std::string(40, 'b'), std::string(40, 'B')},
    {"longer_name_shows_its_last_forty", "z" + std::string(40, 'b') + "\xE9.1", std::string(37, 'B') + "\xE9.1"},
    // Control bytes are cells like any other: none moves the cursor or scrolls.
    {"control_bytes_are_cells", "a\nb\r\x1b[2J\tc\x08", "A\nB\r\x1b[2J\tC\x08"},
};

class Frame : public StartupTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(Frame, ShowsHeadingsAndTheLast40CharactersOfTheNameInCapitals)
{
    const FrameCase& c = GetParam();
    startup.file_path = c.path;
    draw_frame();
    EXPECT_EQ(screen_text(1, 1, 6), "Offset");
    EXPECT_EQ(screen_text(1, 16, 63), " 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F");
    EXPECT_EQ(screen_text(2, 1, 11), "Hex.  -Dec.");
    EXPECT_EQ(screen_text(25, 1, 11), "Filename : ");
    EXPECT_EQ(screen_text(25, 12, 11 + static_cast<int>(c.shown.size())), c.shown);
    EXPECT_EQ(code_at(52, 25), ' ');
    for (int column = 1; column <= 80; ++column)
        EXPECT_EQ(attr_at(column, 25), 0x1A);
    EXPECT_EQ(cursor_column(), 12 + static_cast<int>(c.shown.size()));
}

INSTANTIATE_TEST_SUITE_P(StartupTest, Frame, ::testing::ValuesIn(frame_cases), case_name<FrameCase>);

struct SizeCase {
    const char* name;
    std::uint64_t size;
    const char* text;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

const SizeCase size_cases[] = {
    {"five_bytes", 5, "\xB3 Size : 00000005-0000000005"},
    {"nine_decimal_digits", 999999999, "\xB3 Size : 3B9AC9FF-0999999999"},
    {"ten_decimal_digits", 1000000000, "\xB3 Size : 3B9ACA00-1000000000"},
    {"largest_below_4_gib", 0xFFFFFFFF, "\xB3 Size : FFFFFFFF-4294967295"},
    // From 4 GiB on both bases would take 20 columns of the 19: hexadecimal, whole.
    {"four_gib", 0x100000000, "\xB3 Size : 100000000          "},
    {"six_gib", 0x180000000, "\xB3 Size : 180000000          "},
    {"one_tib", std::uint64_t{1} << 40, "\xB3 Size : 10000000000        "},
};

class SizeLine : public StartupTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeLine, ShowsTheExactLength)
{
    const SizeCase& c = GetParam();
    auto path = make_file({}, "sized.bin");
    std::filesystem::resize_file(path, c.size);
    open_editor(path);
    EXPECT_EQ(screen_text(25, 53, 80), c.text);
    EXPECT_EQ(attr_at(53, 25), 0x4A);
    EXPECT_EQ(attr_at(80, 25), 0x4A);
    EXPECT_EQ(screen_text(1, 1, 80).size(), 80u);
}

INSTANTIATE_TEST_SUITE_P(StartupTest, SizeLine, ::testing::ValuesIn(size_cases), case_name<SizeCase>);

TEST_F(StartupTest, ExitSequenceLeavesAClearedScreen)
{
    open_editor(pattern_bytes(64));
    finish_editor();
    exit_sequence();
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(screen_text(row), std::string(80, ' '));
        EXPECT_EQ(attr_at(1, row), 0x07);
    }
    EXPECT_EQ(cursor_column(), 1);
    EXPECT_EQ(cursor_row(), 22);
    EXPECT_EQ(console.cursor_shape, cursor_underline);
}

}  // namespace
}  // namespace qob_test
