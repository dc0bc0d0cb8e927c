// Feeds arbitrary key sequences into the real command loop over a real temporary file
// and checks after every key that the editor's state is sound and the file on disk holds
// exactly what was saved. The first byte picks the file's size and the screen's height
// (25 to 48 rows), an input of odd length compares it with a copy that has three bytes
// put in near its start; each further byte picks one key from a table of the keys that matter,
// so that the fuzzer reaches every dialog. XDG_STATE_HOME points into the run's own
// temporary folder, so that the marks keys never write the user's marks.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "document/marks.h"
#include "document/other_file.h"
#include "editor/loop.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "window/command_bar.h"
#include "window/page.h"

namespace {

constexpr KeyWord fuzz_keys[] = {
    key_esc, key_enter, key_backspace, key_home, key_end, key_up, key_down, key_left, key_right,
    key_page_up, key_page_down, key_insert, key_delete, key_f1, key_alt_e, key_alt_m, key_alt_f,
    key_alt_r, key_alt_g, key_alt_a, key_alt_s, key_tab, key_alt_u, key_alt_y, key_paste, key_mouse,
    // The selection, its fill and Alt+V; Alt+W stays out, its (F)ile would create files.
    key_alt_k, key_alt_l, key_alt_v, key_alt_z, key_shift_up, key_shift_down, key_shift_left, key_shift_right,
    key_shift_page_down, key_shift_end, key_alt_d, key_alt_o,
    // The compare's shift and its stacked view.
    key_alt_shift_d, key_alt_right, key_alt_left, key_alt_down, key_alt_up, key_alt_i, key_alt_equals, key_alt_2,
    // The marks: they go to a state folder of the run's own, never the user's.
    key_alt_t, key_alt_j,
    // The calculator, whose inspector writes typed values at the cursor.
    key_alt_c, 0x0C2D, 0x342E,
    0x0231, 0x0332, 0x0B30, 0x1E61, 0x1E41, 0x3062, 0x2E43, 0x2064, 0x1265, 0x2166, 0x2267, 0x1579,
    0x1559, 0x316E, 0x314E, 0x3920, 0x1E01, 0x2308, 0x00E9, 0x0039, 0x0837, 0x0A39, 0x372A,
    // The checksum box (its copies go to qob's clipboard and to a pending OSC 52 that no
    // terminal receives here) and the transforms of the selection.
    key_alt_h, key_alt_x,
};
// The sizes sit on and beside the edges of a 320-byte page and of its last 16-byte row, which
// starts at 304; 0 gives an empty file.
constexpr std::size_t sizes[] = {0, 1, 5, 100, 303, 304, 319, 320, 321, 640, 1000, 1500};

// The process id keeps fuzzers running side by side from overwriting each other's file.
std::string fuzz_dir()
{
    return (std::filesystem::temp_directory_path() / ("qob-fuzz-" + std::to_string(::getpid()))).string();
}

std::vector<std::uint8_t> read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

void check_state(const std::vector<std::uint8_t>& model)
{
    check(page.page_length >= 0 && page.page_length <= page_bytes(), "page_length within the page");
    check(page.cursor_index >= 0 && page.cursor_index < page_bytes(), "cursor_index within the page");
    check(page.page_length == 0 ? page.cursor_index == 0 : page.cursor_index < page.page_length,
          "cursor_index inside the page");
    check(page.page_base % 16 == 0, "page_base a multiple of 16");
    check(page.page_base == 0 || page.page_base < document.file_length, "page_base inside the file");
    check(change_count() <= change_limit, "at most 1000 changes");
    std::set<FileOffset> offsets;
    for (const Change& change : changes_in_order()) {
        check(offsets.insert(change.offset).second, "one entry per offset");
        check(change.offset < model.size(), "changes inside the file");
        check(change.old_value == model[change.offset], "the old value is the file's byte");
        check(change_at(change.offset) == &change, "the index finds the entry");
    }
    check(run_bytes() <= run_bytes_limit, "the runs within their limit");
    for (const Run& run : runs_in_order()) {
        check(run.end() <= model.size(), "runs inside the file");
        check(run.covered->size() == run.length(), "a run's old bytes as many as its new");
        for (const Change& change : changes_in_order())
            check(change.offset < run.offset || change.offset >= run.end(), "no entry inside a run");
    }
}

// Every mark lies inside the file, and after any change the state folder holds the marks
// file and its lock only.
void check_marks(const std::vector<std::uint8_t>& model, const std::string& folder)
{
    for (const Mark& mark : marks.list)
        check(mark.length >= 1 && mark.last() < model.size(), "marks inside the file");
    if (!std::filesystem::exists(folder))
        return;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        check(name == "marks" || name == "marks.lock", "only marks and marks.lock in the folder");
    }
}

