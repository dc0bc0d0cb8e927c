// The keyboard buffer. Key words wait here in the order they were typed; the platform's
// input pump fills it from the terminal, tests fill it with push_key.
#pragma once
#include <cstddef>
#include <deque>

#include "console/keys.h"

// Called when the buffer is empty: with wait false it takes what the terminal has
// already sent, with wait true it blocks until at least one key word arrived.
using InputPump = void (*)(bool wait);
// Shows the in-memory screen on the real terminal.
using PresentHook = void (*)();

struct KeyboardState {
    std::deque<KeyWord> buffer;
    InputPump pump = nullptr;
    PresentHook present = nullptr;
    // Times read_key found nothing to read and no pump to wait on (tests only).
    std::size_t ran_dry = 0;
};

extern KeyboardState keyboard;

void push_key(KeyWord key);
// The key word waiting, or 0; the key stays in the buffer.
KeyWord key_waiting();
// Waits for a key word and takes it out of the buffer.
KeyWord read_key();
// The bytes of the character that key typed, into out (room for 4): key's own byte, and
// the bytes after it of a UTF-8 character (read here). Returns how many.
std::size_t read_character_bytes(KeyWord key, std::uint8_t* out);
// Waits for one character of input without echo.
unsigned char read_char();
// Brings the terminal up to date with the screen now, whatever the rate limit.
void present_screen();
