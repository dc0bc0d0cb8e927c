// The command table against the documents that list its keys by hand: README.md's keys
// table and the manual page's KEYS section must name every row's key and F-key twin.
#include "editor/commands.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/key_names.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

std::vector<std::string> source_lines(const char* name)
{
    std::ifstream in(std::string(QOB_SOURCE_DIR) + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The first cells of the README's keys table, split at ", " and " / ": "Alt+E (F8)",
// "Insert", ...
std::set<std::string> readme_keys()
{
    std::vector<std::string> lines = source_lines("README.md");
    std::set<std::string> keys;
    auto at = std::find(lines.begin(), lines.end(), "## Keys");
    for (++at; at != lines.end() && (at->empty() || at->front() == '|'); ++at) {
        if (at->empty() && !keys.empty())
            break;
        if (at->size() < 2)
            continue;
        std::string cell = at->substr(2, at->find(" |", 1) - 2);
        std::string spaced = std::regex_replace(cell, std::regex(", | / "), "\n");
        std::istringstream parts(spaced);
        for (std::string key; std::getline(parts, key);)
            keys.insert(key);
    }
    return keys;
}

// The manual page's lines from the heading given to the next heading of that level.
std::vector<std::string> man_section(const std::string& heading)
{
    std::vector<std::string> lines = source_lines("doc/qob.1");
    auto from = std::find(lines.begin(), lines.end(), heading);
    std::string level = heading.substr(0, 3);
    auto to = from == lines.end() ? from : std::find_if(from + 1, lines.end(), [&](const std::string& line) {
        return line.rfind(level, 0) == 0 || line.rfind(".SH", 0) == 0;
    });
    return {from, to};
}

// The bold words of .B and .BR lines: ".BR Left \", \" Right" gives Left and Right.
std::set<std::string> bold_words(const std::vector<std::string>& lines)
{
    std::set<std::string> words;
    for (const std::string& line : lines) {
        if (line.rfind(".B ", 0) != 0 && line.rfind(".BR ", 0) != 0)
            continue;
        std::istringstream rest(std::regex_replace(line.substr(line.find(' ')), std::regex("\"[^\"]*\""), " "));
        for (std::string word; rest >> word;)
            words.insert(word);
    }
    return words;
}

// The F-key list reads ".B F2" and then "Alt+S,": the twin in bold, its command after it.
bool man_pairs(const std::vector<std::string>& lines, const std::string& twin, const std::string& key)
{
    // Appended piece by piece: GCC 12 takes "^" + a temporary for an overlapping copy
    // (-Wrestrict) in an optimised build.
    std::string twin_line = ".B ";
    twin_line += twin;
    std::string pattern = "^";
    pattern += std::regex_replace(key, std::regex("\\+"), "\\+");
    pattern += "([ ,.]|$)";
    const std::regex key_first(pattern);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == twin_line && std::regex_search(lines[i + 1], key_first))
            return true;
    return false;
}

TEST(CommandTableDocs, ReadmeKeysTableNamesEveryKeyWithItsTwin)
{
    std::set<std::string> keys = readme_keys();
    ASSERT_FALSE(keys.empty()) << "README.md has no keys table under \"## Keys\"";
    for (const Command& command : commands())
        EXPECT_TRUE(keys.count(key_and_twin(command)))
            << "README.md's keys table lacks \"" << key_and_twin(command) << "\"";
}

TEST(CommandTableDocs, ManualPageNamesEveryKeyAndTwin)
{
    std::vector<std::string> keys = man_section(".SH KEYS");
    auto twins_at = std::find(keys.begin(), keys.end(), ".SS F-keys");
    ASSERT_NE(twins_at, keys.end()) << "doc/qob.1 has no F-keys list under KEYS";
    std::set<std::string> named = bold_words({keys.begin(), twins_at});
    std::vector<std::string> twins = man_section(".SS F-keys");
    for (const Command& command : commands()) {
        std::string key = platform::key_name(command.key);
        EXPECT_TRUE(named.count(key)) << "doc/qob.1's KEYS lacks " << key;
        if (command.twin != key_none) {
            EXPECT_TRUE(man_pairs(twins, platform::key_name(command.twin), key))
                << "doc/qob.1's F-keys list lacks " << platform::key_name(command.twin) << " " << key;
        }
    }
}

TEST(CommandTable, NoKeyOrTwinBelongsToTwoRows)
{
    std::set<std::uint16_t> seen;
    for (const Command& command : commands()) {
        EXPECT_TRUE(seen.insert(command.key).second) << command.key;
        EXPECT_EQ(find_command(command.key), &command);
        EXPECT_NE(command.summary, nullptr) << command.key;
        if (command.twin != key_none) {
            EXPECT_TRUE(seen.insert(command.twin).second) << command.twin;
            EXPECT_EQ(find_command(command.twin), &command);
        }
    }
}

}  // namespace
}  // namespace qob_test
