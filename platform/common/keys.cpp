#include "platform/common/keys.h"

#include "platform/options/key_bindings.h"

namespace plat::common {

const std::array<GameKey, kGameKeyCount>& GameKeys() {
    // The actions' keys in the order a recording tells keys let go at once, so
    // that demos are written as they always were; names and keys are the
    // actions' (platform/options/key_bindings.cpp).
    static constexpr Action kOrder[kGameKeyCount] = {
        Action::Up,    Action::Down,  Action::Left,          Action::Right,        Action::Choose, Action::Leave,
        Action::Pause, Action::InvincibleOff, Action::InvincibleOn, Action::Fire, Action::Faster, Action::Slower,
    };
    static const std::array<GameKey, kGameKeyCount> keys = [] {
        std::array<GameKey, kGameKeyCount> k{};
        for (std::size_t i = 0; i < kGameKeyCount; ++i) k[i] = {InfoOf(kOrder[i]).iVirtKey, InfoOf(kOrder[i]).pScriptName};
        return k;
    }();
    return keys;
}

int iVirtKeyNamed(const std::string& name) {
    for (const GameKey& key : GameKeys())
        if (name == key.pName) return key.iVirtKey;
    return 0;
}

}  // namespace plat::common
