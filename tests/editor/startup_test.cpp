/*
 * Checks what the editor does around the page: which names it takes as a file, the frame and size
 * line it draws, its first screen, the screen it leaves behind, and the terminal title. The name
 * tests call check_file_name directly against real directory entries, and the frame tests set
 * startup.file_path and draw without opening a file. The size and first-screen tests go through
 * open_editor and read the simulated screen back cell by cell, with columns and rows counted from
 * 1. Tables of cases feed the parameterised tests, so a new case is usually one more row. The
 * title tests call a function with plain arguments and need no fixture.
 */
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
    NameCheck check(const std::string& name) { return check_file_name(name.c_str()); }
};

// A name to check: inside the test's folder, where the fixture made a file, a folder, a
// fifo and a socket, or as it stands.
struct NameCase {
    const char* name;
    // With in_dir set, an empty path stands for the test's folder itself.
    std::string path;
    bool in_dir;
    // 1 for a usable name and 0 for a refused one, which also decides whether startup.file_path is
    // expected to hold the name.
    int result;
    std::string reason;  // for standard error, with the usage line
};

// googletest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the struct's raw bytes. It has to stay in the namespace of NameCase.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

const NameCase name_cases[] = {
    {"plain_file", "plain.bin", true, 1, ""},
    {"hidden_file", ".hidden", true, 1, ""},
    {"empty_name", "", false, 0, ""},
    {"missing", "missing", true, 0, "No such file or directory"},
    {"below_a_file", "plain.bin/x", true, 0, "Not a directory"},
    {"folder", "", true, 0, "Is a directory"},
    {"fifo", "fifo", true, 0, "Not a regular file or block device"},
    {"socket", "sock", true, 0, "Not a regular file or block device"},
    {"device", "/dev/null", false, 0, "Not a regular file or block device"},
    {"wildcards_are_the_shells_business", "pl*.bin", true, 0, "No such file or directory"},
    {"overlong_name", std::string(4096, 'a'), false, 0, "File name too long"},
};

class FileNameCheck : public StartupTest, public ::testing::WithParamInterface<NameCase> {
protected:
    void SetUp() override
    {
        // The base goes first because the lines below need the test's folder. Every entry is made
        // before the test body runs, so each row of name_cases finds the same folder.
        StartupTest::SetUp();
        make_file({1, 2, 3}, "plain.bin");
        make_file({}, ".hidden");
        ::mkfifo((dir / "fifo").c_str(), 0600);
        // The call to socket makes only a descriptor; it is bind below that puts the entry "sock"
        // into the folder.
        sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // snprintf keeps the path and its closing zero within sun_path, which is only about a
        // hundred bytes long. The test's folder needs a short path, or the entry would be bound
        // under a name cut short.
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (dir / "sock").c_str());
        ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    void TearDown() override
    {
        ::close(sock);
        // The base's cleanup comes last, mirroring SetUp, once the socket's descriptor is closed.
        StartupTest::TearDown();
    }
    int sock = -1;
};

TEST_P(FileNameCheck, AcceptsOnlyRegularFiles)
{
    const NameCase& c = GetParam();
    // Three ways to a name: the path as it stands, the folder, or an entry in it, so "fifo"
    // becomes dir/fifo. The folder has its own branch because joining an empty path with / would
    // add a trailing slash to the name.
    std::string name = !c.in_dir ? c.path : c.path.empty() ? dir.string() : (dir / c.path).string();
    NameCheck got = check(name);
    EXPECT_EQ(got.usable, c.result == 1);
    EXPECT_EQ(got.reason, c.reason);
    // A refused name must leave startup.file_path empty; an accepted one is kept exactly as given.
    EXPECT_EQ(startup.file_path, c.result ? name : "");
}

// googletest wants parameter names that are unique and made of letters, digits and underscores, so
// the name of a new row has to keep to that.
INSTANTIATE_TEST_SUITE_P(StartupTest, FileNameCheck, ::testing::ValuesIn(name_cases), case_name<NameCase>);

