// The key script of the harness and of the browser's replay: one event a
// line, each at a virtual time in milliseconds or just before a stage frame's
// update ("300 RETURN down", "@40 LEFT up", "@1500 activate 0", "@1500 lose").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat::common {

struct ScriptEvent {
    enum class Kind { Key, Activate, Lose };
    bool bAtFrame = false;   // at stage frame `at` (before its update), else at `at` virtual ms
    std::uint64_t at = 0;
    Kind kind = Kind::Key;
    int iVirtKey = 0;        // Key
    bool bDown = false;      // Key: down or up; Activate: 1 or 0
};

// Parses a key script; on a bad line, returns nothing and sets `error`.
std::optional<std::vector<ScriptEvent>> ParseKeyScript(const std::string& text, std::string& error);

}  // namespace plat::common
