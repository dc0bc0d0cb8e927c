#include "console/keyboard.h"

KeyboardState keyboard;

void push_key(KeyWord key) { keyboard.buffer.push_back(key); }

KeyWord key_waiting()
{
    if (keyboard.buffer.empty() && keyboard.pump)
        keyboard.pump(false);
    return keyboard.buffer.empty() ? key_none : keyboard.buffer.front();
}

KeyWord read_key()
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
    KeyWord key = keyboard.buffer.front();
    keyboard.buffer.pop_front();
    return key;
}

std::size_t read_character_bytes(KeyWord key, std::uint8_t* out)
{
    std::size_t count = 0;
    out[count++] = key_char(key);
    while (count < 4 && key_scan(key_waiting()) == utf8_follow_scan)
        out[count++] = key_char(read_key());
    return count;
}

unsigned char read_char() { return key_char(read_key()); }

void present_screen()
{
    if (keyboard.present)
        keyboard.present();
}
