// Alt+W: each text form decoded back to the bytes, the clipboard's escape sequence, the
// refusal of a text too long for it, and the copy into a new file (never an existing
// one, stopped by Esc, with the pending changes laid over, past 4 GiB).
#include "editor/copy.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "console/base64.h"
#include "console/screen.h"
#include "editor/clipboard.h"
#include "editor/copy_text.h"
#include "editor/loop.h"
#include "entry/goto.h"
#include "platform/terminal.h"
#include "support/fixture.h"
#include "window/page.h"
#include "window/selection.h"

namespace qob_test {
namespace {

// Each digit shifts six bits into `group`, and a byte is taken off the top as soon as eight or
// more are waiting. "TQ==" gives 19 and 16, so `group` is 19 * 64 + 16 = 1232 with 12 bits
// waiting; 1232 >> 4 is 77, 'M', and the four bits left over are dropped. Padding and line breaks
// are skipped, and any other character must be one of the 64 digits, as `find` has no index for
// it.
std::vector<std::uint8_t> base64_decode(const std::string& text)
{
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<std::uint8_t> bytes;
    std::uint32_t group = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=' || c == '\n')
            continue;
        // `group` is never cleared: bits already used move up and out of the unsigned value, and
        // the cast to a byte below hides those still there.
        group = group << 6 | static_cast<std::uint32_t>(digits.find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(group >> bits));
        }
    }
    return bytes;
}

// `getline` drops the line breaks and makes no empty last line for a text that ends in one, so a
// trailing '\n' has to be checked for on the text itself.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Reads the text back the way a user's program would: every "DE" or "0xDE" token.
std::vector<std::uint8_t> hex_tokens(const std::string& text, bool c_items)
{
    std::vector<std::uint8_t> bytes;
    std::istringstream in(text);
    for (std::string token; in >> token;) {
        // In the C form the words of the declaration and the braces are tokens too; only the items
        // begin with "0x".
        if (c_items && token.rfind("0x", 0) != 0)
            continue;
        // Two digits are taken after the prefix, which leaves the comma of an item behind: "0xD0,"
        // gives "D0", 208.
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(token.substr(c_items ? 2 : 0, 2), nullptr, 16)));
    }
    return bytes;
}

TEST(CopyTextTest, EachFormDecodesBackToTheBytesInLinesOfItsWidthWithItsLengthKnownAhead)
{
    std::mt19937 random(7);
    // The counts sit on and beside each form's line width: 12 items of C, 16 bytes of hex, and 57
    // bytes of base64, which make 76 digits. 1 to 3 cover each length of the last base64 group.
    for (std::size_t count : {1, 2, 3, 11, 12, 13, 16, 17, 56, 57, 58, 1000}) {
        std::vector<std::uint8_t> bytes(count);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random());
        std::string hex = copy_text(CopyFormat::hex, bytes);
        std::string c = copy_text(CopyFormat::c_array, bytes);
        std::string b64 = copy_text(CopyFormat::base64, bytes);
        EXPECT_EQ(hex_tokens(hex, false), bytes) << count;
        EXPECT_EQ(hex_tokens(c, true), bytes) << count;
        EXPECT_EQ(base64_decode(b64), bytes) << count;
        for (CopyFormat format : {CopyFormat::hex, CopyFormat::c_array, CopyFormat::base64})
            EXPECT_EQ(copy_text_length(format, count), copy_text(format, bytes).size()) << count;
        for (const std::string* text : {&hex, &c, &b64})
            EXPECT_NE(text->back(), '\n');
        auto hex_lines = lines_of(hex);
        // Rounded up, so 17 bytes make two lines. A full line is 16 * 3 - 1 = 47 characters, as no
        // blank follows its last byte.
        EXPECT_EQ(hex_lines.size(), (count + 15) / 16);
        EXPECT_EQ(hex_lines[0].size(), std::min<std::size_t>(count, 16) * 3 - 1);
        auto c_lines = lines_of(c);
        EXPECT_EQ(c_lines.front(), "unsigned char data[" + std::to_string(count) + "] = {");
        EXPECT_EQ(c_lines.back(), "};");
        // 13 bytes make (13 + 11) / 12 = 2 lines of items, and the declaration and the closing
        // brace add two more.
        EXPECT_EQ(c_lines.size(), (count + 11) / 12 + 2);
        for (const std::string& line : lines_of(b64))
            EXPECT_LE(line.size(), 76u);
    }
}