// The file as a completed save of the pending runs and the change list would leave it.
std::vector<std::uint8_t> with_changes(std::vector<std::uint8_t> bytes)
{
    lay_changes_over(0, bytes.data(), bytes.size());
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    reset_all_state();
    std::string dir = fuzz_dir();
    std::filesystem::create_directories(dir);
    ::setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
    std::string path = dir + "/data.bin";
    std::vector<std::uint8_t> model(sizes[data[0] % std::size(sizes)]);
    for (std::size_t i = 0; i < model.size(); ++i)
        model[i] = static_cast<std::uint8_t>(i * 7 + (i >> 5));
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(model.data()), static_cast<std::streamsize>(model.size()));
    }
    startup.file_path = path;
    console.wrap_advance = 0;
    resize_screen(least_screen_rows + static_cast<int>(data[0] / std::size(sizes) % 24));
    if (open_file(path.c_str()) != 0)
        std::abort();
    if (size % 2 == 1) {
        std::vector<std::uint8_t> other = model;
        other.insert(other.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(5, other.size())), 3, 0xEE);
        std::string other_path = dir + "/other.bin";
        std::ofstream out(other_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(other.data()), static_cast<std::streamsize>(other.size()));
        out.close();
        if (open_other_file(other_path.c_str()) != 0)
            std::abort();
    }
    draw_frame();
    draw_command_bar();
    start_editor();
    // A paste takes the next few bytes as its text (hex digits and separators more often
    // than not); a mouse report the next two as its action and cell.
    for (std::size_t i = 1; i < size; ++i) {
        KeyWord key = fuzz_keys[data[i] % std::size(fuzz_keys)];
        if (key == key_paste) {
            std::size_t length = i + 1 < size ? data[++i] % 24 : 0;
            std::string text;
            for (; length > 0 && i + 1 < size; --length)
                text += static_cast<char>(data[++i] & 1 ? "0123456789abcdefxX\\ ,:\r\n"[data[i] % 23] : data[i]);
            push_paste(text);
        } else if (key == key_mouse) {
            std::uint8_t a = i + 1 < size ? data[++i] : 0;
            std::uint8_t b = i + 1 < size ? data[++i] : 0;
            push_mouse({static_cast<MouseAction>(a % 5), static_cast<MouseButton>((a >> 3) % 4), b % 82, (a >> 5) * 4 + b % 4});
        } else {
            push_key(key);
        }
    }

    bool ended = false;
    while (!keyboard.buffer.empty() && !ended) {
        std::vector<std::uint8_t> saved = with_changes(model);
        KeyWord key = read_input();
        if (key == key_esc) {
            ended = finish_editor();
        } else {
            dispatch_key(key);
        }
        std::vector<std::uint8_t> disk = read_all(path);
        check(disk.size() == model.size(), "the file keeps its length");
        if (disk != model) {
            check(disk == saved, "the file changes only by a confirmed save of the change list");
            model = disk;
        }
        if (!ended) {
            check_state(model);
            check_marks(model, dir + "/state/qob");
        }
    }
    if (!ended)
        finish_editor();
    reset_all_state();
    std::filesystem::remove_all(dir);
    return 0;
}
