// The Abort/Retry box for device errors, shown over the middle of the screen. The file
// layer calls critical_error_handler from inside a failing file call; Retry repeats the
// call. Abort fails the call while changes are pending, so that no edit is lost, and
// otherwise ends the program on the spot.
#pragma once
#include <cstdint>

#include "platform/file.h"

// Messages by error code; codes 0-20 are the PC's device-error codes, 21 and 22 extras.
inline constexpr int critical_error_slots = 23;
extern const char critical_error_messages[critical_error_slots][26];

// The ending Abort uses outside tests: the terminal back to the user, exit code 0.
[[noreturn]] void end_program_now();

struct CriticalErrorState {
    // Ends the program after Abort has cleared the screen. Tests put a recorder here so
    // that Abort can be watched in-process; the call then fails back to its caller.
    void (*end_program)() = end_program_now;
};

extern CriticalErrorState critical_error;

// Shows the box for an error word (code in the high byte, drive number in the low
// byte); returns 1 for Retry, 2 for Abort.
int critical_error_box(std::uint16_t error_word);
// The handler the file layer calls for a device error: Retry, or an Abort with changes
// pending; an Abort without changes ends the program after clearing
// the screen and giving the terminal back.
platform::DeviceAnswer critical_error_handler(int code, int drive);
// Hooks the handler into the file layer for the whole run.
void install_critical_error_handler();
