// Key words by name, the way a user would write them: "Alt+F", "Shift+F3", "Ctrl+Z",
// "PgDn", "a", "Space". Every one of the 65536 key words has a name that parses back to
// it; one without a name of its own is written as its number, "0x2A41". Pure: tests print
// key words this way, and a list of keys can be read from text.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "console/keys.h"

namespace platform {

std::string key_name(KeyWord key);
// The key word of a name as key_name gives it; nothing for a text that names no key.
std::optional<KeyWord> parse_key_name(std::string_view name);

}  // namespace platform
