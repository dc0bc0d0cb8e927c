/*
 * Gives each test reset state and a folder of its own, opens files in the editor and hands it
 * keys. The start_at overloads go through open_editor and then place_cursor, so page and cursor
 * are set once a file is open. Keys take two ways: press hands them straight to dispatch_key,
 * while queue and type_text leave them for whatever reads the keyboard next.
 */
#include "support/fixture.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <unistd.h>

#include "console/keyboard.h"
#include "console/screen.h"
#include "editor/loop.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "platform/clock.h"
#include "platform/key_names.h"
#include "platform/keymap.h"
#include "window/command_bar.h"
#include "window/cursor.h"
#include "window/page.h"
#include "window/render.h"

namespace qob_test {

// The standard fixes this generator's sequence, so the same size and seed give the same bytes on
// every run.
std::vector<std::uint8_t> pattern_bytes(std::size_t size, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    return bytes;
}

std::vector<std::uint8_t> read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void QobTest::SetUp()
{
    reset_all_state();
    user = {};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // A parameterised test has slashes in its names, which would turn the one folder into nested
    // ones.
    for (char& c : name)
        if (c == '/')
            c = '_';
    // The process id keeps test programs that run side by side out of each other's folders.
    dir = std::filesystem::temp_directory_path() / ("qob-test-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The marks are read as a file opens and written by Alt+T: in the test's own folder.
    ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
}

void QobTest::TearDown()
{
    reset_all_state();
    std::error_code ignored;
    // Entries can't be deleted from a folder that a test left without write permission. The error
    // code keeps both calls from throwing.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir, ignored);
}

std::filesystem::path QobTest::make_file(const std::vector<std::uint8_t>& bytes, const std::string& name)
{
    auto path = dir / name;
    write_file(path, bytes);
    return path;
}

void QobTest::open_editor(const std::filesystem::path& path)
{
    startup.file_path = path.string();
    console.wrap_advance = 0;
    // A failed ASSERT leaves only this function: the test that called it goes on.
    ASSERT_EQ(open_file(startup.file_path.c_str()), 0);
    draw_frame();
    draw_command_bar();
    start_editor();
}

void QobTest::open_editor(const std::vector<std::uint8_t>& bytes) { open_editor(make_file(bytes)); }

void QobTest::start_at(std::size_t size, std::uint32_t base, int index)
{
    start_at(pattern_bytes(size), base, index);
}

void QobTest::start_at(const std::vector<std::uint8_t>& bytes, std::uint32_t base, int index)
{
    open_editor(bytes);
    place_cursor(base, index);
}

void QobTest::place_cursor(std::uint32_t base, int index)
{
    if (base != page.page_base)
        show_page(base);
    page.cursor_index = static_cast<int>(index);
    refresh_cursor();
}

void QobTest::place_cursor_on(std::uint32_t offset)
{
    bool shown = offset >= page.page_base && offset < page.page_base + page_bytes();
    // With offset 291 off the shown page, the base becomes 288 and the index 3; a page at 256 that
    // already shows it stays, and the index is 35.
    std::uint32_t base = shown ? page.page_base : offset / 16 * 16;
    place_cursor(base, static_cast<int>(offset - base));
}

void QobTest::press(std::initializer_list<KeyWord> keys)
{
    for (KeyWord key : keys)
        dispatch_key(key);
}

void QobTest::queue(std::initializer_list<KeyWord> keys)
{
    for (KeyWord key : keys)
        push_key(key);
}

namespace {
std::uint64_t leaping_now = 0;
// The count runs on from one use to the next, so only the difference between two readings means
// anything.
std::uint64_t leaping_clock() { return leaping_now += 300; }
}  // namespace

bool QobTest::press_with_esc_at_first_poll(KeyWord key)
{
    // The keyboard keeps the hook to the test's end: a later poll finds Esc typed already.
    esc_typed = false;
    user.on_poll = [this] {
        if (!esc_typed)
            push_key(key_esc);
        esc_typed = true;
    };
    user.take_keyboard();
    platform::set_clock_seam({leaping_clock, nullptr});
    press(key);
    // The clock seam is emptied so that later presses in the same test don't see time leap.
    platform::set_clock_seam({});
    return esc_typed;
}

void QobTest::type_text(const std::string& text)
{
    for (char c : text)
        push_key(char_key(c));
}

std::string file_call_name(platform::FileCall call)
{
    static const char* const names[] = {"check", "open",  "size", "read", "get_mode", "set_mode",
                                        "open_update", "write", "flush", "sync", "close"};
    // The call's value is the index, so the names must keep the enum's order; the assertion
    // notices a missing name but not two swapped ones.
    static_assert(std::size(names) == static_cast<std::size_t>(platform::FileCall::count));
    return names[static_cast<int>(call)];
}

// Without the cast, a byte such as 0xC3 would be negative where char is signed.
KeyWord char_key(char c) { return platform::key_for_char(static_cast<unsigned char>(c)); }

void add_change(FileOffset offset, std::uint8_t old_value, std::uint8_t new_value)
{
    start_step();
    EditResult result = apply_edit(offset, old_value, new_value);
    ASSERT_NE(result.effect, EditEffect::refused);
}

}  // namespace qob_test

void PrintTo(KeyWord key, std::ostream* os) { *os << platform::key_name(key); }
