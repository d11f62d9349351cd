// The gamepad as keys: what the pads hold becomes the key state the game
// polls, and a button that goes down sends a key-down message, as the
// keyboard does, so the game's own latches (pause, menu) work on the pad too.
//
//   d-pad, left stick        arrow keys
//   A, right trigger         Ctrl (fire)
//   A                        also Enter, for the title menu (play never polls it)
//   Start                    F1 (pause)
//   Back                     Escape
#pragma once

#include <vector>

namespace plat::common {

// One pad, or several pads combined. Axes as SDL reports them: sticks from
// -32768 to 32767 (y grows downwards), the trigger from 0 to 32767.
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
};

// Any pad holding a button holds it; the stick pushed furthest wins.
GamepadState CombineGamepads(const GamepadState& a, const GamepadState& b);

// A stick or trigger counts as pressed past kAxisPress and as let go below
// kAxisRelease, so that one held near the edge does not chatter.
inline constexpr int kAxisPress = 16384;
inline constexpr int kAxisRelease = 12288;

class GamepadKeys {
public:
    // Takes the pads' state now; returns the virtual keys that went down with it.
    std::vector<int> Update(const GamepadState& state);
    bool bHeld(int iVirtKey) const;
    void Reset() { *this = GamepadKeys(); }

private:
    bool m_bStickUp = false, m_bStickDown = false, m_bStickLeft = false, m_bStickRight = false;
    bool m_bTrigger = false;
    std::vector<int> m_held;
};

}  // namespace plat::common