TEST(CopyTextTest, SmallCasesExactly)
{
    // 17 bytes are one more than a hex line holds, and the 13 taken from them below are one more
    // than a line of C items, so both forms show their line break.
    std::vector<std::uint8_t> bytes(17);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(0xD0 + i);
    EXPECT_EQ(copy_text(CopyFormat::hex, bytes),
              "D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 DA DB DC DD DE DF\nE0");
    EXPECT_EQ(copy_text(CopyFormat::c_array, std::span(bytes).first(13)),
              "unsigned char data[13] = {\n"
              "0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB,\n"
              "0xDC\n};");
    // Five bytes leave two for the last group, padded with one '='; the single byte encoded below
    // needs two.
    const std::uint8_t man[] = {'M', 'a', 'n', 'M', 'a'};
    EXPECT_EQ(copy_text(CopyFormat::base64, man), "TWFuTWE=");
    EXPECT_EQ(base64_encode(std::span(man).first(1)), "TQ==");
}

class CopyTest : public QobTest {
protected:
    std::string row_23() { return screen_text(23); }
    // Pads or cuts to the 80 columns of a screen row, so that a note compares equal to the whole
    // of row 23 and leftovers of an earlier, longer text would show as a mismatch.
    std::string note(const std::string& text) { return (text + std::string(80, ' ')).substr(0, 80); }
    // The text the clipboard sequence waiting for the terminal carries.
    std::string sent_text()
    {
        // A sequence must be waiting, since `back()` may not be called on an empty string. Its
        // start is seven characters and its end one, hence the 7 and the size less 8 around the
        // base64.
        const std::string& sequence = platform::terminal_pending_clipboard();
        EXPECT_EQ(sequence.rfind("\x1b]52;c;", 0), 0u);
        EXPECT_EQ(sequence.back(), '\x07');
        auto bytes = base64_decode(sequence.substr(7, sequence.size() - 8));
        return std::string(bytes.begin(), bytes.end());
    }
    // Both ends are part of the selection: 20 to 37 is 18 bytes. The cursor must be on `from` when
    // the selection starts; moving it to `to` afterwards stretches the selection.
    void select(FileOffset from, FileOffset to)
    {
        show_file_offset(from);
        start_selection(from);
        show_file_offset(to);
    }
};

TEST_F(CopyTest, WithoutASelectionItSaysHowToStartOne)
{
    open_editor(pattern_bytes(100));
    press(key_alt_w);
    EXPECT_EQ(row_23(), note(" Nothing selected: Alt+K starts a selection."));
    EXPECT_FALSE(clipboard.held);
}

TEST_F(CopyTest, HexGoesToTheClipboardWithTheChangesLaidOverAndTheSelectionStays)
{
    auto bytes = pattern_bytes(1000);
    open_editor(bytes);
    add_change(21, bytes[21], 0xAB);
    select(20, 37);
    // The answer is queued before the key is pressed, because the command reads it while `press`
    // is still running.
    queue({char_key('h')});
    Screen before = console.cells;
    press(key_alt_w);
    // The end iterator is one past offset 37. The change at 21 is the second byte of the
    // selection, and 18 bytes of hex are 18 * 3 - 1 = 53 characters, the line break taking the
    // place of a blank.
    std::vector<std::uint8_t> shown(bytes.begin() + 20, bytes.begin() + 38);
    shown[1] = 0xAB;
    EXPECT_EQ(sent_text(), copy_text(CopyFormat::hex, shown));
    EXPECT_EQ(row_23(), note(" Copied 18 bytes as hex (53 characters) to the clipboard."));
    EXPECT_EQ(clipboard.bytes, shown);
    EXPECT_TRUE(selection_active());
    EXPECT_EQ(screen_text(24), screen_text(before, 24));
}

