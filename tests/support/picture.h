// Expected screens written as screens: a picture is a block of rows, each a string of
// the glyphs the user reads there (UTF-8, one character a cell), and where colours
// matter a matching block of letters, one a cell, that a legend turns into attributes.
//
//     EXPECT_TRUE(shows({.column = 21, .row = 7,
//                        .text = {"╔══╗",
//                                 "║ab║"},
//                        .colours = {"BBBB",
//                                    "BWWB"},
//                        .legend = {{'B', 0x1F}, {'W', 0x4F}}}));
//
// Space stands for the blank cell 0x20; a cell holding 0x00 or 0xFF, which also look
// blank, does not match it.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "console/screen.h"

namespace qob_test {

using Screen = std::vector<Cell>;

struct Picture {
    int column = 1;
    int row = 1;
    std::vector<std::string> text;
    std::vector<std::string> colours = {};
    std::map<char, TextAttr> legend = {};
};

// Whether the screen shows the picture at its place; the failure lists every row that
// differs, as expected and as shown.
::testing::AssertionResult shows(const Picture& picture, const Screen& screen = console.cells);

// The screen codes of a row of glyphs, so that a picture row can say what a byte shows as.
std::vector<std::uint8_t> codes_of(const std::string& glyphs);
// A row of the screen as glyphs, the way a picture writes it.
std::string glyphs_of(const Screen& screen, int row, int from = 1, int to = screen_columns);

// The text of columns from..to of a row, codes as chars.
std::string screen_text(int row, int from = 1, int to = screen_columns);
std::string screen_text(const Screen& screen, int row, int from = 1, int to = screen_columns);
// The attribute of every cell of columns from..to of a row.
std::vector<std::uint8_t> screen_attrs(int row, int from = 1, int to = screen_columns);
std::vector<std::uint8_t> screen_attrs(const Screen& screen, int row, int from = 1, int to = screen_columns);
std::uint8_t attr_at(int column, int row);
std::uint8_t code_at(int column, int row);

}  // namespace qob_test
