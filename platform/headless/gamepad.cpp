// Gamepads on the headless backend: the pad's keys are written into the same
// key table the scripted keys use, through the mapping the SDL backend uses.
#include <iterator>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/common/gamepad.h"
#include "platform/testing/headless.h"

namespace plat::headless {
namespace {

constexpr int kPadKeys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_CONTROL, VK_RETURN, VK_F1, VK_ESCAPE};

common::GamepadKeys& Pad() {
    static common::GamepadKeys keys;
    return keys;
}

}  // namespace

void SetGamepad(const common::GamepadState& state) {
    bool before[std::size(kPadKeys)];
    for (std::size_t i = 0; i < std::size(kPadKeys); ++i) before[i] = Pad().bHeld(kPadKeys[i]);
    const std::vector<int> pressed = Pad().Update(state);
    for (std::size_t i = 0; i < std::size(kPadKeys); ++i)
        if (Pad().bHeld(kPadKeys[i]) != before[i]) SetKey(kPadKeys[i], !before[i]);
    for (int vk : pressed) backend::Enqueue(WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
}

void ResetGamepad() { Pad().Reset(); }

}  // namespace plat::headless
