// The Abort/Retry box for device errors, shown over the middle of the screen.
#pragma once
#include <cstdint>

// Shows the box for an error word (code in the high byte, drive number in the low
// byte); returns 1 for Retry, 2 for Abort.
int critical_error_box(std::uint16_t error_word);
// The handler the file layer calls for a device error: Retry returns 1, Abort ends the
// program after giving the terminal back.
int critical_error_handler(int code, int drive);
// Hooks the handler into the file layer for the whole run.
void install_critical_error_handler();
