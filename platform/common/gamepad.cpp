#include "platform/common/gamepad.h"

#include <algorithm>
#include <cstdlib>

#include "platform/window.h"

namespace plat::common {
namespace {

int Furthest(int a, int b) { return std::abs(a) >= std::abs(b) ? a : b; }

// Past the press mark it is held; below the release mark it is not; between, as before.
bool bAxis(int value, bool bWas) { return bWas ? value >= kAxisRelease : value > kAxisPress; }

}  // namespace

GamepadState CombineGamepads(const GamepadState& a, const GamepadState& b) {
    GamepadState c;
    c.bDpadUp = a.bDpadUp || b.bDpadUp;
    c.bDpadDown = a.bDpadDown || b.bDpadDown;
    c.bDpadLeft = a.bDpadLeft || b.bDpadLeft;
    c.bDpadRight = a.bDpadRight || b.bDpadRight;
    c.bA = a.bA || b.bA;
    c.bStart = a.bStart || b.bStart;
    c.bBack = a.bBack || b.bBack;
    c.iLeftX = Furthest(a.iLeftX, b.iLeftX);
    c.iLeftY = Furthest(a.iLeftY, b.iLeftY);
    c.iRightTrigger = std::max(a.iRightTrigger, b.iRightTrigger);
    return c;
}

std::vector<int> GamepadKeys::Update(const GamepadState& s) {
    m_bStickUp = bAxis(-s.iLeftY, m_bStickUp);
    m_bStickDown = bAxis(s.iLeftY, m_bStickDown);
    m_bStickLeft = bAxis(-s.iLeftX, m_bStickLeft);
    m_bStickRight = bAxis(s.iLeftX, m_bStickRight);
    m_bTrigger = bAxis(s.iRightTrigger, m_bTrigger);

    std::vector<int> held;
    auto hold = [&held](bool bOn, int vk) {
        if (bOn && std::find(held.begin(), held.end(), vk) == held.end()) held.push_back(vk);
    };
    hold(s.bDpadUp || m_bStickUp, VK_UP);
    hold(s.bDpadDown || m_bStickDown, VK_DOWN);
    hold(s.bDpadLeft || m_bStickLeft, VK_LEFT);
    hold(s.bDpadRight || m_bStickRight, VK_RIGHT);
    hold(s.bA || m_bTrigger, VK_CONTROL);
    hold(s.bA, VK_RETURN);
    hold(s.bStart, VK_F1);
    hold(s.bBack, VK_ESCAPE);

    std::vector<int> pressed;
    for (int vk : held)
        if (!bHeld(vk)) pressed.push_back(vk);
    m_held = std::move(held);
    return pressed;
}

bool GamepadKeys::bHeld(int iVirtKey) const {
    return std::find(m_held.begin(), m_held.end(), iVirtKey) != m_held.end();
}

}  // namespace plat::common
