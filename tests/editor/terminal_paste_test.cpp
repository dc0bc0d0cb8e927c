// A paste from the terminal over the bytes from the cursor on, through the command loop
// as the terminal delivers it: the bytes each pane takes, the refusals that change
// nothing, one undo step, and the cursor where typing the same bytes would leave it.
#include "editor/terminal_paste.h"

#include <string>
#include <vector>

#include "console/keyboard.h"
#include "document/document.h"
#include "editor/commands.h"
#include "editor/loop.h"
#include "editor/startup.h"
#include "window/edit_state.h"
#include "window/page.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

class PasteTest : public QobTest {
protected:
    void paste(const std::string& text)
    {
        push_paste(text);
        dispatch_key(command_word(read_input()));
    }
    // The bytes the document shows from offset on, changes laid over.
    Bytes shown(FileOffset offset, std::size_t count)
    {
        Bytes bytes(count);
        bytes.resize(read_span(offset, bytes.data(), count));
        return bytes;
    }
    std::string note() { return screen_text(23).substr(0, screen_text(23).find_last_not_of(' ') + 1); }
};

TEST_F(PasteTest, HexPaneWritesTheBytesTheTextSpells)
{
    start_at(Bytes(1000, 0x11), 0, 5);
    press(key_alt_e);
    paste("de:ad, 0xBE\r\n\\xef");
    EXPECT_EQ(shown(4, 6), (Bytes{0x11, 0xDE, 0xAD, 0xBE, 0xEF, 0x11}));
    EXPECT_EQ(cursor_file_offset(), 9u);
    EXPECT_EQ(change_count(), 0u);
    EXPECT_EQ(run_bytes(), 4u);
}

TEST_F(PasteTest, CharacterPaneTakesEveryByteAsItIs)
{
    start_at(Bytes(1000, 0x11), 0, 0);
    press({key_alt_e, key_alt_m});
    std::string text("a\r\n\x1b[A\x00\xc3\xa9\xff", 10);
    paste(text);
    EXPECT_EQ(shown(0, 10), Bytes(text.begin(), text.end()));
    EXPECT_EQ(editing.mode, char_mode);
}

// Every refusal leaves the bytes, the change list and the cursor as they were, and says why.
TEST_F(PasteTest, RefusalsChangeNothing)
{
    struct Refusal {
        const char* name;
        FileOffset at;  // the cursor, in a file of 2000 bytes
        bool editing_on;
        bool read_only;
        bool char_pane;
        std::string text;
        std::string note;
    };
    const Refusal refusals[] = {
        {"editing_off", 5, false, false, false, "DE", " Editing is off: Alt+E (F8) turns it on."},
        {"read_only", 5, false, true, true, "x", " Opened read-only (-r): editing is off."},
        {"odd_digits", 5, true, false, false, "DE A", " Not hex bytes: nothing pasted."},
        {"text_in_the_hex_pane", 5, true, false, false, "hello", " Not hex bytes: nothing pasted."},
        {"one_past_the_end", 1997, true, false, true, "abcd", " The paste runs past the end of the file."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        reset_all_state();
        start_at(Bytes(2000, 0x11), 0, 0);
        startup.read_only = r.read_only;
        // 997 entries, two of them under the paste's first bytes at 100 and 101.
        add_change(100, 0x11, 0x22);
        add_change(101, 0x11, 0x22);
        for (FileOffset offset = 110; offset < 110 + 995; ++offset)
            add_change(offset, 0x11, 0x22);
        place_cursor_on(static_cast<std::uint32_t>(r.at));
        if (r.editing_on)
            press(key_alt_e);
        if (r.char_pane)
            press(key_alt_m);
        Bytes before = shown(0, 2000);
        paste(r.text);
        EXPECT_EQ(note(), r.note);
        EXPECT_EQ(shown(0, 2000), before);
        EXPECT_EQ(change_count(), 997u);
        EXPECT_EQ(cursor_file_offset(), r.at);
    }
}

TEST_F(PasteTest, OnePasteIsOneUndoStep)
{
    start_at(Bytes(1000, 0x11), 0, 10);
    press({key_alt_e, key_alt_m});
    press(char_key('q'));
    paste(std::string(300, 'p'));
    press(key_alt_u);
    EXPECT_EQ(shown(10, 2), (Bytes{'q', 0x11}));
    EXPECT_EQ(change_count(), 1u);
    press(key_alt_y);
    EXPECT_EQ(shown(11, 300), Bytes(300, 'p'));
    EXPECT_EQ(change_count(), 1u);
    EXPECT_EQ(run_bytes(), 300u);
}

// Where typing the same bytes leaves the cursor and the page: on the byte after them,
// the page scrolled by lines past its end, and on the last byte when they end the file.
TEST_F(PasteTest, CursorEndsWhereTypingWouldLeaveIt)
{
    struct Case {
        std::uint32_t base;
        int index;
        std::size_t count;
    };
    for (Case c : {Case{0, 5, 3}, Case{0, 310, 20}, Case{0, 0, 700}, Case{832, 150, 18}, Case{832, 140, 10}}) {
        SCOPED_TRACE(testing::Message() << c.base << "+" << c.index << " " << c.count);
        start_at(Bytes(1000, 0x11), c.base, c.index);
        press({key_alt_e, key_alt_m});
        for (std::size_t i = 0; i < c.count; ++i)
            press(char_key('t'));
        FileOffset typed_base = page.page_base;
        int typed_index = page.cursor_index;
        reset_all_state();
        start_at(Bytes(1000, 0x11), c.base, c.index);
        press({key_alt_e, key_alt_m});
        paste(std::string(c.count, 't'));
        EXPECT_EQ(page.page_base, typed_base);
        EXPECT_EQ(page.cursor_index, typed_index);
        reset_all_state();
    }
}

}  // namespace
}  // namespace qob_test
