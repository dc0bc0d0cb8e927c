#include "editor/startup.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "console/screen.h"
#include "editor/loop.h"
#include "window/page.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

class StartupTest : public QobTest {
protected:
    int check(const std::string& name)
    {
        std::string program = "qob";
        char* argv[] = {program.data(), const_cast<char*>(name.c_str()), nullptr};
        return check_file_name(2, argv);
    }
};

TEST_F(StartupTest, FileNameCheckAcceptsOnlyRegularFiles)
{
    make_file({1, 2, 3}, "plain.bin");
    make_file({}, ".hidden");
    ::mkfifo((dir / "fifo").c_str(), 0600);
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string sock_path = (dir / "sock").string();
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", sock_path.c_str());
    ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    struct {
        std::string name;
        int result;
    } const cases[] = {
        {(dir / "plain.bin").string(), 1},
        {(dir / ".hidden").string(), 1},
        {"", 0},
        {(dir / "missing").string(), 0},
        {(dir / "plain.bin/x").string(), 0},
        {dir.string(), 0},
        {(dir / "fifo").string(), 0},
        {sock_path, 0},
        {"/dev/null", 0},
        {(dir / "pl*.bin").string(), 0},  // wildcards are the shell's business
        {std::string(4096, 'a'), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 100));
        startup = {};
        EXPECT_EQ(check(c.name), c.result);
        EXPECT_EQ(startup.file_path, c.result ? c.name : "");
    }
    ::close(sock);
    std::string program = "qob";
    char* only_program[] = {program.data(), nullptr};
    EXPECT_EQ(check_file_name(1, only_program), 0);
}

TEST_F(StartupTest, FrameShowsHeadingsAndTheLast40CharactersOfTheNameInCapitals)
{
    struct {
        std::string path;
        std::string shown;
    } const cases[] = {
        {"c:\\data\\x.bin", "C:\\DATA\\X.BIN"},
        {std::string(40, 'b'), std::string(40, 'B')},
        {"z" + std::string(40, 'b') + "\xE9.1", std::string(37, 'B') + "\xE9.1"},
        // Control bytes are cells like any other: none moves the cursor or scrolls.
        {"a\nb\r\x1b[2J\tc\x08", "A\nB\r\x1b[2J\tC\x08"},
    };
    for (const auto& c : cases) {
        reset_all_state();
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
}

TEST_F(StartupTest, SizeLineShowsTheLengthInBothBases)
{
    struct {
        std::uint64_t size;
        const char* text;
    } const cases[] = {
        {5, "\xB3 Size : 00000005-0000000005"},
        {999999999, "\xB3 Size : 3B9AC9FF-0999999999"},
        {1000000000, "\xB3 Size : 3B9ACA00-1000000000"},
        {0xFFFFFFFF, "\xB3 Size : FFFFFFFF-4294967295"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        reset_all_state();
        auto path = make_file({}, "sized.bin");
        std::filesystem::resize_file(path, c.size);
        open_editor(path);
        EXPECT_EQ(screen_text(25, 53, 80), c.text);
        EXPECT_EQ(attr_at(53, 25), 0x4A);
        EXPECT_EQ(attr_at(80, 25), 0x4A);
        EXPECT_EQ(screen_text(1, 1, 80).size(), 80u);
    }
}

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