TEST_F(StartupTest, FileNameCheckWantsAName)
{
    // A local string gives the writable characters that argv's type asks for, and the array ends
    // in a null pointer as a real argv does. With a count of 1 there is no argument after the
    // program's name.
    std::string program = "qob";
    char* only_program[] = {program.data(), nullptr};
    EXPECT_FALSE(check_file_name(parse_command_line(1, only_program).name).usable);
}

struct FrameCase {
    const char* name;
    std::string path;
    std::string shown;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

// The long name has 1 + 40 + 3 = 44 characters, so its first four go: the z and three of the b's.
// That leaves 37 letters and the three characters at the end. The byte E9 comes through unchanged,
// as only ASCII letters are expected to become capitals.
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
    // Sixteen headings of a blank and two digits take 48 columns, 16 to 63.
    EXPECT_EQ(screen_text(1, 16, 63), " 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F");
    EXPECT_EQ(screen_text(2, 1, 11), "Hex.  -Dec.");
    EXPECT_EQ(screen_text(25, 1, 11), "Filename : ");
    EXPECT_EQ(screen_text(25, 12, 11 + static_cast<int>(c.shown.size())), c.shown);
    // A name of forty characters fills columns 12 to 51, so column 52 stays blank for every case
    // and parts the name from the size field that starts at 53.
    EXPECT_EQ(code_at(52, 25), ' ');
    for (int column = 1; column <= 80; ++column)
        EXPECT_EQ(attr_at(column, 25), 0x1A);
    // The cursor is left just after the name: at column 52 after forty characters, further left
    // after a shorter name.
    EXPECT_EQ(cursor_column(), 12 + static_cast<int>(c.shown.size()));
}

INSTANTIATE_TEST_SUITE_P(StartupTest, Frame, ::testing::ValuesIn(frame_cases), case_name<FrameCase>);

struct SizeCase {
    const char* name;
    std::uint64_t size;
    const char* text;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

// The label takes 9 of the field's 28 columns and leaves 19 for the number. Eight hexadecimal
// digits, a dash and ten decimal digits fill these exactly, up to FFFFFFFF. One byte more needs a
// ninth hexadecimal digit, so the decimal half is dropped and blanks fill the rest.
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
    // The length is set without writing any data, so a file system that keeps holes needs next to
    // no space even for the 1 TiB case.
    std::filesystem::resize_file(path, c.size);
    open_editor(path);
    EXPECT_EQ(screen_text(25, 53, 80), c.text);
    EXPECT_EQ(attr_at(53, 25), 0x4A);
    EXPECT_EQ(attr_at(80, 25), 0x4A);
    EXPECT_EQ(screen_text(1, 1, 80).size(), 80u);
}

INSTANTIATE_TEST_SUITE_P(StartupTest, SizeLine, ::testing::ValuesIn(size_cases), case_name<SizeCase>);

