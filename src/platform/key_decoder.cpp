#include "platform/key_decoder.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/keymap.h"

namespace platform {

namespace {

constexpr std::uint8_t esc = 0x1B;

struct Sequence {
    std::string_view bytes;
    KeyWord key;
};

// Every escape sequence we turn into a key, in its unmodified form. Modified keys
// (ESC[1;5D, ESC[5;3~) are looked up with the modifier taken out.
constexpr Sequence sequences[] = {
    // Cursor keys, normal mode.
    {"\x1b[A", key_up},
    {"\x1b[B", key_down},
    {"\x1b[C", key_right},
    {"\x1b[D", key_left},
    // Cursor keys, application mode.
    {"\x1bOA", key_up},
    {"\x1bOB", key_down},
    {"\x1bOC", key_right},
    {"\x1bOD", key_left},
    // Home and End as xterm, SS3, tmux/VT220 and rxvt send them.
    {"\x1b[H", key_home},
    {"\x1bOH", key_home},
    {"\x1b[1~", key_home},
    {"\x1b[7~", key_home},
    {"\x1b[F", key_end},
    {"\x1bOF", key_end},
    {"\x1b[4~", key_end},
    {"\x1b[8~", key_end},
    // The editing keys.
    {"\x1b[2~", key_insert},
    {"\x1b[3~", key_delete},
    {"\x1b[5~", key_page_up},
    {"\x1b[6~", key_page_down},
    {"\x1b[Z", key_shift_tab},
    // F1-F4: SS3 and rxvt's forms.
    {"\x1bOP", key_f1},
    {"\x1bOQ", key_f2},
    {"\x1bOR", key_f3},
    {"\x1bOS", key_f4},
    {"\x1b[11~", key_f1},
    {"\x1b[12~", key_f2},
    {"\x1b[13~", key_f3},
    {"\x1b[14~", key_f4},
    // F1-F5 on the Linux console.
    {"\x1b[[A", key_f1},
    {"\x1b[[B", key_f2},
    {"\x1b[[C", key_f3},
    {"\x1b[[D", key_f4},
    {"\x1b[[E", key_f5},
    // F5-F12, VT220 form.
    {"\x1b[15~", key_f5},
    {"\x1b[17~", key_f6},
    {"\x1b[18~", key_f7},
    {"\x1b[19~", key_f8},
    {"\x1b[20~", key_f9},
    {"\x1b[21~", key_f10},
    {"\x1b[23~", key_f11},
    {"\x1b[24~", key_f12},
    // rxvt's Shift+F3-F10 (its Shift+F1 and F2 are F11 and F12). Shift+F5, F6 and F10
    // have no twin of their own and give the plain key, as every modifier does.
    {"\x1b[25~", key_shift_f3},
    {"\x1b[26~", key_shift_f4},
    {"\x1b[28~", key_f5},
    {"\x1b[29~", key_f6},
    {"\x1b[31~", key_shift_f7},
    {"\x1b[32~", key_shift_f8},
    {"\x1b[33~", key_shift_f9},
    {"\x1b[34~", key_f10},
    // The keypad in application mode, with the keypad's own scan codes (NumLock on);
    // its Enter is the Enter key, and 5 without NumLock has no character.
    {"\x1bOp", key_keypad_0},
    {"\x1bOq", key_keypad_1},
    {"\x1bOr", key_keypad_2},
    {"\x1bOs", key_keypad_3},
    {"\x1bOt", key_keypad_4},
    {"\x1bOu", key_keypad_5},
    {"\x1bOv", key_keypad_6},
    {"\x1bOw", key_keypad_7},
    {"\x1bOx", key_keypad_8},
    {"\x1bOy", key_keypad_9},
    {"\x1bOj", key_keypad_star},
    {"\x1bOk", key_keypad_plus},
    {"\x1bOm", key_keypad_minus},
    {"\x1bOn", key_keypad_dot},
    {"\x1bOo", key_keypad_slash},
    {"\x1bOM", key_enter},
    {"\x1b[E", key_keypad_center},
    {"\x1b[G", key_keypad_center},
    {"\x1bOE", key_keypad_center},
};

// The longest CSI sequence we wait for before giving it up as garbage.
constexpr std::size_t max_sequence = 32;

KeyWord find_sequence(std::string_view bytes)
{
    for (const Sequence& s : sequences)
        if (s.bytes == bytes)
            return s.key;
    return key_none;
}

// The F-keys that have a key word of their own with Shift; every other key keeps its
// plain word whatever the modifier.
struct ShiftTwin {
    KeyWord plain;
    KeyWord shifted;
};

constexpr ShiftTwin shift_twins[] = {
    {key_f3, key_shift_f3}, {key_f4, key_shift_f4}, {key_f7, key_shift_f7},
    {key_f8, key_shift_f8}, {key_f9, key_shift_f9},
};

// The modifier parameter is 1 plus a bit mask, Shift its lowest bit.
KeyWord with_modifier(KeyWord key, std::string_view modifier)
{
    unsigned value = 0;
    const char* end = modifier.data() + modifier.size();
    auto [stop, error] = std::from_chars(modifier.data(), end, value);
    if (error != std::errc{} || stop != end || value > 255)
        return key;
    if (value < 2 || ((value - 1) & 1) == 0)
        return key;
    for (const ShiftTwin& twin : shift_twins)
        if (twin.plain == key)
            return twin.shifted;
    return key;
}

// ESC[p;mX and ESC[p;m~ carry a modifier m; the key is the one of ESC[X (or ESCOX,
// as F1-F4 come unmodified) and ESC[p~, with Shift where it has a twin.
KeyWord find_modified(std::string_view params, char final_byte)
{
    std::size_t semicolon = params.find(';');
    std::string first(params.substr(0, semicolon));
    std::string_view modifier = params.substr(semicolon + 1);
    if (final_byte == '~')
        return with_modifier(find_sequence("\x1b[" + first + "~"), modifier);
    if (!first.empty() && first != "1")
        return key_none;
    std::string csi = std::string("\x1b[") + final_byte;
    std::string ss3 = std::string("\x1bO") + final_byte;
    KeyWord key = find_sequence(csi);
    return with_modifier(key != key_none ? key : find_sequence(ss3), modifier);
}

// ESC [ parameters intermediates final. start is the index of the '['.
DecodeResult decode_csi(const std::uint8_t* bytes, std::size_t count, std::size_t start)
{
    std::size_t i = start + 1;
    // The Linux console's F1-F5: ESC [ [ letter.
    if (i < count && bytes[i] == '[') {
        if (i + 1 >= count)
            return {DecodeStatus::need_more, 0, key_none};
        std::string_view seq(reinterpret_cast<const char*>(bytes + start - 1), i + 2 - (start - 1));
        KeyWord key = find_sequence(seq);
        return {key ? DecodeStatus::complete : DecodeStatus::not_sequence, i + 2, key};
    }
    std::size_t params_from = i;
    while (i < count && bytes[i] >= 0x20 && bytes[i] <= 0x3F)
        ++i;
    if (i >= count)
        return {count >= max_sequence ? DecodeStatus::not_sequence : DecodeStatus::need_more, count, key_none};
    if (bytes[i] < 0x40 || bytes[i] > 0x7E)  // not a final byte: a broken sequence
        return {DecodeStatus::not_sequence, i, key_none};
    std::size_t length = i + 1;
    std::string_view whole(reinterpret_cast<const char*>(bytes + start - 1), length - (start - 1));
    KeyWord key = find_sequence(whole);
    std::string_view params(reinterpret_cast<const char*>(bytes + params_from), i - params_from);
    if (key == key_none && params.find(';') != std::string_view::npos)
        key = find_modified(params, static_cast<char>(bytes[i]));
    return {key ? DecodeStatus::complete : DecodeStatus::not_sequence, length, key};
}

// ESC O, optionally a modifier digit (old xterm: ESC O 5 P), and a final byte.
DecodeResult decode_ss3(const std::uint8_t* bytes, std::size_t count, std::size_t start)
{
    std::size_t i = start + 1;
    while (i < count && bytes[i] >= '0' && bytes[i] <= '9')
        ++i;
    if (i >= count)
        return {DecodeStatus::need_more, 0, key_none};
    char seq[3] = {static_cast<char>(esc), 'O', static_cast<char>(bytes[i])};
    std::string_view modifier(reinterpret_cast<const char*>(bytes + start + 1), i - start - 1);
    KeyWord key = with_modifier(find_sequence(std::string_view(seq, 3)), modifier);
    return {key ? DecodeStatus::complete : DecodeStatus::not_sequence, i + 1, key};
}

// Alt with a key, as the PC gives it: the key's scan code and no character; the
// digit row has scan codes of its own (Alt+1 0x7800 ... Alt+= 0x8300).
KeyWord alt_key(std::uint8_t c)
{
    switch (c) {
    case 0x0D: return key_alt_enter;
    case 0x08:
    case 0x7F: return key_alt_backspace;
    case 0x09: return key_alt_tab;
    case esc: return key_alt_esc;
    default: break;
    }
    std::uint8_t scan = scan_code_of(c);
    if (scan >= 0x02 && scan <= 0x0D)
        return static_cast<KeyWord>((scan - 0x02 + 0x78) << 8);
    return static_cast<KeyWord>(scan << 8);
}

DecodeResult decode_escape(const std::uint8_t* bytes, std::size_t count)
{
    if (count == 1)
        return {DecodeStatus::need_more, 0, key_none};
    std::uint8_t next = bytes[1];
    if (next == '[')
        return decode_csi(bytes, count, 1);
    if (next == 'O')
        return decode_ss3(bytes, count, 1);
    if (next == esc) {
        // ESC ESC [A: rxvt's Alt with a special key, which we take as the plain key.
        if (count == 2)
            return {DecodeStatus::need_more, 0, key_none};
        if (bytes[2] != '[' && bytes[2] != 'O')
            return {DecodeStatus::complete, 2, alt_key(esc)};
        DecodeResult inner = decode_escape(bytes + 1, count - 1);
        if (inner.status != DecodeStatus::need_more)
            inner.length += 1;
        return inner;
    }
    if (next >= 0x80)  // ESC before a character beyond ASCII: drop the ESC
        return {DecodeStatus::not_sequence, 1, key_none};
    KeyWord key = alt_key(next);
    return {DecodeStatus::complete, 2, key};
}

DecodeResult decode_utf8(const std::uint8_t* bytes, std::size_t count)
{
    std::uint8_t lead = bytes[0];
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC2 || lead > 0xF4)
        return {DecodeStatus::not_sequence, 1, key_none};
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= count)
            return {DecodeStatus::need_more, 0, key_none};
        if ((bytes[i] & 0xC0) != 0x80)
            return {DecodeStatus::not_sequence, i, key_none};
    }
    // An overlong form, a surrogate or a value past U+10FFFF is no character: all its
    // bytes go, so that none of them is typed into the file.
    char32_t ch = 0;
    if (utf8_sequence_length(std::string_view(reinterpret_cast<const char*>(bytes), length), ch) == 0)
        return {DecodeStatus::not_sequence, length, key_none};
    return {DecodeStatus::complete, length, key_for_char(lead)};
}

