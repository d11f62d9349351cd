// Gamepads on the headless backend: the pad's keys are written into the same
// key state the scripted keys use, through the mapping the SDL backend uses.
#include <vector>

#include "platform/backend/backend.h"
#include "platform/common/gamepad.h"
#include "platform/common/keys.h"
#include "platform/testing/headless.h"

namespace plat::headless {
namespace {

common::GamepadKeys& Pad() {
    static common::GamepadKeys keys;
    return keys;
}

}  // namespace

void SetGamepad(const common::GamepadState& state) {
    const auto& keys = common::GameKeys();
    bool before[common::kGameKeyCount];
    for (std::size_t i = 0; i < keys.size(); ++i) before[i] = Pad().bHeld(keys[i].iVirtKey);
    const std::vector<int> pressed = Pad().Update(state);
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (Pad().bHeld(keys[i].iVirtKey) != before[i]) SetKey(keys[i].iVirtKey, !before[i]);
    for (int vk : Pad().Released()) backend::Send(WM_KEYUP, static_cast<WPARAM>(vk), 0);
    for (int vk : pressed) backend::Enqueue(WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
}

void ResetGamepad() { Pad().Reset(); }

}  // namespace plat::headless
