// The edited file, the 320-byte page shown of it and the change list laid over every
// page read. File offsets are unsigned 64-bit, so files and devices of any length Linux
// allows are addressed; page indexes are 0-319, line k of the page holding indexes 16k
// to 16k+15.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int page_bytes = 320;
inline constexpr int line_bytes = 16;
inline constexpr std::uint32_t change_limit = 1000;
// Bytes past the page that a search compares for a 20-byte pattern starting at 303.
inline constexpr int page_lookahead = 3;

using FileOffset = std::uint64_t;

struct PageState {
    int file_handle = -1;
    FileOffset file_length = 0;
    // The page, plus the bytes that follow it in the file (with the changes laid over
    // them) so that a search can compare a pattern that runs past index 319.
    std::array<std::uint8_t, page_bytes + page_lookahead> buffer{};
    FileOffset page_base = 0;
    std::int16_t page_length = 0;
    std::int16_t lookahead_length = 0;
    bool at_eof = false;  // no byte of the file lies past the page
    std::int16_t cursor_index = 0;
};

struct ChangeList {
    std::array<std::uint8_t, 1024> change_new{};
    std::array<std::uint8_t, 1024> change_old{};
    std::array<FileOffset, 1024> change_offset{};
    std::uint32_t change_count = 0;
};

extern PageState page;
extern ChangeList changes;

// Opens the file (or block device) read-only and takes its length. Returns 0, or an
// errno value.
int open_file(const char* path);
// A file opened read-only: its descriptor and its length at the open, or the errno of
// the step that failed (and no descriptor).
struct OpenedFile {
    int fd = -1;
    FileOffset length = 0;
    int err = 0;
};
// The same without touching the page, for a file that is to replace the open one only
// once it is known to open.
[[nodiscard]] OpenedFile open_file_handle(const char* path);
void close_file();
void load_page(FileOffset offset);
// Reads up to count bytes of the file at offset into buffer, with the change list laid
// over all count of them, and returns how many the file gave (0 past its end or when the
// read fails). Pages and the search's blocks both come through here.
std::size_t read_block(FileOffset offset, std::uint8_t* buffer, std::size_t count);
// Lays the change list over the count bytes read at offset, in list order: what
// read_block does after its read, for bytes read some other way.
void overlay_changes(FileOffset offset, std::uint8_t* buffer, std::size_t count);
// The length the file has now, which may differ from file_length, the length it had
// when it was opened; file_length when it can't be taken.
FileOffset current_file_length();
// One past the last byte the file gives from offset on, reading ahead at most limit
// bytes (the offset reached then): the true end of a file whose bytes run on past the
// length it was opened with, as a /proc file of length 0 or a file that grew does.
FileOffset content_end(FileOffset offset, FileOffset limit);
// The entry for offset, or change_count when there is none.
std::uint32_t find_change(FileOffset offset);
