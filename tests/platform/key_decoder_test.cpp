#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keymap.h"
#include "support/fixture.h"

namespace platform {
namespace {

// Nothing is expired here, so input that ends inside a sequence yields no key for that tail; the
// cases therefore end on something complete.
std::vector<KeyWord> decode_all(const std::string& bytes, std::uint64_t now = 1000)
{
    KeyDecoder decoder;
    std::vector<KeyWord> keys;
    feed_keys(decoder, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), now, keys);
    return keys;
}

// The input is a std::string rather than a C string so that a zero byte, as sent for Ctrl+Space,
// can be part of it.
struct KeyCase {
    const char* name;
    std::string bytes;  // arriving in one read
    std::vector<KeyWord> keys;
};

const KeyCase key_cases[] = {
    {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {0x4800, 0x5000, 0x4D00, 0x4B00}},
    {"arrows_application_mode", "\x1bOA\x1bOB\x1bOC\x1bOD", {0x4800, 0x5000, 0x4D00, 0x4B00}},
    {"home_every_form", "\x1b[1~\x1b[7~\x1b[H\x1bOH", {0x4700, 0x4700, 0x4700, 0x4700}},
    {"end_every_form", "\x1b[4~\x1b[8~\x1b[F\x1bOF", {0x4F00, 0x4F00, 0x4F00, 0x4F00}},
    {"page_insert_delete", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {0x4900, 0x5100, 0x5200, 0x5300}},
    {"f1_every_form", "\x1bOP\x1b[11~\x1b[[A", {0x3B00, 0x3B00, 0x3B00}},
    {"f2_to_f4", "\x1bOQ\x1bOR\x1bOS\x1b[12~\x1b[13~\x1b[14~", {0x3C00, 0x3D00, 0x3E00, 0x3C00, 0x3D00, 0x3E00}},
    {"f5_to_f12", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~\x1b[[E",
     {0x3F00, 0x4000, 0x4100, 0x4200, 0x4300, 0x4400, 0x8500, 0x8600, 0x3F00}},
    {"backspace_both_bytes", "\x7f\x08", {0x0E08, 0x0E08}},
    {"enter_cr_and_lf", "\r\n", {0x1C0D, 0x1C0D}},
    {"tab_and_shift_tab", "\t\x1b[Z", {0x0F09, 0x0F00}},
    {"alt_letters_either_case", "\x1b" "e\x1b" "E\x1bm\x1b" "f\x1br\x1bg\x1b" "a\x1bs",
     {0x1200, 0x1200, 0x3200, 0x2100, 0x1300, 0x2200, 0x1E00, 0x1F00}},
    {"alt_digit_row", "\x1b" "1\x1b" "9\x1b" "0\x1b-\x1b=", {0x7800, 0x8000, 0x8100, 0x8200, 0x8300}},
    {"alt_enter_backspace_esc", "\x1b\r\x1b\x7f\x1b\x1bx", {0x1C00, 0x0E00, 0x0100, 0x2D78}},
    {"ctrl_letters_keep_their_scan_codes", "\x01\x08\x03\x1a\x13\x11", {0x1E01, 0x0E08, 0x2E03, 0x2C1A, 0x1F13, 0x1011}},
    {"ctrl_space", std::string(1, '\0'), {0x0300}},
    {"printable_with_us_scan_codes", "aA1! ~", {0x1E61, 0x1E41, 0x0231, 0x0221, 0x3920, 0x297E}},
    {"keypad_application_mode", "\x1bOp\x1bOu\x1bOo\x1bOj\x1bOm\x1bOk\x1bOn\x1bOM",
     {0x5230, 0x4C35, 0xE02F, 0x372A, 0x4A2D, 0x4E2B, 0x532E, 0x1C0D}},
    {"keypad_5_without_numlock", "\x1b[E\x1b[G", {0x4C00, 0x4C00}},
    {"modified_keys_give_the_plain_key", "\x1b[1;5A\x1b[1;5D\x1b[1;3H\x1b[1;5H\x1b[1;5P\x1b[5;5~\x1b[1;7C",
     {0x4800, 0x4B00, 0x4700, 0x4700, 0x3B00, 0x4900, 0x4D00}},
    // Alt with an arrow has a word of its own (a compare's shift), in xterm's and rxvt's forms.
    {"alt_arrows", "\x1b[1;3C\x1b[1;3D\x1b[1;3B\x1b[1;3A\x1b\x1b[C\x1b\x1b[D\x1b\x1b[B\x1b\x1b[A",
     {0x9D00, 0x9B00, 0xA000, 0x9800, 0x9D00, 0x9B00, 0xA000, 0x9800}},
    // Shift with a moving key has a word of its own (it selects), with Ctrl or Alt too.
    {"shift_moves_every_form", "\x1b[1;2A\x1b[1;2B\x1b[1;2C\x1b[1;2D\x1b[5;2~\x1b[6;2~\x1b[1;2H\x1b[1;2F\x1b[a\x1b[d\x1b[1;6A",
     {0xC800, 0xD000, 0xCD00, 0xCB00, 0xC900, 0xD100, 0xC700, 0xCF00, 0xC800, 0xCB00, 0xC800}},
    {"shift_f3_every_form", "\x1b[1;2R\x1b[13;2~\x1bO2R\x1b[25~\x1b[1;6R",
     {0x5600, 0x5600, 0x5600, 0x5600, 0x5600}},
    {"shift_f4_every_form", "\x1b[1;2S\x1b[14;2~\x1bO2S\x1b[26~\x1b[14;4~",
     {0x5700, 0x5700, 0x5700, 0x5700, 0x5700}},
    {"shift_f7_f8_f9_every_form", "\x1b[18;2~\x1b[19;2~\x1b[20;2~\x1b[31~\x1b[32~\x1b[33~",
     {0x5A00, 0x5B00, 0x5C00, 0x5A00, 0x5B00, 0x5C00}},
    {"f3_f4_without_shift_stay_plain", "\x1b[1;5R\x1b[13;3~\x1bO5S\x1b[14;1~\x1b[1;9R",
     {0x3D00, 0x3D00, 0x3E00, 0x3E00, 0x3D00}},
    {"shift_f1_f2_f5_f6_f10_every_form",
     "\x1b[1;2P\x1bO2P\x1b[1;2Q\x1b[15;2~\x1b[28~\x1b[17;2~\x1b[29~\x1b[21;2~\x1b[34~",
     {0x5400, 0x5400, 0x5500, 0x5800, 0x5800, 0x5900, 0x5900, 0x5D00, 0x5D00}},
    {"shift_f11_f12", "\x1b[23;2~\x1b[24;2~\x1b[24;5~", {0x8700, 0x8800, 0x8600}},
    // Alt+Shift+D has a word of its own; Shift with another letter and Alt is Alt alone.
    {"alt_shift_d_beside_alt_d", "\x1b" "D\x1b" "d\x1b" "F", {0xE100, 0x2000, 0x2100}},
    {"rxvt_alt_special_key", "\x1b\x1b[5~\x1b\x1b[H", {0x4900, 0x4700}},
    {"utf8_characters_come_as_their_bytes", "\xc3\xa9\xe2\x94\x82\xc2\xa0",
     {0x00C3, 0xF8A9, 0x00E2, 0xF894, 0xF882, 0x00C2, 0xF8A0}},
    {"utf8_without_a_glyph_too", "\xe2\x82\xac" "a\xf0\x9f\x98\x80",
     {0x00E2, 0xF882, 0xF8AC, 0x1E61, 0x00F0, 0xF89F, 0xF898, 0xF880}},
    {"broken_utf8_dropped", "\x80\xff\xc3(", {0x0A28}},
    // A surrogate, an overlong form and a value past U+10FFFF: well formed to the eye,
    // no character, dropped whole between two that are.
    {"utf8_non_characters_dropped_whole", "a\xed\xa0\x80\xe0\x80\xaf\xf4\x90\x80\x80\xc3\xa9",
     {0x1E61, 0x00C3, 0xF8A9}},
    {"unknown_sequences_dropped_whole", "\x1b[99~a\x1b[?1;2cb\x1bO~c\x1b[201~", {0x1E61, 0x3062, 0x2E63}},
    {"focus_reports_dropped", "\x1b[I\x1b[Ox", {0x2D78}},
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, DecodesToKeyWords) { EXPECT_EQ(decode_all(GetParam().bytes), GetParam().keys); }

INSTANTIATE_TEST_SUITE_P(Decoder, KeyTable, ::testing::ValuesIn(key_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers only the first key in the buffer: "\x1b[Ax" is complete with length 3 and leaves the x
// for the next call. An unknown but finished sequence also has a length, 5 for "\x1b[99~", so that
// it can be skipped whole and its tail isn't typed as text.
TEST(KeyDecoder, AnswersCompleteNeedMoreOrNotASequence)
{
    struct Case {
        std::string bytes;
        DecodeStatus status;
        std::size_t length;
    } cases[] = {
        {"\x1b", DecodeStatus::need_more, 0},          {"\x1b[", DecodeStatus::need_more, 0},
        {"\x1b[1;5", DecodeStatus::need_more, 0},     {"\x1bO", DecodeStatus::need_more, 0},
        {"\x1b[[", DecodeStatus::need_more, 0},       {"\xe2\x94", DecodeStatus::need_more, 0},
        {"\x1b[Ax", DecodeStatus::complete, 3},       {"\x1b[15~", DecodeStatus::complete, 5},
        {"ab", DecodeStatus::complete, 1},            {"\x1b" "ex", DecodeStatus::complete, 2},
        {"\x1b[99~x", DecodeStatus::not_sequence, 5}, {"\x9b", DecodeStatus::not_sequence, 1},
    };
    for (const Case& c : cases) {
        DecodeResult r = decode_key(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(r.status, c.status) << testing::PrintToString(c.bytes);
        // An unfinished sequence uses up nothing yet, so its length isn't compared.
        if (c.status != DecodeStatus::need_more) {
            EXPECT_EQ(r.length, c.length) << testing::PrintToString(c.bytes);
        }
    }
}

// The key list is never cleared between reads, so each expectation sees everything decoded since
// the test began.
class DecoderTiming : public ::testing::Test {
protected:
    void feed(const std::string& bytes, std::uint64_t now)
    {
        feed_keys(decoder, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), now, keys);
    }
    KeyDecoder decoder;
    std::vector<KeyWord> keys;
};

TEST_F(DecoderTiming, LoneEscOnlyAfterSilence)
{
    feed("\x1b", 1000);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(key_wait_ms(decoder, 1000), static_cast<int>(esc_wait_ms));
    // Only 24 ms after the Esc, so it may still turn out to be the start of a sequence.
    expire_keys(decoder, 1024, keys);
    EXPECT_TRUE(keys.empty()) << "Esc settled before 25 ms of silence";
    expire_keys(decoder, 1000 + esc_wait_ms, keys);
    EXPECT_EQ(keys, std::vector<KeyWord>{key_esc});
    // With no bytes held back there is nothing to wait for, and the answer is -1.
    EXPECT_EQ(key_wait_ms(decoder, 2000), -1);
}

// The cuts fall after the Esc, inside the parameters and inside a UTF-8 character. The second read
// ends nothing and the third still lacks its final letter; the D at 1015 completes Ctrl+Left,
// which gives the plain left key.
TEST_F(DecoderTiming, SequencesSplitAcrossReadsJoin)
{
    feed("a\x1b", 1000);
    feed("[", 1005);
    feed("1;5", 1010);
    feed("Db\xe2\x94", 1015);
    feed("\x82", 1020);
    EXPECT_EQ(keys, (std::vector<KeyWord>{0x1E61, key_left, 0x3062, 0x00E2, 0xF894, 0xF882}));
    // Everything was already complete, so even a long silence must not add a key.
    expire_keys(decoder, 5000, keys);
    EXPECT_EQ(keys.size(), 6u);
}

// Here C3 A9 is two separate keys, 0x00C3 and 0x00A9, without the F8 mark of a following byte. A
// lead byte such as C3 mustn't be held back for a continuation either.
TEST_F(DecoderTiming, WithoutUtf8EveryByteBeyondAsciiIsAKeyAsSent)
{
    decoder.utf8 = false;
    feed("\xe9\xc3\xa9\x80x", 1000);
    EXPECT_EQ(keys, (std::vector<KeyWord>{0x00E9, 0x00C3, 0x00A9, 0x0080, 0x2D78}));
    EXPECT_EQ(key_wait_ms(decoder, 1000), -1);
}

TEST_F(DecoderTiming, EscFollowedWithinTheWaitIsAlt)
{
    feed("\x1b", 1000);
    feed("s", 1010);
    EXPECT_EQ(keys, std::vector<KeyWord>{key_alt_s});
}

TEST_F(DecoderTiming, UnfinishedSequenceSettlesOnSilence)
{
    feed("\x1bO", 1000);  // Alt+Shift+O typed alone
    expire_keys(decoder, 1000 + esc_wait_ms, keys);
    feed("\x1b[1;", 2000);  // a sequence cut short: dropped after the long wait, not typed
    EXPECT_EQ(key_wait_ms(decoder, 2000), static_cast<int>(sequence_wait_ms));
    expire_keys(decoder, 2000 + sequence_wait_ms - 1, keys);
    EXPECT_EQ(decoder.pending_count, 4u) << "still waiting for the rest";
    expire_keys(decoder, 2000 + sequence_wait_ms, keys);
    feed("\x1b[", 4000);  // ESC [ alone is a sequence begun, never Alt+[
    expire_keys(decoder, 4000 + sequence_wait_ms, keys);
    feed("x", 6000);
    EXPECT_EQ(keys, (std::vector<KeyWord>{key_alt_o, 0x2D78}));
}

// A slow link: the bytes of a paste's start marker, or of any sequence begun with ESC [,
// come in reads far apart. They are one sequence still, and a paste after a split marker
// is a paste, its keys typed as none.
TEST_F(DecoderTiming, ASequenceSplitAcrossSlowReadsIsCompleted)
{
    feed("\x1b[20", 1000);
    expire_keys(decoder, 1050, keys);
    feed("0~", 1100);
    feed("04 14\x1bsy\x1b[201~", 1900);
    EXPECT_EQ(keys, std::vector<KeyWord>{key_paste});
    ASSERT_EQ(decoder.pastes.size(), 1u);
    EXPECT_EQ(decoder.pastes.front(), "04 14\x1bsy");
    keys.clear();
    feed("\x1b[", 2000);
    expire_keys(decoder, 2200, keys);
    feed("1;", 2200);
    expire_keys(decoder, 2400, keys);
    feed("5D", 2400);
    feed("\x1b[1;", 3000);
    expire_keys(decoder, 3800, keys);
    feed("5D", 3900);
    feed("\x1b", 5000);  // only a lone ESC is Esc after the short wait
    expire_keys(decoder, 5000 + esc_wait_ms, keys);
    EXPECT_EQ(keys, (std::vector<KeyWord>{key_left, key_left, key_esc}));
}

TEST_F(DecoderTiming, EndlessSequenceIsDroppedAndDecodingGoesOn)
{
    feed("\x1b[" + std::string(100, '1'), 1000);
    feed("~q", 1001);
    expire_keys(decoder, 2000, keys);
    // Only the last key is pinned down, the q after the overlong sequence; how many keys come
    // before it is left open.
    EXPECT_EQ(keys.back(), 0x1071);
}

// A sequence too long to wait for is never typed: its bytes up to its final one are
// dropped with it, however many reads they come in; a sequence starting among them, or
// a second of silence, ends the dropping.
TEST_F(DecoderTiming, AnOverlongSequenceIsDroppedUpToItsFinalByte)
{
    feed("\x1b[" + std::string(100, '1'), 1000);
    feed(std::string(3000, '2') + ";3", 1010);
    feed("Aq", 1020);
    EXPECT_EQ(keys, (std::vector<KeyWord>{0x1071}));
    keys.clear();
    feed("\x1b[" + std::string(40, '1'), 3000);
    feed("11\x1b[A", 3010);
    EXPECT_EQ(keys, (std::vector<KeyWord>{key_up}));
    keys.clear();
    feed("\x1b[" + std::string(40, '1'), 5000);
    feed("11", 6100);  // typed after a second's silence: keys of their own
    EXPECT_EQ(keys, (std::vector<KeyWord>{key_for_char('1'), key_for_char('1')}));
}

TEST_F(DecoderTiming, LongBurstLosesNothing)
{
    std::string burst;
    for (int i = 0; i < 10000; ++i)
        burst += (i % 3 == 0) ? "\x1b[C" : (i % 3 == 1) ? "\x1bOB" : "x";
    // Delivered in reads of an awkward size, so sequences straddle the reads.
    for (std::size_t at = 0; at < burst.size(); at += 7)
        feed(burst.substr(at, 7), 1000);
    ASSERT_EQ(keys.size(), 10000u);
    // 9999 divides by three, so the last key is the right arrow; 9998 leaves two, so the one
    // before is x.
    EXPECT_EQ(keys[9999], key_right);
    EXPECT_EQ(keys[9998], 0x2D78);
}

}  // namespace
}  // namespace platform
