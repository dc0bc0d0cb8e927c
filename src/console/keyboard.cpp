#include "console/keyboard.h"

#include <utility>
#include <vector>

KeyboardState keyboard;

namespace {

bool carries_data(KeyWord key) { return key == key_paste || key == key_mouse; }

// The word at the front of the buffer, whatever it is, once the pump had its chance;
// key_none when there is none.
KeyWord peek_input()
{
    if (keyboard.buffer.empty() && keyboard.pump)
        keyboard.pump(false);
    return keyboard.buffer.empty() ? key_none : keyboard.buffer.front();
}

// Takes the front word out, with its paste or event into keyboard.paste or .mouse.
KeyWord take_front()
{
    KeyWord key = keyboard.buffer.front();
    keyboard.buffer.pop_front();
    // A word pushed alone, without its data, comes with none.
    if (key == key_paste) {
        keyboard.paste.clear();
        if (!keyboard.pastes.empty()) {
            keyboard.paste = std::move(keyboard.pastes.front());
            keyboard.pastes.pop_front();
        }
    } else if (key == key_mouse) {
        keyboard.mouse = {};
        if (!keyboard.mouse_events.empty()) {
            keyboard.mouse = keyboard.mouse_events.front();
            keyboard.mouse_events.pop_front();
        }
    }
    return key;
}

// The length of the UTF-8 character at the front of text, or 0 when its bytes are none.
std::size_t utf8_length(std::string_view text)
{
    auto lead = static_cast<std::uint8_t>(text[0]);
    if (lead < 0xC2 || lead > 0xF4)
        return 0;
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<std::uint8_t>(text[i]) & 0xC0) != 0x80)
            return 0;
    return length;
}

// The key words that type the paste's characters, as read_field_key describes. A
// character's word carries no scan code, as one typed with Alt and the keypad: a line
// tells characters by their byte alone.
std::vector<KeyWord> typing_of(std::string_view text, std::string_view not_typed)
{
    std::vector<KeyWord> words;
    for (std::size_t at = 0; at < text.size();) {
        auto c = static_cast<std::uint8_t>(text[at]);
        std::size_t length = c >= 0x80 ? utf8_length(text.substr(at)) : 0;
        if (length > 0) {
            words.push_back(c);
            for (std::size_t i = 1; i < length; ++i)
                words.push_back(utf8_follow_key(static_cast<std::uint8_t>(text[at + i])));
            at += length;
            continue;
        }
        bool control = c < 0x20 || c == 0x7F;
        if (!control && not_typed.find(static_cast<char>(c)) == std::string_view::npos)
            words.push_back(c);
        ++at;
    }
    return words;
}

}  // namespace

void push_key(KeyWord key) { keyboard.buffer.push_back(key); }

void push_paste(std::string bytes)
{
    keyboard.pastes.push_back(std::move(bytes));
    keyboard.buffer.push_back(key_paste);
}

void push_mouse(MouseEvent event)
{
    keyboard.mouse_events.push_back(event);
    keyboard.buffer.push_back(key_mouse);
}

KeyWord key_waiting()
{
    for (;;) {
        KeyWord key = peek_input();
        if (!carries_data(key))
            return key;
        take_front();
    }
}

KeyWord read_input()
{
    while (keyboard.buffer.empty()) {
        if (!keyboard.pump) {
            // Without a terminal nothing can arrive: answer Esc, which leaves every
            // dialog and the editor, so a test whose script ran out still ends.
            ++keyboard.ran_dry;
            return key_esc;
        }
        keyboard.pump(true);
    }
    return take_front();
}

KeyWord read_key()
{
    for (;;) {
        KeyWord key = read_input();
        if (!carries_data(key))
            return without_alt(key);
    }
}

KeyWord read_field_key(std::string_view not_typed)
{
    for (;;) {
        KeyWord key = read_input();
        if (!carries_data(key))
            return without_alt(key);
        if (key == key_paste) {
            std::vector<KeyWord> words = typing_of(keyboard.paste, not_typed);
            keyboard.buffer.insert(keyboard.buffer.begin(), words.begin(), words.end());
        }
    }
}

std::size_t read_character_bytes(KeyWord key, std::uint8_t* out)
{
    std::size_t count = 0;
    out[count++] = key_char(key);
    while (count < 4 && key_scan(peek_input()) == utf8_follow_scan)
        out[count++] = key_char(read_input());
    return count;
}

unsigned char read_char() { return key_char(read_key()); }

void present_screen()
{
    if (keyboard.present)
        keyboard.present();
}