TEST_F(CopyTest, TheQuestionNamesTheCountAndEscGoesBack)
{
    open_editor(pattern_bytes(1000));
    select(0, 0);
    Screen before = console.cells;
    int column = cursor_column();
    // 'x' picks none of the forms, so the question stays up until the Esc behind it.
    queue({char_key('x'), key_esc});
    user.take_keyboard();
    press(key_alt_w);
    EXPECT_TRUE(console.cells == before);
    EXPECT_EQ(cursor_column(), column);
    EXPECT_TRUE(platform::terminal_pending_clipboard().empty());
    EXPECT_FALSE(clipboard.held);
}

TEST_F(CopyTest, ATextOverOneMebibyteIsRefusedButKeptForPasting)
{
    // As C items these bytes come to about 2.4 million characters, well over the limit of
    // 1,048,576.
    open_editor(std::vector<std::uint8_t>(400'000, 0x41));
    select(0, 399'999);
    queue({char_key('c')});
    press(key_alt_w);
    EXPECT_EQ(row_23(), note(" Too long for the clipboard: use (F)ile."));
    EXPECT_TRUE(platform::terminal_pending_clipboard().empty());
    EXPECT_EQ(clipboard.bytes.size(), 400'000u);
    // Base64 of the same bytes fits.
    queue({char_key('b')});
    // 400,000 bytes are 133,334 groups of four digits, 533,336 in all; they fill 7,018 lines, and
    // the 7,017 breaks between those bring the text to 540,353.
    press(key_alt_w);
    EXPECT_EQ(row_23(), note(" Copied 400000 bytes as base64 (540353 characters) to the clipboard."));
}

// The largest selection whose text fits in 1 MiB goes to the clipboard; a byte more is
// refused. (No count makes a text of exactly 1 MiB in any form.)
TEST_F(CopyTest, TheClipboardTakesTextUpToOneMebibyte)
{
    // Stepping up stops at 776,217 bytes: 13,617 full lines with their breaks are 1,048,509
    // characters, and the last 48 bytes add 64, for 1,048,573. One byte more starts a new group of
    // four and passes the limit by one. The file gets that extra byte so that the second selection
    // can reach it.
    FileOffset fits = 0;
    while (copy_text_length(CopyFormat::base64, fits + 1) <= 1024 * 1024)
        ++fits;
    open_editor(std::vector<std::uint8_t>(static_cast<std::size_t>(fits + 1), 0x41));
    select(0, fits - 1);
    queue({char_key('b')});
    press(key_alt_w);
    // The text is base64 inside a sequence that is base64 as well; `sent_text` undoes the outer
    // layer only, so its size is that of the copied text.
    EXPECT_EQ(sent_text().size(), copy_text_length(CopyFormat::base64, fits));
    select(0, fits);
    queue({char_key('b')});
    press(key_alt_w);
    EXPECT_EQ(row_23(), note(" Too long for the clipboard: use (F)ile."));
}

// qob keeps up to 16 MiB for Alt+V, exactly that much included.
TEST_F(CopyTest, QobKeepsACopyOfUpToSixteenMebibytes)
{
    constexpr FileOffset limit = 16 * 1024 * 1024;
    std::vector<std::uint8_t> bytes = pattern_bytes(static_cast<std::size_t>(limit + 1));
    open_editor(bytes);
    select(0, limit - 1);
    queue({char_key('h')});
    press(key_alt_w);
    EXPECT_TRUE(clipboard.held);
    // The hex text of this selection is far over what the terminal takes, yet the bytes are kept:
    // the two limits are separate.
    EXPECT_EQ(clipboard.bytes.size(), limit);
    EXPECT_TRUE(std::equal(clipboard.bytes.begin(), clipboard.bytes.end(), bytes.begin()));
    select(0, limit);
    queue({char_key('h')});
    press(key_alt_w);
    EXPECT_NE(clipboard.bytes.size(), limit + 1) << "over the limit";
}

// A file another program cut short under the selection: the copy says so rather than
// fill the missing bytes with zeros.
TEST_F(CopyTest, ASelectionPastTheFilesNewEndIsNotCopied)
{
    auto path = make_file(pattern_bytes(1000));
    open_editor(path);
    select(100, 199);
    // Cut only after the file is open and the selection made, so the selection still reaches 199
    // while the file now ends at 150.
    std::filesystem::resize_file(path, 150);
    queue({char_key('h')});
    press(key_alt_w);
    EXPECT_EQ(row_23(), note(" The selection runs past the end of the file."));
    EXPECT_TRUE(platform::terminal_pending_clipboard().empty());
    EXPECT_FALSE(clipboard.held);
    auto out = dir / "out.bin";
    queue({char_key('f')});
    type_text(out.string());
    queue({key_enter});
    press(key_alt_w);
    EXPECT_EQ(row_23(), note(" The selection runs past the end of the file.")) << "(F)ile as the clipboard";
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(CopyTest, AFileIsMadeNewWithTheShownBytesAndNeverOverAnExistingOne)
{
    auto bytes = pattern_bytes(5000);
    open_editor(bytes);
    // The complement differs from the byte it replaces whatever that is, so a copy that missed the
    // change can't match. Offset 4000 is index 1000 of a selection that starts at 3000.
    add_change(4000, bytes[4000], static_cast<std::uint8_t>(~bytes[4000]));
    select(3000, 4499);
    auto out = dir / "out.bin";
    queue({char_key('f')});
    type_text(out.string());
    queue({key_enter});
    press(key_alt_w);
    std::vector<std::uint8_t> shown(bytes.begin() + 3000, bytes.begin() + 4500);
    shown[1000] = static_cast<std::uint8_t>(~bytes[4000]);
    EXPECT_EQ(read_file(out), shown);
    EXPECT_EQ(row_23(), note(" Wrote 1500 bytes to " + out.string() + "."));
    EXPECT_TRUE(clipboard.held) << "Alt+V pastes what went to the file";
    EXPECT_EQ(clipboard.bytes, shown);
    // The expected 0644 holds only when the tests run under a umask of 022.
    EXPECT_EQ((std::filesystem::status(out).permissions() & std::filesystem::perms::all),
              std::filesystem::perms(0666 & ~0022)) << "0666 less the umask";

    write_file(out, {1, 2, 3});
    // The selection is still there from the first copy, and the capital letter answers as the
    // small one does.
    queue({char_key('F')});
    type_text(out.string());
    queue({key_enter});
    press(key_alt_w);
    EXPECT_EQ(row_23(), note(" Can't create " + out.string() + ": File exists"));
    EXPECT_EQ(read_file(out), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(CopyTest, EscDuringALongWriteRemovesTheFile)
{
    auto path = dir / "big.bin";
    write_file(path, {});
    // Growing the file by its length gives 64 MiB of zeros without writing them.
    std::filesystem::resize_file(path, 64 << 20);
    open_editor(path);
    select(0, (64 << 20) - 1);
    auto out = dir / "out.bin";
    queue({char_key('f')});
    type_text(out.string());
    // Esc waits behind Enter, so it is read once the write is under way and not by the question
    // for the name.
    queue({key_enter, key_esc});
    press(key_alt_w);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(row_23(), note(" Stopped: " + out.string() + " removed."));
    EXPECT_FALSE(clipboard.held) << "64 MiB is over what qob keeps";
}

TEST_F(CopyTest, ARangeAcross4GiBWithAChangePastItIsWrittenWhole)
{
    constexpr FileOffset four_gib = FileOffset{1} << 32;
    auto path = dir / "sparse.bin";
    write_file(path, {});
    std::filesystem::resize_file(path, four_gib + 0x1000);
    {
        // `in` is needed beside `out`, which alone would empty the file. The block closes the
        // stream, so the bytes are written out before the editor opens the file.
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(four_gib - 2));
        file.write("\x11\x22\x33\x44", 4);
    }
    open_editor(path);
    add_change(four_gib + 5, 0x00, 0x99);
    // Twelve bytes, two of them below 4 GiB. The change at 4 GiB + 5 is index 7 of the result; an
    // offset cut to 32 bits would read or patch near the file's start instead.
    select(four_gib - 2, four_gib + 9);
    auto out = dir / "out.bin";
    queue({char_key('f')});
    type_text(out.string());
    queue({key_enter});
    press(key_alt_w);
    EXPECT_EQ(read_file(out), (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x44, 0, 0, 0, 0x99, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace qob_test
