#include "platform/common/keys.h"

#include "platform/window.h"

namespace plat::common {

const std::array<GameKey, kGameKeyCount>& GameKeys() {
    static constexpr std::array<GameKey, kGameKeyCount> keys = {{
        {VK_UP, "UP"},           {VK_DOWN, "DOWN"},   {VK_LEFT, "LEFT"},         {VK_RIGHT, "RIGHT"},
        {VK_RETURN, "RETURN"},   {VK_ESCAPE, "ESCAPE"}, {VK_F1, "F1"},           {VK_F11, "F11"},
        {VK_F12, "F12"},         {VK_CONTROL, "CONTROL"}, {VK_ADD, "ADD"},       {VK_SUBTRACT, "SUBTRACT"},
    }};
    return keys;
}

int iVirtKeyNamed(const std::string& name) {
    for (const GameKey& key : GameKeys())
        if (name == key.pName) return key.iVirtKey;
    return 0;
}

}  // namespace plat::common
