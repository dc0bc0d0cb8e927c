// The program's entry and exit: the file-name check, the fixed frame of rows 1, 2 and 25,
// the command loop, and the exit sequence that fades the colours around the last clear.
#pragma once
#include <cstdint>
#include <string>

#include "document/document.h"

struct StartupState {
    std::string file_path;
    bool read_only = false;  // -r: editing stays off for every file of the run
};

extern StartupState startup;

struct NameCheck {
    bool usable = false;
    std::string reason;  // why a name that was given can't be used; "" when none was
};

// Usable when the name is that of a regular file or a block device (file_path set).
NameCheck check_file_name(const char* name);
void draw_frame();
// Row 25's name: the file's, or OTHER's while OTHER shows (Tab).
void draw_name_line();
// A fresh start on another file, open on fd with length bytes, without leaving the
// terminal: the old file closed, every state of the file as start-up gives it, and the
// whole screen drawn again with the new name and size.
void start_with_file(const std::string& path, int fd, FileOffset length);
void exit_sequence();
// The terminal's title while qob runs: the name as typed and the length, which the
// file-name row shows too, but a terminal of 24 rows leaves that row out, and the
// cursor's offset in hexadecimal, which no row shows.
std::string window_title(const std::string& path, std::uint64_t length, std::uint64_t offset);
// The title while FILE is compared with OTHER: both names and the cursor's offset.
std::string compare_title(const std::string& path, const std::string& other, std::uint64_t offset,
                          std::int64_t shift = 0);
// The whole program; returns the exit code.
int run_program(int argc, char** argv);
