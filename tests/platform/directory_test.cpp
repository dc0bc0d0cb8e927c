/*
 * Checks folder listing, the resolving of a folder's path and the UTF-8 to code page 437
 * conversion of names. The folder tests run against a real temporary tree that the fixture builds
 * anew before a test and deletes after it, so they depend on the kernel's own answers for links,
 * devices and errors. The name tests touch no disk: a table pairs input bytes with the expected
 * output bytes, and one parameterised test compares them.
 */
#include "platform/directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/cp437.h"

namespace {

namespace fs = std::filesystem;

class DirectoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test processes running at the same time out of each
        // other's folders.
        folder = fs::temp_directory_path() / ("qob-dir-test-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "sub");
    }
    void TearDown() override { fs::remove_all(folder); }

    // The returned reference points into the caller's vector, which must outlive it.
    const platform::DirEntry& entry(const std::vector<platform::DirEntry>& entries, const std::string& name)
    {
        auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.name == name; });
        EXPECT_NE(found, entries.end()) << name;
        return *found;
    }
    fs::path folder;
};

TEST_F(DirectoryTest, EveryKindWithItsSize)
{
    // The unnamed stream closes at the end of the statement, so the five bytes are on disk before
    // the listing reads the size.
    std::ofstream(folder / "file.bin") << "12345";
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", folder / "null");
    // A relative target is resolved from the folder holding the link, not from the working
    // directory.
    fs::create_symlink("sub", folder / "link-to-sub");
    fs::create_symlink("nowhere", folder / "dangling");
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string sock_path = (folder / "sock").string();
    // Strictly less, so that the zeroed array still ends in a null byte after the copy.
    ASSERT_LT(sock_path.size(), sizeof address.sun_path);
    std::copy(sock_path.begin(), sock_path.end(), address.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    platform::Result<std::vector<platform::DirEntry>> listed = platform::list_directory(folder.string());
    ASSERT_TRUE(listed.ok());
    const std::vector<platform::DirEntry>& entries = listed.value;
    ::close(sock);
    // The seven are sub, file.bin, pipe, null, link-to-sub, dangling and sock.
    EXPECT_EQ(entries.size(), 7u);  // no "." or ".."
    using platform::EntryKind;
    EXPECT_EQ(entry(entries, "file.bin").kind, EntryKind::regular);
    EXPECT_EQ(entry(entries, "file.bin").size, 5u);
    EXPECT_EQ(entry(entries, "sub").kind, EntryKind::directory);
    EXPECT_EQ(entry(entries, "link-to-sub").kind, EntryKind::directory);
    EXPECT_EQ(entry(entries, "pipe").kind, EntryKind::fifo);
    EXPECT_EQ(entry(entries, "null").kind, EntryKind::char_device);
    EXPECT_EQ(entry(entries, "sock").kind, EntryKind::socket);
    // A link whose target is missing stays in the list and carries its own error; the listing as a
    // whole still succeeds.
    EXPECT_EQ(entry(entries, "dangling").kind, EntryKind::unknown);
    EXPECT_EQ(entry(entries, "dangling").err, ENOENT);
}

TEST_F(DirectoryTest, AFolderThatCantBeReadGivesTheReason)
{
    EXPECT_EQ(platform::list_directory((folder / "missing").string()).err, ENOENT);
    std::ofstream(folder / "plain");
    EXPECT_EQ(platform::list_directory((folder / "plain").string()).err, ENOTDIR);
    platform::Result<std::string> absolute = platform::absolute_folder((folder / "sub" / "..").string());
    EXPECT_TRUE(absolute.ok());
    // The temporary folder may itself be reached through a link, so the expected path is made
    // canonical too.
    EXPECT_EQ(absolute.value, fs::canonical(folder).string());
}

struct NameCase {
    const char* name;
    std::string bytes;
    std::string codes;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class Cp437NameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(Cp437NameTest, ShowsEveryByte)
{
    EXPECT_EQ(platform::cp437_from_utf8(GetParam().bytes), GetParam().codes);
}

// A well-formed character outside the code page becomes one question mark however many bytes it
// took, while malformed bytes pass through unchanged. The euro literal is split before the 1
// because a hex escape would otherwise take that digit in.
INSTANTIATE_TEST_SUITE_P(Table, Cp437NameTest,
                         ::testing::Values(NameCase{"Ascii", "data.bin", "data.bin"},
                                           NameCase{"ControlBytesAsTheirGlyphs", "a\nb\x01\x7F", "a\nb\x01\x7F"},
                                           NameCase{"LatinLetters", "caf\xC3\xA9 \xC3\x9C", "caf\x82 \x9A"},
                                           NameCase{"BoxDrawing", "\xE2\x95\x94", "\xC9"},
                                           NameCase{"NoGlyphInTheCodePage", "\xE2\x82\xAC" "1", "?1"},
                                           NameCase{"FourByteCharacter", "\xF0\x9F\x98\x80", "?"},
                                           NameCase{"StrayContinuationByte", "a\x80z", "a\x80z"},
                                           NameCase{"CutSequence", "a\xC3", "a\xC3"},
                                           NameCase{"OverlongSlash", "\xC0\xAF", "\xC0\xAF"},
                                           NameCase{"Surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
                                           NameCase{"PastTheLastCharacter", "\xF5\x80\x80\x80", "\xF5\x80\x80\x80"},
                                           NameCase{"LatinOneByteIsNotUtf8", "\xE9t\xE9", "\xE9t\xE9"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
