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
    // rxvt's and the Linux console's Shift+F3-F10 (their Shift+F1 and F2 are F11 and F12).
    {"\x1b[25~", key_shift_f3},
    {"\x1b[26~", key_shift_f4},
    {"\x1b[28~", key_shift_f5},
    {"\x1b[29~", key_shift_f6},
    {"\x1b[31~", key_shift_f7},
    {"\x1b[32~", key_shift_f8},
    {"\x1b[33~", key_shift_f9},
    {"\x1b[34~", key_shift_f10},
    // rxvt's Shift with the arrows.
    {"\x1b[a", key_shift_up},
    {"\x1b[b", key_shift_down},
    {"\x1b[c", key_shift_right},
    {"\x1b[d", key_shift_left},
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

// The keys that have a key word of their own with Shift; every other key keeps its
// plain word whatever the modifier.
struct ShiftTwin {
    KeyWord plain;
    KeyWord shifted;
};

constexpr ShiftTwin shift_twins[] = {
    {key_f1, key_shift_f1},       {key_f2, key_shift_f2},           {key_f3, key_shift_f3},
    {key_f4, key_shift_f4},       {key_f5, key_shift_f5},           {key_f6, key_shift_f6},
    {key_f7, key_shift_f7},       {key_f8, key_shift_f8},           {key_f9, key_shift_f9},
    {key_f10, key_shift_f10},     {key_f11, key_shift_f11},         {key_f12, key_shift_f12},
    {key_up, key_shift_up},           {key_down, key_shift_down},
    {key_left, key_shift_left},   {key_right, key_shift_right},     {key_page_up, key_shift_page_up},
    {key_page_down, key_shift_page_down}, {key_home, key_shift_home}, {key_end, key_shift_end},
};

// The arrows have a word of their own with Alt (a compare's shift moves with them).
constexpr ShiftTwin alt_twins[] = {
    {key_up, key_alt_up},
    {key_down, key_alt_down},
    {key_left, key_alt_left},
    {key_right, key_alt_right},
};

KeyWord with_alt(KeyWord key)
{
    for (const ShiftTwin& twin : alt_twins)
        if (twin.plain == key)
            return twin.shifted;
    return key;
}

