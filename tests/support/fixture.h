// Shared test support: a fixture that resets all state, makes real files in a temporary
// folder, opens one at a given page and cursor, and holds a scripted keyboard.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/keys.h"
#include "document/document.h"
#include "editor/state.h"
#include "platform/file.h"
#include "support/picture.h"
#include "support/scripted_keyboard.h"

namespace qob_test {

std::vector<std::uint8_t> pattern_bytes(std::size_t size, std::uint32_t seed = 1);
std::vector<std::uint8_t> read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

class QobTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file in the test's own temporary folder.
    std::filesystem::path make_file(const std::vector<std::uint8_t>& bytes, const std::string& name = "data.bin");
    // Opens the file, draws the frame and the first page as start-up does.
    void open_editor(const std::filesystem::path& path);
    void open_editor(const std::vector<std::uint8_t>& bytes);
    // Opens a file of size bytes with the cursor at index on the page at base.
    void start_at(std::size_t size, std::uint32_t base, int index);
    void start_at(const std::vector<std::uint8_t>& bytes, std::uint32_t base, int index);
    // Shows the page at base, unless it is shown already, and puts the cursor at index.
    void place_cursor(std::uint32_t base, int index);
    // The same for the byte at a file offset, on the page that starts at its line.
    void place_cursor_on(std::uint32_t offset);
    // Offers each key to the command loop, as typed one after the other.
    void press(std::initializer_list<KeyWord> keys);
    void press(KeyWord key) { press({key}); }
    // Queues keys for a dialog that reads its own keys.
    void queue(std::initializer_list<KeyWord> keys);
    void type_text(const std::string& text);
    // Presses the key with Esc typed at the keyboard's first poll, under a clock that
    // leaps 300 ms a reading so that a long pass shows its bar at once; returns whether
    // the pass polled the keyboard.
    bool press_with_esc_at_first_poll(KeyWord key);

    std::filesystem::path dir;
    // Answers the program's waits for a key once a test lets it take the keyboard.
    ScriptedKeyboard user;
    bool esc_typed = false;  // by press_with_esc_at_first_poll
};

// Gives the byte at offset, whose file value is old_value, an entry with new_value, as
// one edit of its own.
void add_change(FileOffset offset, std::uint8_t old_value, std::uint8_t new_value);

// The key word a US keyboard gives for a printable character.
KeyWord char_key(char c);

// The name of a file call, for the names of cases.
std::string file_call_name(platform::FileCall call);

// Names the cases of a parameterised suite by their name field, so that each shows in
// the test list as what it checks.
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

}  // namespace qob_test

// A key word in a failed test prints by name: Alt+F, not 8448. gtest's printer of a type
// is made once for the whole test program, so every test that compares key words, or
// containers of them, includes this header.
void PrintTo(KeyWord key, std::ostream* os);

namespace platform {
// Cases that hold a file call print it by name.
inline void PrintTo(FileCall call, std::ostream* os) { *os << qob_test::file_call_name(call); }
}  // namespace platform
