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

unsigned char read_char() { return key_char(read_key()); }

void present_screen()
{
    if (keyboard.present)
        keyboard.present();
}