TEST_F(StartupTest, FirstScreenOfASmallFile)
{
    // Forty bytes, 28h: two full lines and eight bytes of a third. The screen below therefore
    // shows full lines, a line that ends halfway and lines past the end, which keep their offset
    // and the dash in the middle.
    std::string text = "The quick brown fox jumps over the lazy.";
    open_editor(std::vector<std::uint8_t>(text.begin(), text.end()));
    EXPECT_TRUE(shows({.text = {
                                "Offset          00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F                 ",
                                "Hex.  -Dec.                                                                     ",
                                "000000-00000000 54 68 65 20 71 75 69 63-6B 20 62 72 6F 77 6E 20 The quick brown ",
                                "000010-00000016 66 6F 78 20 6A 75 6D 70-73 20 6F 76 65 72 20 74 fox jumps over t",
                                "000020-00000032 68 65 20 6C 61 7A 79 2E-                        he lazy.        ",
                                "000030-00000048                        -                                        ",
                                "000040-00000064                        -                                        ",
                                "000050-00000080                        -                                        ",
                                "000060-00000096                        -                                        ",
                                "000070-00000112                        -                                        ",
                                "000080-00000128                        -                                        ",
                                "000090-00000144                        -                                        ",
                                "0000A0-00000160                        -                                        ",
                                "0000B0-00000176                        -                                        ",
                                "0000C0-00000192                        -                                        ",
                                "0000D0-00000208                        -                                        ",
                                "0000E0-00000224                        -                                        ",
                                "0000F0-00000240                        -                                        ",
                                "000100-00000256                        -                                        ",
                                "000110-00000272                        -                                        ",
                                "000120-00000288                        -                                        ",
                                "000130-00000304                        -                                        ",
                                "Alt+ │ (G)oto File Offset    (C)alculator       (M)ode Of Edit        │ Home End",
                                "     │ (F)ind Byte(s)/Text   (R)estart Search   (E)dit Enable/Disable │ F1=Help "},
                       .colours = {
                                   "",
                                   "",
                                   "ooooooooooooooofbbbbbbbbbbbbbbbbbbbbbbbobbbbbbbbbbbbbbbbbbbbbbbbhbbbbbbbbbbbbbbb",
                                   "ooooooooooooooofbbbbbbbbbbbbbbbbbbbbbbbobbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
                                   "ooooooooooooooofbbbbbbbbbbbbbbbbbbbbbbbobbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
                                   "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwwwwwwrrrrrrrrrrr"},
                       .legend = {{'f', 0x1A}, {'o', 0x1E}, {'b', 0x17}, {'h', 0x5E}, {'r', 0x4A}, {'w', 0x5F}}}));
    // The block above stops at row 24, so the size field on the bottom row is checked apart. The
    // bar is written here as a UTF-8 character, while screen_text gives the same cell as the byte
    // B3.
    EXPECT_TRUE(shows({.column = 53,
                       .row = 25,
                       .text = {"│ Size : 00000028-0000000040"},
                       .colours = {std::string(28, 'r')},
                       .legend = {{'r', 0x4A}}}));
    // Column 17 of row 3 is the first digit of the file's first byte; its glyph in the text pane
    // is the single h cell in the colours above.
    EXPECT_EQ(cursor_column(), 17);
    EXPECT_EQ(cursor_row(), 3);
}

TEST_F(StartupTest, ExitSequenceLeavesAClearedScreen)
{
    // The 64 bytes put four lines of data on the screen first, so the blank rows below show that
    // it was really cleared.
    open_editor(pattern_bytes(64));
    finish_editor();
    exit_sequence();
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(screen_text(row), std::string(80, ' '));
        EXPECT_EQ(attr_at(1, row), 0x07);
    }
    EXPECT_EQ(cursor_column(), 1);
    // The cursor ends at the start of row 22, not at the top of the cleared screen.
    EXPECT_EQ(cursor_row(), 22);
    EXPECT_EQ(console.cursor_shape, cursor_underline);
}

}  // namespace
}  // namespace qob_test

namespace qob_test {
namespace {

TEST(WindowTitle, NameSizeAndTheCursorsOffsetInAsManyHexDigitsAsItNeeds)
{
    EXPECT_EQ(window_title("data.bin", 4000, 0), "qob: data.bin (4000 bytes) @ 0");
    EXPECT_EQ(window_title("/tmp/a b", 0, 0), "qob: /tmp/a b (0 bytes) @ 0");
    EXPECT_EQ(window_title("one", 1, 0), "qob: one (1 byte) @ 0");
    EXPECT_EQ(window_title("x", 7000, 0x1A2F), "qob: x (7000 bytes) @ 1A2F");
    // The operands are 1ull because shifting a plain int by 40 would be undefined. The last offset
    // of a 1 TiB file is ten F digits, so neither the size nor the offset may pass through 32
    // bits.
    EXPECT_EQ(window_title("disk", 1ull << 40, (1ull << 40) - 1), "qob: disk (1099511627776 bytes) @ FFFFFFFFFF");
}

}  // namespace
}  // namespace qob_test
