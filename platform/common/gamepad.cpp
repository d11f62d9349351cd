/*
 * Maps controller state to virtual keys through named inputs. The two tables tie each input name
 * to a GamepadState member, and the bindings list the names that hold each key.
 * GamepadKeys::Update settles the axes first, works out the held keys, then compares them with the
 * previous set to find presses and releases. It therefore has to be called once for each new
 * state, as a second call with the same state reports no presses.
 */
#include "platform/common/gamepad.h"

#include <algorithm>
#include <cstdlib>

#include "platform/options/key_bindings.h"
#include "platform/window.h"

namespace plat::common {
namespace {

// Compares magnitudes but keeps the sign: -20000 beats 15000. On a tie the first pad wins.
int Furthest(int a, int b) { return std::abs(a) >= std::abs(b) ? a : b; }

// Past the press mark it is held; below the release mark it is not; between, as before.
bool bAxis(int value, bool bWas) { return bWas ? value >= kAxisRelease : value > kAxisPress; }

struct ButtonInput {
    const char* pName;
    bool GamepadState::*button;
};

const ButtonInput kButtons[] = {
    {"a", &GamepadState::bA},
    {"b", &GamepadState::bB},
    {"x", &GamepadState::bX},
    {"y", &GamepadState::bY},
    {"back", &GamepadState::bBack},
    {"guide", &GamepadState::bGuide},
    {"start", &GamepadState::bStart},
    {"leftstick", &GamepadState::bLeftStick},
    {"rightstick", &GamepadState::bRightStick},
    {"leftshoulder", &GamepadState::bLeftShoulder},
    {"rightshoulder", &GamepadState::bRightShoulder},
    {"dpup", &GamepadState::bDpadUp},
    {"dpdown", &GamepadState::bDpadDown},
    {"dpleft", &GamepadState::bDpadLeft},
    {"dpright", &GamepadState::bDpadRight},
    {"misc1", &GamepadState::bMisc1},
    {"paddle1", &GamepadState::bPaddle1},
    {"paddle2", &GamepadState::bPaddle2},
    {"paddle3", &GamepadState::bPaddle3},
    {"paddle4", &GamepadState::bPaddle4},
    {"touchpad", &GamepadState::bTouchpad},
};

struct AxisInput {
    const char* pName;
    int GamepadState::*axis;
    int iSign;  // which way counts as pushed
};

// In the order of GamepadKeys::m_axis.
const AxisInput kAxes[] = {
    {"leftx-", &GamepadState::iLeftX, -1},  {"leftx+", &GamepadState::iLeftX, 1},
    {"lefty-", &GamepadState::iLeftY, -1},  {"lefty+", &GamepadState::iLeftY, 1},
    {"rightx-", &GamepadState::iRightX, -1}, {"rightx+", &GamepadState::iRightX, 1},
    {"righty-", &GamepadState::iRightY, -1}, {"righty+", &GamepadState::iRightY, 1},
    {"lefttrigger", &GamepadState::iLeftTrigger, 1}, {"righttrigger", &GamepadState::iRightTrigger, 1},
};

}  // namespace

GamepadState CombineGamepads(const GamepadState& a, const GamepadState& b) {
    GamepadState c;
    for (const ButtonInput& in : kButtons) c.*in.button = a.*in.button || b.*in.button;
    for (int GamepadState::*axis : {&GamepadState::iLeftX, &GamepadState::iLeftY, &GamepadState::iRightX,
                                    &GamepadState::iRightY, &GamepadState::iLeftTrigger, &GamepadState::iRightTrigger})
        c.*axis = Furthest(a.*axis, b.*axis);
    return c;
}

PadBindings PadBindingsOf(const KeyBindings& bindings) {
    PadBindings pad;
    // An action without pad inputs gets no entry, so its key is never held from the pad.
    for (const ActionInfo& a : Actions())
        if (!bindings.Pad(a.action).empty()) pad.push_back({a.iVirtKey, bindings.Pad(a.action)});
    return pad;
}

const PadBindings& DefaultPadBindings() {
    static const PadBindings bindings = PadBindingsOf(DefaultBindings());
    return bindings;
}

std::vector<int> GamepadKeys::Update(const GamepadState& s) {
    // The sign turns a push in the named direction positive, so one axis feeds two latches. For
    // "leftx-", iLeftX = -20000 gives 20000 and presses; back at -13000 it stays held, and at
    // -12000 it lets go.
    for (int i = 0; i < kAxisInputs; ++i) m_axis[i] = bAxis(s.*kAxes[i].axis * kAxes[i].iSign, m_axis[i]);
    auto bOn = [this, &s](const std::string& name) {
        for (const ButtonInput& in : kButtons)
            if (name == in.pName) return s.*in.button;
        for (int i = 0; i < kAxisInputs; ++i)
            if (name == kAxes[i].pName) return m_axis[i];
        return false;
    };

    std::vector<int> held;
    for (const auto& [vk, inputs] : m_bindings) {
        const bool bDown = std::any_of(inputs.begin(), inputs.end(), bOn);
        // A key may be bound in more than one entry; it is listed once, so that it gives one press
        // and one release.
        if (bDown && std::find(held.begin(), held.end(), vk) == held.end()) held.push_back(vk);
    }
    std::vector<int> pressed;
    // bHeld still sees the previous set here, which is why m_held is replaced only at the end.
    for (int vk : held)
        if (!bHeld(vk)) pressed.push_back(vk);
    m_released.clear();
    for (int vk : m_held)
        if (std::find(held.begin(), held.end(), vk) == held.end()) m_released.push_back(vk);
    m_held = std::move(held);
    return pressed;
}

bool GamepadKeys::bHeld(int iVirtKey) const {
    return std::find(m_held.begin(), m_held.end(), iVirtKey) != m_held.end();
}

// Forgets held keys without listing them as released, so a caller that needs key-ups has to send
// them itself. The bindings stay.
void GamepadKeys::Reset() {
    for (bool& a : m_axis) a = false;
    m_held.clear();
    m_released.clear();
}

}  // namespace plat::common
