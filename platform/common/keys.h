// The virtual keys the game reads, each with its name in the harness's key
// scripts. The harness and the headless gamepad go by this table; the SDL
// backend reaches the same keys through the player's bindings
// (platform/options/key_bindings.h).
#pragma once

#include <array>
#include <string>

namespace plat::common {

struct GameKey {
    int iVirtKey;
    const char* pName;  // "UP", "RETURN", ...
};

inline constexpr std::size_t kGameKeyCount = 12;  // one for each action
const std::array<GameKey, kGameKeyCount>& GameKeys();

// The virtual key of a name, or 0 for a name the table does not have.
int iVirtKeyNamed(const std::string& name);

}  // namespace plat::common