// Control codes that are not letters: Ctrl+Space (Ctrl+2 on a PC) and Ctrl with \ ] 6 -.
KeyWord control_key(std::uint8_t c)
{
    switch (c) {
    case 0x00: return key_ctrl_2;
    case 0x1C: return key_ctrl_backslash;
    case 0x1D: return key_ctrl_right_bracket;
    case 0x1E: return key_ctrl_6;
    case 0x1F: return key_ctrl_minus;
    default: return key_for_char(c);
    }
}

void emit(std::vector<KeyWord>& keys, KeyWord key)
{
    if (key != key_none)
        keys.push_back(key);
}

// Decodes from the front of the pending bytes as far as they go.
void drain(KeyDecoder& decoder, std::vector<KeyWord>& keys)
{
    std::size_t used = 0;
    while (used < decoder.pending_count) {
        const std::uint8_t* at = decoder.pending.data() + used;
        DecodeResult r = decode_key(at, decoder.pending_count - used, decoder.utf8);
        if (r.status == DecodeStatus::need_more)
            break;
        if (r.status == DecodeStatus::complete) {
            emit(keys, r.key);
            // The rest of a UTF-8 character's bytes follow its first.
            for (std::size_t i = 1; at[0] >= 0x80 && i < r.length; ++i)
                emit(keys, utf8_follow_key(at[i]));
        }
        used += r.length;
    }
    std::copy(decoder.pending.begin() + static_cast<std::ptrdiff_t>(used),
              decoder.pending.begin() + static_cast<std::ptrdiff_t>(decoder.pending_count), decoder.pending.begin());
    decoder.pending_count -= used;
}

}  // namespace

