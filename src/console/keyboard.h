// The keyboard buffer. Key words wait here in the order they were typed; the platform's
// input pump fills it from the terminal, tests fill it with push_key. A paste and a mouse
// report wait here too, as key_paste and key_mouse with their bytes and event beside
// them: only the readers that take them see them (read_input, read_field_key), so that
// no dialog takes a paste or a click for a key.
#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "console/keys.h"
#include "console/mouse.h"

// Called when the buffer is empty: with wait false it takes what the terminal has
// already sent, with wait true it blocks until at least one key word arrived.
using InputPump = void (*)(bool wait);
// Shows the in-memory screen on the real terminal.
using PresentHook = void (*)();

struct KeyboardState {
    std::deque<KeyWord> buffer;
    std::deque<std::string> pastes;       // the bytes of each key_paste in the buffer, in order
    std::deque<MouseEvent> mouse_events;  // the event of each key_mouse in the buffer
    std::string paste;                    // the bytes of the key_paste read_input gave last
    MouseEvent mouse;                     // the event of the key_mouse read_input gave last
    InputPump pump = nullptr;
    PresentHook present = nullptr;
    // Times read_key found nothing to read and no pump to wait on (tests only).
    std::size_t ran_dry = 0;
};

extern KeyboardState keyboard;

void push_key(KeyWord key);
void push_paste(std::string bytes);
void push_mouse(MouseEvent event);
// The key word waiting, or 0; the key stays in the buffer. A paste or mouse report
// before it is dropped.
KeyWord key_waiting();
// Waits for a key word and takes it out of the buffer; pastes and mouse reports on the
// way are dropped.
KeyWord read_key();
// Waits for a key word, a paste (key_paste, its bytes in keyboard.paste) or a mouse
// report (key_mouse, its event in keyboard.mouse) and takes it out of the buffer.
KeyWord read_input();
// read_key for a line of typed text: a paste comes as the typing of its characters, one
// key word each (a UTF-8 character as its bytes, as the terminal sends one typed), with
// control characters, line breaks and the characters in not_typed (a line's command
// keys) left out, so that a paste types text and never runs a key. Mouse reports are
// dropped.
KeyWord read_field_key(std::string_view not_typed = {});
// The bytes of the character that key typed, into out (room for 4): key's own byte, and
// the bytes after it of a UTF-8 character (read here). Returns how many.
std::size_t read_character_bytes(KeyWord key, std::uint8_t* out);
// Waits for one character of input without echo.
unsigned char read_char();
// Brings the terminal up to date with the screen now, whatever the rate limit.
void present_screen();
