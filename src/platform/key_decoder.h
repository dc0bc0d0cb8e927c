// Turns the bytes a terminal sends for key presses into PC key words. Pure: it is given
// the bytes and the time they came and touches no descriptor and no clock, so every
// terminal quirk is a row of its table and a row of its tests.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/mouse.h"

namespace platform {

enum class DecodeStatus {
    complete,      // the first `length` bytes are one key (key_none: one we drop)
    need_more,     // the bytes so far begin a longer sequence
    not_sequence,  // the first `length` bytes are no key we know: drop them whole
    cut_short,     // the first `length` bytes begin a sequence too long to wait for: drop
                   // them, and its bytes after them up to its final one
};

// The terminal's answer to a query of a private mode (DECRPM, CSI ? mode ; value $ y):
// value 1 or 2 the mode is set or reset, 0 not known, 3 or 4 for good.
struct ModeReport {
    int mode = 0;
    int value = 0;
    friend bool operator==(const ModeReport&, const ModeReport&) = default;
};

struct DecodeResult {
    DecodeStatus status;
    std::size_t length;
    KeyWord key;         // key_paste: a paste begins (ESC[200~); key_mouse: a mouse report
    MouseEvent mouse{};  // with key_mouse
    bool report = false;  // a mode report (key_none), in mode_report
    ModeReport mode_report{};
};

// Decodes the key at the front of the bytes (count > 0). A character beyond ASCII is, on
// a terminal that speaks UTF-8, its whole UTF-8 sequence (key: its first byte, as a byte
// typed with Alt and the keypad); otherwise each byte from 0x80 on is a key of its own.
DecodeResult decode_key(const std::uint8_t* bytes, std::size_t count, bool utf8 = true);

// A lone Esc and Alt+key differ only in timing: ESC and the key come in one read, a
// lone Esc alone. ESC alone (or with O or ESC after it) waits this long for the rest.
inline constexpr std::uint64_t esc_wait_ms = 30;

// Once ESC [ has come, the bytes are a sequence however slowly the rest of it comes (a
// slow link splits a paste's start marker): it waits this long after the last byte, and
// is then dropped whole, never typed as keys.
inline constexpr std::uint64_t sequence_wait_ms = 1000;

// A paste whose end marker never comes (a terminal gone mid-paste) ends after this
// long without a byte, with the bytes it has, so that the keys typed next are keys.
inline constexpr std::uint64_t paste_wait_ms = 2000;

// The bytes of an unfinished sequence carried from one read to the next, and the paste
// under way; the pastes and mouse reports decoded, until the caller takes them.
struct KeyDecoder {
    bool utf8 = true;  // the terminal's locale speaks UTF-8
    std::array<std::uint8_t, 64> pending{};
    std::size_t pending_count = 0;
    std::uint64_t pending_since = 0;  // the last read, while bytes or a paste are pending
    bool in_paste = false;   // between ESC[200~ and ESC[201~: every byte is data
    bool skipping = false;   // in the rest of a sequence cut short: dropped up to its final byte
    std::string paste;       // the paste so far (its tail may be the start of ESC[201~)
    std::deque<std::string> pastes;       // the bytes of each key_paste given out, in order
    std::deque<MouseEvent> mouse_events;  // the event of each key_mouse given out
    std::vector<ModeReport> mode_reports;  // the terminal's answers to mode queries, never keys
};

// Decodes bytes read at time now, appending the key words to keys; an unfinished
// sequence at the end stays pending. A UTF-8 character gives its first byte's key word
// and then utf8_follow_key of each byte after it. A bracketed paste, over as many reads
// as it takes, gives key_paste once it ends, its bytes (ESC, Alt and F-key sequences
// inside it included) appended to decoder.pastes; a mouse report gives key_mouse, its
// event appended to decoder.mouse_events.
void feed_keys(KeyDecoder& decoder, const std::uint8_t* bytes, std::size_t count, std::uint64_t now,
               std::vector<KeyWord>& keys);
// With nothing more come by now, settles what is pending once it has waited long
// enough: ESC alone is Esc, ESC with O or ESC Alt with that key, the rest (a sequence
// begun with ESC [ among it) is dropped; a paste left open ends with the bytes it has.
void expire_keys(KeyDecoder& decoder, std::uint64_t now, std::vector<KeyWord>& keys);
// Milliseconds until expire_keys settles the pending bytes; -1 when nothing is pending.
int key_wait_ms(const KeyDecoder& decoder, std::uint64_t now);

}  // namespace platform
