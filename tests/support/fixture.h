// Shared test support: a fixture that resets all state and makes real files in a
// temporary folder, and readers for the in-memory screen.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/screen.h"
#include "editor/state.h"

namespace qob_test {

using ScreenCells = std::array<Cell, screen_columns * screen_rows>;

// The text of columns from..to of a row, codes as chars: of the screen now, or of a copy.
std::string screen_text(int row, int from = 1, int to = 80);
std::string cells_text(const ScreenCells& cells, int row, int from = 1, int to = 80);
// The attribute of every cell of columns from..to of a row.
std::vector<std::uint8_t> screen_attrs(int row, int from = 1, int to = 80);
std::uint8_t attr_at(int column, int row);
std::uint8_t code_at(int column, int row);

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
    // Offers each key to the command loop, as typed one after the other.
    void press(std::initializer_list<KeyWord> keys);
    void press(KeyWord key) { press({key}); }
    // Queues keys for a dialog that reads its own keys.
    void queue(std::initializer_list<KeyWord> keys);
    void type_text(const std::string& text);
    // Offers key to the command loop and returns the screen as it stood when the dialog
    // it opened had used up the queued keys and waited for another; that wait gets answer.
    ScreenCells screen_at_wait(KeyWord key, KeyWord answer);

    std::filesystem::path dir;
};

// The key word a US keyboard gives for a printable character.
KeyWord char_key(char c);

}  // namespace qob_test
