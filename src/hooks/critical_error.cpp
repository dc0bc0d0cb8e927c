// The box covers columns 21-62 and rows 6-21 while it is shown: a double frame from
// (21,7) to (60,19) in white on red, with one row above, two below and two columns to
// the right saved and put back with it.
#include "hooks/critical_error.h"

#include <array>
#include <cstdlib>

#include "console/attr.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "document/document.h"
#include "platform/file.h"
#include "platform/terminal.h"

CriticalErrorState critical_error;

const char critical_error_messages[critical_error_slots][26] = {
    "Disk Is Write-Protected", "Unknown Unit", "Drive Not Ready", "Unknown Command",  // 0-3
    "Bad CRC", "Bad Device", "Seek Failed", "Media Type Unknown",  // 4-7
    "Sector Not Found", "No Paper", "Write Fault", "Read Fault",  // 8-11
    "General Failure", "Sharing Violation", "Lock Violation", "Invalid Disk Change",  // 12-15
    "FCB Unavailable", "Sharing Buffer Overflow", "Code Page Mismatch", "Out Of Input",  // 16-19
    "Insufficient Disk Space", "Disk I/O Error", "Unknown Error",  // 20-22
};

namespace {

constexpr int save_left = 21, save_top = 6, save_right = 62, save_bottom = 21;
constexpr int frame_left = 21, frame_top = 7, frame_right = 60, frame_bottom = 19;
// The cells under the box, two bytes a cell.
using SavedCells = std::array<Cell, (save_right - save_left + 1) * (save_bottom - save_top + 1)>;

constexpr std::uint8_t scan_a = 0x1E;
constexpr std::uint8_t scan_r = 0x13;
constexpr int answer_retry = 1;
constexpr int answer_abort = 2;

const char* message_for(int code)
{
    return critical_error_messages[code < critical_error_slots ? code : critical_error_slots - 1];
}

void draw_texts(int code, int drive)
{
    put_string_at("ERROR : ", 23, 9);
    write_text(message_for(code));
    put_string_at("Device : Drive ", 23, 10);
    write_char(static_cast<char>('A' + drive));
    put_string_at("(A)bort", 23, 12);
    put_string_at("(R)etry", 23, 13);
    put_string_at("Select : ", 23, 17);
}

// Only the scan code counts, so A and R answer in any shift state. When no key can
// ever come (the keyboard ran dry) nobody is there to retry, so that counts as Abort.
int wait_for_answer()
{
    for (;;) {
        std::size_t dry_before = keyboard.ran_dry;
        KeyWord key = read_key();
        if (keyboard.ran_dry != dry_before)
            return answer_abort;
        if (key_scan(key) == scan_a)
            return answer_abort;
        if (key_scan(key) == scan_r)
            return answer_retry;
    }
}

// A key can come only from a terminal's pump or from keys already waiting; before the
// terminal is taken there is no screen to show the box on.
bool anyone_can_answer() { return keyboard.pump != nullptr || !keyboard.buffer.empty(); }

}  // namespace

int critical_error_box(std::uint16_t error_word)
{
    int drive = error_word & 0xFF;
    int code = error_word >> 8;
    // The box may stand in the middle of a read of the page or a save: nothing under it
    // can be drawn again until it is answered, so the screen keeps its height till then.
    ResizeHold hold;
    SavedCells saved;
    save_rect(save_left, save_top, save_right, save_bottom, saved.data());
    int column = cursor_column();
    int row = cursor_row();
    set_attr(attr_changed);
    draw_double_frame(frame_left, frame_top, frame_right, frame_bottom);
    clear_rect(frame_left + 1, frame_top + 1, frame_right - 1, frame_bottom - 1);
    draw_texts(code, drive);
    int answer = wait_for_answer();
    go_to(column, row);
    restore_rect(save_left, save_top, save_right, save_bottom, saved.data());
    return answer;
}

void end_program_now()
{
    present_screen();
    platform::terminal_stop();
    std::exit(0);
}

platform::DeviceAnswer critical_error_handler(int code, int drive)
{
    // Without anyone to answer, the call fails back to its caller, which names the
    // reason on the terminal it has not taken yet.
    if (!anyone_can_answer())
        return platform::DeviceAnswer::abort;
    auto error_word = static_cast<std::uint16_t>((code & 0xFF) << 8 | (drive & 0xFF));
    int answer = critical_error_box(error_word);
    // Take the box off the terminal before what comes next, which may take a while.
    present_screen();
    if (answer == answer_retry)
        return platform::DeviceAnswer::retry;
    // Abort never throws edits away: with changes pending (a save among them) the call
    // fails back to its caller, which says so and goes on editing.
    if (changes_pending())
        return platform::DeviceAnswer::abort;
    set_cursor_shape(cursor_underline);
    set_attr(attr_exit_screen);
    clear_screen();
    critical_error.end_program();
    return platform::DeviceAnswer::abort;
}

void install_critical_error_handler() { platform::set_device_error_handler(critical_error_handler); }
