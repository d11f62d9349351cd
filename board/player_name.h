// A player's name on the board: well-formed UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF), 1 to 24 characters, none of them a
// control character (C0, DEL, C1), and not only spaces.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace board {

constexpr int kNameMaxCharacters = 24;

// Nothing when the name is good, else why it is not.
std::optional<std::string> NameProblem(std::string_view name);

}  // namespace board