// The modifier parameter is 1 plus a bit mask, Shift its lowest bit and Alt the next.
KeyWord with_modifier(KeyWord key, std::string_view modifier)
{
    unsigned value = 0;
    const char* end = modifier.data() + modifier.size();
    auto [stop, error] = std::from_chars(modifier.data(), end, value);
    if (error != std::errc{} || stop != end || value > 255)
        return key;
    if (value == 3)  // Alt alone
        return with_alt(key);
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

// The bracketed paste's markers, around the pasted bytes.
constexpr std::string_view paste_start = "\x1b[200~";
constexpr std::string_view paste_end = "\x1b[201~";

DecodeResult mouse_result(std::size_t length, MouseEvent event)
{
    return {DecodeStatus::complete, length, key_mouse, event};
}

// A report's button number: the button in its two low bits (3: none, or a release in
// the old form), 4, 8 and 16 the modifiers, 32 a motion, 64 the wheel. A report that
// means nothing to the editor (motion without a button, the wheel sideways, a wheel's
// release) gives no key.
DecodeResult mouse_report(std::size_t length, unsigned code, unsigned x, unsigned y, bool released)
{
    if (x < 1 || y < 1)
        return {DecodeStatus::not_sequence, length, key_none};
    MouseEvent event;
    event.button = static_cast<MouseButton>(code & 3);
    event.column = static_cast<int>(x - 1);
    event.row = static_cast<int>(y - 1);
    if (code & 64) {
        if (released || (code & 3) > 1)
            return {DecodeStatus::complete, length, key_none};
        event.action = (code & 3) == 0 ? MouseAction::wheel_up : MouseAction::wheel_down;
        event.button = MouseButton::none;
        return mouse_result(length, event);
    }
    if (code & 32) {
        if (event.button == MouseButton::none)
            return {DecodeStatus::complete, length, key_none};
        event.action = MouseAction::drag;
        return mouse_result(length, event);
    }
    event.action = released || event.button == MouseButton::none ? MouseAction::release : MouseAction::press;
    return mouse_result(length, event);
}

// Reads the next number of a report's parameters, up to the ';' after it or the end.
bool read_number(std::string_view& params, unsigned& value)
{
    std::size_t semicolon = params.find(';');
    std::string_view digits = params.substr(0, semicolon);
    const char* end = digits.data() + digits.size();
    auto [stop, error] = std::from_chars(digits.data(), end, value);
    params = semicolon == std::string_view::npos ? std::string_view() : params.substr(semicolon + 1);
    return error == std::errc{} && stop == end;
}

// ESC[<b;x;yM (a press, a motion, the wheel) and ESC[<b;x;ym (a release): SGR reports,
// whose coordinates have no upper limit. params holds what follows the '<'.
DecodeResult decode_sgr_mouse(std::string_view params, std::size_t length, char final_byte)
{
    unsigned code = 0, x = 0, y = 0;
    if (!read_number(params, code) || !read_number(params, x) || !read_number(params, y) || !params.empty())
        return {DecodeStatus::not_sequence, length, key_none};
    return mouse_report(length, code, x, y, final_byte == 'm');
}

// ESC[M and three bytes, each its value plus 32: the old form of a report, which a
// terminal without SGR reports sends. Taken in, so its bytes never type characters.
DecodeResult decode_old_mouse(const std::uint8_t* bytes, std::size_t count, std::size_t length)
{
    if (count < length + 3)
        return {DecodeStatus::need_more, 0, key_none};
    const std::uint8_t* report = bytes + length;
    if (report[0] < 32 || report[1] < 32 || report[2] < 32)
        return {DecodeStatus::not_sequence, length + 3, key_none};
    unsigned code = report[0] - 32u;
    return mouse_report(length + 3, code, report[1] - 32u, report[2] - 32u, false);
}

// A mode report's "mode;value"; a report of another shape is dropped all the same.
DecodeResult decode_mode_report(std::string_view params, std::size_t length)
{
    DecodeResult result{DecodeStatus::complete, length, key_none};
    std::size_t semicolon = params.find(';');
    if (semicolon == std::string_view::npos)
        return result;
    auto number = [](std::string_view digits) {
        int n = 0;
        for (char c : digits) {
            if (c < '0' || c > '9' || n > 100000)
                return -1;
            n = n * 10 + (c - '0');
        }
        return digits.empty() ? -1 : n;
    };
    int mode = number(params.substr(0, semicolon));
    int value = number(params.substr(semicolon + 1));
    if (mode >= 0 && value >= 0) {
        result.report = true;
        result.mode_report = {mode, value};
    }
    return result;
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
        return {count >= max_sequence ? DecodeStatus::cut_short : DecodeStatus::need_more, count, key_none};
    if (bytes[i] < 0x40 || bytes[i] > 0x7E)  // not a final byte: a broken sequence
        return {DecodeStatus::not_sequence, i, key_none};
    std::size_t length = i + 1;
    std::string_view whole(reinterpret_cast<const char*>(bytes + start - 1), length - (start - 1));
    std::string_view params(reinterpret_cast<const char*>(bytes + params_from), i - params_from);
    auto final_byte = static_cast<char>(bytes[i]);
    if (whole == paste_start)
        return {DecodeStatus::complete, length, key_paste};
    if (whole == paste_end)  // an end without a start: nothing to do
        return {DecodeStatus::complete, length, key_none};
    if (!params.empty() && params[0] == '<' && (final_byte == 'M' || final_byte == 'm'))
        return decode_sgr_mouse(params.substr(1), length, final_byte);
    if (params.empty() && final_byte == 'M')
        return decode_old_mouse(bytes, count, length);
    if (final_byte == 'y' && params.size() >= 2 && params[0] == '?' && params.back() == '$')
        return decode_mode_report(params.substr(1, params.size() - 2), length);
    KeyWord key = find_sequence(whole);
    if (key == key_none && params.find(';') != std::string_view::npos)
        key = find_modified(params, final_byte);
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
    case 'D': return key_alt_shift_d;  // a command of its own beside Alt+D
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
        // ESC ESC [A: rxvt's Alt with a special key, which we take as the plain key, but
        // for the arrows, which have words of their own with Alt.
        if (count == 2)
            return {DecodeStatus::need_more, 0, key_none};
        if (bytes[2] != '[' && bytes[2] != 'O')
            return {DecodeStatus::complete, 2, alt_key(esc)};
        DecodeResult inner = decode_escape(bytes + 1, count - 1);
        if (inner.status != DecodeStatus::need_more)
            inner.length += 1;
        if (inner.status == DecodeStatus::complete)
            inner.key = with_alt(inner.key);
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

void end_paste(KeyDecoder& decoder, std::vector<KeyWord>& keys)
{
    decoder.in_paste = false;
    decoder.pastes.push_back(std::move(decoder.paste));
    decoder.paste.clear();
    keys.push_back(key_paste);
}

// Takes bytes into the paste under way up to its end marker, which ends it; returns
// how many it took (all of them while the paste goes on). The marker may straddle two
// reads: the search starts far enough back in what the paste already holds.
std::size_t take_paste_bytes(KeyDecoder& decoder, const std::uint8_t* bytes, std::size_t count,
                             std::vector<KeyWord>& keys)
{
    std::size_t held = decoder.paste.size();
    decoder.paste.append(reinterpret_cast<const char*>(bytes), count);
    std::size_t from = held >= paste_end.size() ? held - (paste_end.size() - 1) : 0;
    std::size_t marker = decoder.paste.find(paste_end, from);
    if (marker == std::string::npos)
        return count;
    decoder.paste.resize(marker);
    end_paste(decoder, keys);
    return marker + paste_end.size() - held;
}

// Decodes from the front of the pending bytes as far as they go.
void drain(KeyDecoder& decoder, std::vector<KeyWord>& keys)
{
    std::size_t used = 0;
    while (used < decoder.pending_count) {
        const std::uint8_t* at = decoder.pending.data() + used;
        if (decoder.in_paste) {
            used += take_paste_bytes(decoder, at, decoder.pending_count - used, keys);
            continue;
        }
        if (decoder.skipping) {
            // A sequence's parameter and intermediate bytes go on, and its final byte ends it;
            // any other byte is a key of its own.
            if (*at >= 0x20 && *at <= 0x7E) {
                decoder.skipping = *at <= 0x3F;
                ++used;
                continue;
            }
            decoder.skipping = false;
        }
        DecodeResult r = decode_key(at, decoder.pending_count - used, decoder.utf8);
        if (r.status == DecodeStatus::need_more)
            break;
        used += r.length;
        decoder.skipping = r.status == DecodeStatus::cut_short;
        if (r.status != DecodeStatus::complete)
            continue;
        if (r.key == key_paste) {
            decoder.in_paste = true;
            continue;
        }
        if (r.key == key_mouse)
            decoder.mouse_events.push_back(r.mouse);
        if (r.report)
            decoder.mode_reports.push_back(r.mode_report);
        emit(keys, r.key);
        // The rest of a UTF-8 character's bytes follow its first.
        for (std::size_t i = 1; at[0] >= 0x80 && i < r.length; ++i)
            emit(keys, utf8_follow_key(at[i]));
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
    // The rest of a sequence cut short comes at once or not at all: after the long wait
    // the bytes are keys again.
    if (decoder.skipping && now >= decoder.pending_since + sequence_wait_ms)
        decoder.skipping = false;
    while (count > 0) {
        // A paste's bytes go straight into it, however many they are.
        if (decoder.in_paste) {
            std::size_t taken = take_paste_bytes(decoder, bytes, count, keys);
            bytes += taken;
            count -= taken;
            continue;
        }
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
    if (decoder.pending_count > 0 || decoder.in_paste || decoder.skipping)
        decoder.pending_since = now;
}

namespace {

// Whether the pending bytes begin a control sequence: ESC [, or rxvt's ESC ESC [.
bool sequence_begun(const KeyDecoder& decoder)
{
    const std::uint8_t* p = decoder.pending.data();
    std::size_t n = decoder.pending_count;
    return n >= 2 && p[0] == esc && (p[1] == '[' || (n >= 3 && p[1] == esc && p[2] == '['));
}

std::uint64_t pending_wait_ms(const KeyDecoder& decoder)
{
    if (decoder.in_paste)
        return paste_wait_ms;
    return sequence_begun(decoder) ? sequence_wait_ms : esc_wait_ms;
}

}  // namespace

void expire_keys(KeyDecoder& decoder, std::uint64_t now, std::vector<KeyWord>& keys)
{
    if (decoder.in_paste) {
        if (now >= decoder.pending_since + paste_wait_ms)
            end_paste(decoder, keys);
        return;
    }
    if (decoder.pending_count == 0 || now < decoder.pending_since + pending_wait_ms(decoder))
        return;
    const std::uint8_t* p = decoder.pending.data();
    bool dropped = sequence_begun(decoder);  // never typed, whatever it held
    if (!dropped && p[0] == esc && decoder.pending_count == 1)
        emit(keys, key_esc);
    else if (!dropped && p[0] == esc && decoder.pending_count == 2)
        emit(keys, alt_key(p[1]));  // ESC O, ESC ESC typed as Alt with that key
    decoder.pending_count = 0;
}

int key_wait_ms(const KeyDecoder& decoder, std::uint64_t now)
{
    if (decoder.pending_count == 0 && !decoder.in_paste)
        return -1;
    std::uint64_t due = decoder.pending_since + pending_wait_ms(decoder);
    return now >= due ? 0 : static_cast<int>(due - now);
}

}  // namespace platform
