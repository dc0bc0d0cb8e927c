// Bracketed pastes and mouse reports through the key decoder: what the terminal sends,
// in reads cut anywhere, against the key words, pasted bytes and events that come out.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "support/fixture.h"

// The enums are cast to int because a scoped enum has no stream output; a failed comparison then
// shows readable numbers.
void PrintTo(const MouseEvent& e, std::ostream* os)
{
    *os << "{action " << static_cast<int>(e.action) << ", button " << static_cast<int>(e.button) << ", at "
        << e.column << "," << e.row << "}";
}

namespace platform {
namespace {

// The key words hold the order of everything: key_paste and key_mouse mark where a paste or an
// event fell among the keys, and the contents wait in their own lists in the same order.
struct Decoded {
    std::vector<KeyWord> keys;
    std::vector<std::string> pastes;
    std::vector<MouseEvent> events;
};

// Runs all the reads through one decoder, so a sequence cut at the end of one read can be
// completed by the next. expire_keys is not called here, so input left unfinished after the last
// read is not settled by silence.
Decoded decode_reads(const std::vector<std::string>& reads, bool utf8 = true)
{
    KeyDecoder decoder;
    decoder.utf8 = utf8;
    Decoded out;
    // The clock moves one millisecond a read, which keeps the gaps too short to count as silence.
    std::uint64_t now = 1000;
    for (const std::string& read : reads)
        feed_keys(decoder, reinterpret_cast<const std::uint8_t*>(read.data()), read.size(), now++, out.keys);
    out.pastes.assign(decoder.pastes.begin(), decoder.pastes.end());
    out.events.assign(decoder.mouse_events.begin(), decoder.mouse_events.end());
    return out;
}

// The same bytes one at a time: every marker and report split at every place.
std::vector<std::string> byte_by_byte(const std::string& bytes)
{
    std::vector<std::string> reads;
    // Each string is built with a count of one, so a zero byte becomes a read of length one and
    // not an empty string.
    for (char c : bytes)
        reads.emplace_back(1, c);
    return reads;
}

// The number of key_paste words in keys has to match the number of entries in pastes, an empty
// paste included.
struct PasteCase {
    const char* name;
    std::vector<std::string> reads;
    std::vector<KeyWord> keys;
    std::vector<std::string> pastes;
};

// These three must stay above paste_cases: they are built at start-up in order of definition, and
// the table joins them into its own strings.
const std::string esc = "\x1b";
const std::string start = "\x1b[200~";
const std::string end = "\x1b[201~";

// The near-miss case ends in an unfinished marker followed directly by the real one, so the search
// has to begin again at the second ESC while the bytes already matched go back into the paste. The
// case with a zero byte gives its length of 5, since a plain literal would stop at the zero.
const PasteCase paste_cases[] = {
    {"keys_around_a_paste", {"a" + start + "DE AD" + end + "b"}, {0x1E61, key_paste, 0x3062}, {"DE AD"}},
    // Nothing inside runs as a key: Esc, Alt+x, F1, Up, Enter, Ctrl+Z and a second start
    // marker are bytes of the paste.
    {"keys_inside_are_data",
     {start + esc + "x" + esc + "OP" + esc + "[A\r\n\x1a" + esc + esc + start + "q" + end},
     {key_paste},
     {esc + "x" + esc + "OP" + esc + "[A\r\n\x1a" + esc + esc + start + "q"}},
    {"markers_split_across_reads", {"\x1b[2", "00~ab\x1b[2", "01", "~c"}, {key_paste, 0x2E63}, {"ab"}},
    {"paste_arrives_over_many_reads", {start + "12", "34", "56" + end}, {key_paste}, {"123456"}},
    {"empty_paste", {start + end}, {key_paste}, {""}},
    {"two_pastes_in_one_read", {start + "x" + end + start + "y" + end}, {key_paste, key_paste}, {"x", "y"}},
    {"almost_an_end_marker_is_data", {start + "\x1b[201x\x1b[20" + end}, {key_paste}, {"\x1b[201x\x1b[20"}},
    {"every_byte_value_kept", {start + std::string("\x00\xff\xc3\xa9\x80", 5) + end}, {key_paste},
     {std::string("\x00\xff\xc3\xa9\x80", 5)}},
    {"end_marker_without_a_paste_dropped", {end + "x"}, {0x2D78}, {}},
};

class PasteTable : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteTable, DecodesWhateverTheReads)
{
    const PasteCase& c = GetParam();
    Decoded whole = decode_reads(c.reads);
    EXPECT_EQ(whole.keys, c.keys);
    EXPECT_EQ(whole.pastes, c.pastes);
    std::string joined;
    for (const std::string& read : c.reads)
        joined += read;
    // Joining first and then cutting at every byte must give the same result as the reads written
    // in the table.
    Decoded split = decode_reads(byte_by_byte(joined));
    EXPECT_EQ(split.keys, c.keys) << "one byte a read";
    EXPECT_EQ(split.pastes, c.pastes) << "one byte a read";
    // Only the pastes are compared here: their bytes must not depend on the UTF-8 setting, even
    // where they are not valid UTF-8.
    Decoded plain = decode_reads(c.reads, false);
    EXPECT_EQ(plain.pastes, c.pastes) << "without UTF-8";
}

INSTANTIATE_TEST_SUITE_P(Decoder, PasteTable, ::testing::ValuesIn(paste_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PasteDecoder, LargePasteInAwkwardReadsLosesNothing)
{
    std::string text;
    // The values run from 0 to 250 and repeat, so ESC occurs often but is followed by 0x1C each
    // time and can never begin an end marker.
    for (int i = 0; i < 200000; ++i)
        text += static_cast<char>(i % 251);
    std::string all = "z" + start + text + end + "z";
    std::vector<std::string> reads;
    // With the two markers and the two z keys there are 200014 bytes, which makes 49 reads, the
    // last one shorter.
    for (std::size_t at = 0; at < all.size(); at += 4093)
        reads.push_back(all.substr(at, 4093));
    Decoded d = decode_reads(reads);
    EXPECT_EQ(d.keys, (std::vector<KeyWord>{0x2C7A, key_paste, 0x2C7A}));
    // Fatal on a mismatch, because the next line indexes the first paste.
    ASSERT_EQ(d.pastes.size(), 1u);
    EXPECT_TRUE(d.pastes[0] == text);
}

// A paste whose end never comes gives the keyboard back after a silence, with the bytes
// it had; an Esc pending waits no longer than before.
TEST(PasteDecoder, PasteLeftOpenEndsAfterSilence)
{
    KeyDecoder decoder;
    std::vector<KeyWord> keys;
    // The final ESC could be the first byte of an end marker, so the decoder cannot yet tell
    // whether it is data.
    std::string open = start + "ab\x1b";
    feed_keys(decoder, reinterpret_cast<const std::uint8_t*>(open.data()), open.size(), 1000, keys);
    // The open paste sets the wait, not the ESC at its end.
    EXPECT_EQ(key_wait_ms(decoder, 1000), static_cast<int>(paste_wait_ms));
    expire_keys(decoder, 1000 + esc_wait_ms, keys);
    EXPECT_TRUE(keys.empty()) << "the ESC inside the paste settled as Esc";
    // Silence of exactly paste_wait_ms is enough to close the paste, and the undecided ESC is
    // handed over as its last byte.
    expire_keys(decoder, 1000 + paste_wait_ms, keys);
    EXPECT_EQ(keys, std::vector<KeyWord>{key_paste});
    EXPECT_EQ(decoder.pastes.front(), "ab\x1b");
    // The paste is closed by now, so this byte is a key again and nothing is left to wait for.
    feed_keys(decoder, reinterpret_cast<const std::uint8_t*>("x"), 1, 5000, keys);
    EXPECT_EQ(keys.back(), 0x2D78);
    EXPECT_EQ(key_wait_ms(decoder, 5000), -1);
}

// Columns and rows count from 0 here, while the terminal's reports count from 1.
MouseEvent event(MouseAction action, MouseButton button, int column, int row) { return {action, button, column, row}; }

struct MouseCase {
    const char* name;
    std::string bytes;
    std::vector<MouseEvent> events;
};

// In the newer form the first number is a sum: 32 marks a drag, 64 the wheel, and 4, 8 and 16 are
// modifiers that are ignored. So 44 is 32 + 8 + 4, a drag with left, and 80 is 64 + 16, wheel up.
// The old form sends three bytes, each raised by 32: in the report with # " # the button is 35 -
// 32 = 3, a release that names no button, and the position 2, 3 becomes 1, 2.
const MouseCase mouse_cases[] = {
    {"press_and_release_left", "\x1b[<0;1;1M\x1b[<0;1;1m",
     {event(MouseAction::press, MouseButton::left, 0, 0), event(MouseAction::release, MouseButton::left, 0, 0)}},
    {"middle_and_right", "\x1b[<1;5;6M\x1b[<2;80;25M",
     {event(MouseAction::press, MouseButton::middle, 4, 5), event(MouseAction::press, MouseButton::right, 79, 24)}},
    {"drag_with_left_held", "\x1b[<32;17;3M", {event(MouseAction::drag, MouseButton::left, 16, 2)}},
    {"wheel_both_ways", "\x1b[<64;20;10M\x1b[<65;20;10M",
     {event(MouseAction::wheel_up, MouseButton::none, 19, 9), event(MouseAction::wheel_down, MouseButton::none, 19, 9)}},
    {"modifiers_keep_the_action", "\x1b[<4;2;2M\x1b[<16;2;2m\x1b[<44;3;2M\x1b[<80;2;2M",
     {event(MouseAction::press, MouseButton::left, 1, 1), event(MouseAction::release, MouseButton::left, 1, 1),
      event(MouseAction::drag, MouseButton::left, 2, 1), event(MouseAction::wheel_up, MouseButton::none, 1, 1)}},
    {"coordinates_past_223", "\x1b[<0;300;1000M", {event(MouseAction::press, MouseButton::left, 299, 999)}},
    {"old_form", "\x1b[M !!\x1b[M#\"#\x1b[M`!!",
     {event(MouseAction::press, MouseButton::left, 0, 0), event(MouseAction::release, MouseButton::none, 1, 2),
      event(MouseAction::wheel_up, MouseButton::none, 0, 0)}},
    // Reports the editor has no use for, and broken ones, give nothing and type nothing.
    {"meaningless_and_broken_reports_dropped",
     "\x1b[<35;1;1M\x1b[<66;1;1M\x1b[<64;1;1m\x1b[<0;1M\x1b[<0;0;5M\x1b[<0;1;1;1M\x1b[<9999999999;1;1M", {}},
};

class MouseTable : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseTable, DecodesReportsWhateverTheReads)
{
    const MouseCase& c = GetParam();
    std::string bytes = c.bytes + "x";  // decoding goes on after the reports
    // One key_mouse is expected for each event and none for a dropped report, so a case without
    // events must yield the x alone.
    std::vector<KeyWord> keys(c.events.size(), key_mouse);
    keys.push_back(0x2D78);
    for (const Decoded& d : {decode_reads({bytes}), decode_reads(byte_by_byte(bytes))}) {
        EXPECT_EQ(d.keys, keys);
        EXPECT_EQ(d.events, c.events);
    }
}

INSTANTIATE_TEST_SUITE_P(Decoder, MouseTable, ::testing::ValuesIn(mouse_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The terminal's answers to a mode query come out as reports, never as keys, whole or
// cut anywhere, and between keys typed around them.
TEST(ModeReportDecoder, AnswersAreReportsAndNeverKeys)
{
    struct Case {
        const char* bytes;
        std::vector<ModeReport> reports;
    };
    // Each report pairs the mode number with the value after the semicolon, so ?1049;3 gives 1049
    // and 3.
    const Case cases[] = {
        {"\x1b[?2026;1$y", {{2026, 1}}},
        {"\x1b[?2026;2$y", {{2026, 2}}},
        {"\x1b[?2026;0$y", {{2026, 0}}},
        {"\x1b[?1049;3$y\x1b[?2026;4$y", {{1049, 3}, {2026, 4}}},
        {"\x1b[?2026$y", {}},  // no value: dropped, still no key
    };
    for (const Case& c : cases) {
        // The letters on both sides show that an answer neither swallows a neighbouring key nor
        // leaves bytes behind to be typed.
        std::string bytes = std::string("a") + c.bytes + "b";
        for (bool split : {false, true}) {
            // A new decoder for each run, since mode_reports is compared whole and must hold this
            // run's answers alone.
            KeyDecoder decoder;
            std::vector<KeyWord> keys;
            for (const std::string& read : split ? byte_by_byte(bytes) : std::vector<std::string>{bytes})
                feed_keys(decoder, reinterpret_cast<const std::uint8_t*>(read.data()), read.size(), 1000, keys);
            EXPECT_EQ(keys, (std::vector<KeyWord>{0x1E61, 0x3062})) << c.bytes << (split ? " split" : "");
            EXPECT_EQ(decoder.mode_reports, c.reports) << c.bytes;
        }
    }
}

}  // namespace
}  // namespace platform
