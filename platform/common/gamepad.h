// The gamepad as keys: what the pads hold becomes the key state the game
// polls, and a button that goes down sends a key-down message, as the
// keyboard does, so the game's own latches (pause, menu) work on the pad too.
// Which inputs hold which key is the player's to bind; by default:
//
//   d-pad, left stick        arrow keys
//   A, right trigger         Ctrl (fire)
//   A                        also Enter, for the title menu (play never polls it)
//   Start                    F1 (pause)
//   Back                     Escape
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace plat {
struct KeyBindings;
}

namespace plat::common {

// One pad, or several pads combined. Axes as SDL reports them: sticks from
// -32768 to 32767 (y grows downwards), the triggers from 0 to 32767.
struct GamepadState {
    bool bDpadUp = false;
    bool bDpadDown = false;
    bool bDpadLeft = false;
    bool bDpadRight = false;
    bool bA = false;
    bool bStart = false;
    bool bBack = false;
    int iLeftX = 0;
    int iLeftY = 0;
    int iRightTrigger = 0;
    // The rest of a standard controller.
    bool bB = false;
    bool bX = false;
    bool bY = false;
    bool bGuide = false;
    bool bLeftStick = false;
    bool bRightStick = false;
    bool bLeftShoulder = false;
    bool bRightShoulder = false;
    bool bMisc1 = false;
    bool bPaddle1 = false;
    bool bPaddle2 = false;
    bool bPaddle3 = false;
    bool bPaddle4 = false;
    bool bTouchpad = false;
    int iRightX = 0;
    int iRightY = 0;
    int iLeftTrigger = 0;
};

// Any pad holding a button holds it; the stick or trigger pushed furthest wins.
GamepadState CombineGamepads(const GamepadState& a, const GamepadState& b);

// A stick or trigger counts as pressed past kAxisPress and as let go below
// kAxisRelease, so that one held near the edge does not chatter.
inline constexpr int kAxisPress = 16384;
inline constexpr int kAxisRelease = 12288;

// For each virtual key the inputs that hold it, named as a standard
// controller names them ("a", "start", "dpup", "righttrigger", "leftx-" for
// the left stick pushed left); the keys in the order their key-downs are sent.
using PadBindings = std::vector<std::pair<int, std::vector<std::string>>>;
// The gamepad's part of the player's bindings, in the actions' order.
PadBindings PadBindingsOf(const KeyBindings& bindings);
const PadBindings& DefaultPadBindings();

class GamepadKeys {
public:
    GamepadKeys() : m_bindings(DefaultPadBindings()) {}
    void SetBindings(PadBindings bindings) { m_bindings = std::move(bindings); }
    // Takes the pads' state now; returns the virtual keys that went down with it.
    std::vector<int> Update(const GamepadState& state);
    // The virtual keys that the last Update let go (for their key-ups).
    const std::vector<int>& Released() const { return m_released; }
    bool bHeld(int iVirtKey) const;
    void Reset();

private:
    static constexpr int kAxisInputs = 10;  // the four stick directions twice, two triggers
    bool m_axis[kAxisInputs] = {};
    PadBindings m_bindings;
    std::vector<int> m_held;
    std::vector<int> m_released;
};

}  // namespace plat::common