DecodeResult decode_key(const std::uint8_t* bytes, std::size_t count, bool utf8)
{
    std::uint8_t c = bytes[0];
    if (c == esc)
        return decode_escape(bytes, count);
    if (c >= 0x80 && utf8)
        return decode_utf8(bytes, count);
    if (c < 0x20 || c == 0x7F)
        return {DecodeStatus::complete, 1, control_key(c)};
    return {DecodeStatus::complete, 1, key_for_char(c)};
}

void feed_keys(KeyDecoder& decoder, const std::uint8_t* bytes, std::size_t count, std::uint64_t now,
               std::vector<KeyWord>& keys)
{
    while (count > 0) {
        std::size_t room = decoder.pending.size() - decoder.pending_count;
        std::size_t take = std::min(room, count);
        std::memcpy(decoder.pending.data() + decoder.pending_count, bytes, take);
        decoder.pending_count += take;
        bytes += take;
        count -= take;
        drain(decoder, keys);
        // A sequence that fills the whole buffer without ending can never end well.
        if (decoder.pending_count == decoder.pending.size())
            decoder.pending_count = 0;
    }
    if (decoder.pending_count > 0)
        decoder.pending_since = now;
}

void expire_keys(KeyDecoder& decoder, std::uint64_t now, std::vector<KeyWord>& keys)
{
    if (decoder.pending_count == 0 || now < decoder.pending_since + esc_wait_ms)
        return;
    const std::uint8_t* p = decoder.pending.data();
    if (p[0] == esc && decoder.pending_count == 1)
        emit(keys, key_esc);
    else if (p[0] == esc && decoder.pending_count == 2)
        emit(keys, alt_key(p[1]));  // ESC [, ESC O, ESC ESC typed as Alt with that key
    decoder.pending_count = 0;
}

int key_wait_ms(const KeyDecoder& decoder, std::uint64_t now)
{
    if (decoder.pending_count == 0)
        return -1;
    std::uint64_t due = decoder.pending_since + esc_wait_ms;
    return now >= due ? 0 : static_cast<int>(due - now);
}

}  // namespace platform
