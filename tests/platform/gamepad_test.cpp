// The gamepad on the headless backend: what it holds reaches the game through
// the key state, and a press sends the key-down message the game's latches need.
// The case tables name only the fields that differ from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "base/globals.h"
#include "app/win_main.h"
#include "platform/common/gamepad.h"
#include "platform/testing/display_control.h"
#include "platform/testing/headless.h"
#include "platform/window.h"

namespace {

using plat::common::GamepadState;

// Drives a simulated gamepad through the headless platform and checks what the game sees of it. A
// pad state set there changes the key state that Held reads and queues key-down messages; Pad also
// drains the queue, so that TestProc records each key-down and passes it on to the game's
// OnKeyDown. The fixture's tests share the game's global variables and g_keyDowns, which SetUp
// resets. The later tests leave the window out and call the combining and binding code directly.
// This array is the set of virtual keys that Held and the binding test look at.
constexpr int kAllKeys[] = {plat::VK_RETURN, plat::VK_CONTROL, plat::VK_ESCAPE, plat::VK_LEFT,
                            plat::VK_UP,     plat::VK_RIGHT,   plat::VK_DOWN,   plat::VK_ADD,
                            plat::VK_SUBTRACT, plat::VK_F1,    plat::VK_F11,    plat::VK_F12};

// Global because the window procedure is a plain function with no access to the fixture. SetUp
// empties it, so counts start at zero in each test.
std::vector<WPARAM> g_keyDowns;

// Records key-downs and hands them to the game's own handler.
LRESULT TestProc(plat::HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // The key is recorded before the game's handler runs, so the list holds messages as they came,
    // whether or not the game acted on them.
    if (uMsg == plat::WM_KEYDOWN) {
        g_keyDowns.push_back(wParam);
        OnKeyDown();
        return 0;
    }
    // Answered here so that activation and destruction of the test window do not reach the default
    // handling.
    if (uMsg == plat::WM_ACTIVATEAPP || uMsg == plat::WM_DESTROY) return 0;
    return plat::DefWindowProc(hWnd, uMsg, wParam, lParam);
}

class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::headless::Configure({});
        plat::headless::ResetGamepad();
        plat::control::ResetDisplay();
        g_keyDowns.clear();
        // The game's globals outlive a test. They are put back before the window exists, so
        // messages dispatched later meet a known state: in play, not paused, no key taken as
        // pressed.
        bPause = FALSE;
        bKeyPressed = FALSE;
        wMenuTask = MENU_SHOW;
        wTask = TASK_PLAY;
        ASSERT_TRUE(plat::RegisterWindowClass("PadTest", TestProc));
        m_hWnd = plat::CreateGameWindow("PadTest", "PadTest");
        ASSERT_NE(m_hWnd, nullptr);
        plat::ShowGameWindow(m_hWnd);
    }
    void TearDown() override {
        // The pad is let go first and the queue is emptied after the window is destroyed, so no
        // message is left for the next test. The globals come last because a drained key-down can
        // still change them.
        plat::headless::SetGamepad({});
        plat::DestroyWindow(m_hWnd);
        Drain();
        wTask = TASK_INIT;
        bPause = FALSE;
    }

    // Sets the pad and lets the loop dispatch what it sent.
    static void Pad(const GamepadState& s) {
        // The order matters: setting the pad queues the messages, and draining runs the game's
        // handler before the test looks at the globals.
        plat::headless::SetGamepad(s);
        Drain();
    }
    static void Drain() {
        plat::MSG m;
        // Peeking first keeps GetMessage from being called on an empty queue, where it would wait.
        // A false result from GetMessage means quit and ends the loop.
        while (plat::PeekMessage(&m)) {
            if (!plat::GetMessage(&m)) return;
            plat::DispatchMessage(&m);
        }
    }
    static std::set<int> Held() {
        std::set<int> held;
        // The top bit of the 16-bit result says that the key is down now; the other bits are
        // ignored. The cast to WORD keeps a negative value from being sign-extended.
        for (int vk : kAllKeys)
            if ((static_cast<WORD>(plat::GetAsyncKeyState(vk)) & 0x8000) != 0) held.insert(vk);
        return held;
    }

    plat::HWND m_hWnd = nullptr;
};

TEST_F(GamepadTest, EachControlHoldsItsKeys) {
    const struct {
        const char* name;
        GamepadState pad;
        std::set<int> held;
    } cases[] = {
        {"nothing", {}, {}},
        {"d-pad up", {.bDpadUp = true}, {plat::VK_UP}},
        {"d-pad down", {.bDpadDown = true}, {plat::VK_DOWN}},
        {"d-pad left", {.bDpadLeft = true}, {plat::VK_LEFT}},
        {"d-pad right", {.bDpadRight = true}, {plat::VK_RIGHT}},
        {"stick up", {.iLeftY = -30000}, {plat::VK_UP}},
        {"stick down", {.iLeftY = 32767}, {plat::VK_DOWN}},
        {"stick left", {.iLeftX = -32768}, {plat::VK_LEFT}},
        {"stick right", {.iLeftX = 20000}, {plat::VK_RIGHT}},
        {"stick up-left", {.iLeftX = -25000, .iLeftY = -25000}, {plat::VK_UP, plat::VK_LEFT}},
        {"stick resting", {.iLeftX = 3000, .iLeftY = -8000}, {}},
        {"d-pad and stick the same way", {.bDpadLeft = true, .iLeftX = -30000}, {plat::VK_LEFT}},
        {"A", {.bA = true}, {plat::VK_CONTROL, plat::VK_RETURN}},
        {"right trigger", {.iRightTrigger = 32767}, {plat::VK_CONTROL}},
        {"right trigger touched", {.iRightTrigger = 4000}, {}},
        {"Start", {.bStart = true}, {plat::VK_F1}},
        {"Back", {.bBack = true}, {plat::VK_ESCAPE}},
        {"fire while steering", {.bDpadRight = true, .iRightTrigger = 30000}, {plat::VK_RIGHT, plat::VK_CONTROL}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set without draining: the key state must follow the pad at once, before any message is
        // dispatched.
        plat::headless::SetGamepad(c.pad);
        EXPECT_EQ(Held(), c.held);
        // Back to rest between cases, since a stick's earlier position can affect whether a middle
        // position counts as held.
        plat::headless::SetGamepad({});
        EXPECT_TRUE(Held().empty());
    }
}

TEST_F(GamepadTest, APressSendsOneKeyDownPerKeyAndHoldingSendsNoMore) {
    Pad({.bA = true});
    // The set leaves the order of the two messages open, and the size check below rules out a
    // repeated one.
    EXPECT_EQ(std::set<WPARAM>(g_keyDowns.begin(), g_keyDowns.end()),
              (std::set<WPARAM>{plat::VK_CONTROL, plat::VK_RETURN}));
    EXPECT_EQ(g_keyDowns.size(), 2u);
    Pad({.bA = true, .iRightTrigger = 32767});  // Ctrl already held
    // The trigger goes while A stays, so Ctrl never comes up and no new message is due. A key
    // counts as held while at least one of its inputs is.
    Pad({.bA = true});
    EXPECT_EQ(g_keyDowns.size(), 2u);
    Pad({.iRightTrigger = 32767});  // Enter let go, Ctrl still held by the trigger
    EXPECT_EQ(Held(), std::set<int>{plat::VK_CONTROL});
    EXPECT_EQ(g_keyDowns.size(), 2u);
    Pad({});
    Pad({.bDpadUp = true});
    EXPECT_EQ(g_keyDowns.back(), static_cast<WPARAM>(plat::VK_UP));
    EXPECT_EQ(g_keyDowns.size(), 3u);
}

TEST_F(GamepadTest, AStickNearTheMarkDoesNotChatter) {
    // Pressing and letting go have different marks. From rest 15000 is not enough and 17000 is;
    // once held, 13000 still holds and 11000 lets go. After that 15000 is again too little, though
    // it would have kept a held key down.
    const int path[] = {0, 15000, 17000, 14000, 13000, 17000, 11000, 15000, 17000};
    const bool held[] = {false, false, true, true, true, true, false, false, true};
    for (std::size_t i = 0; i < std::size(path); ++i) {
        Pad({.iLeftX = path[i]});
        EXPECT_EQ(Held().count(plat::VK_RIGHT), held[i] ? 1u : 0u) << "step " << i;
    }
    EXPECT_EQ(g_keyDowns.size(), 2u);  // two pushes past the mark, two messages
}

TEST_F(GamepadTest, StartPausesThroughTheGamesOwnLatch) {
    // Start holds F1, and the message it sends makes the game's handler toggle the pause.
    Pad({.bStart = true});
    EXPECT_TRUE(bPause);
    Pad({});
    Pad({.bStart = true});  // a second press with nothing in between: the latch holds
    EXPECT_TRUE(bPause);
    Pad({});
    Pad({.bDpadLeft = true});  // any other key re-arms it, as on the keyboard
    Pad({});
    Pad({.bStart = true});
    EXPECT_FALSE(bPause);
}

TEST_F(GamepadTest, BackIsEscapeOnTheMenuAndInPlay) {
    bPause = TRUE;
    Pad({.bBack = true});
    EXPECT_FALSE(bPause);  // Esc ends the pause
    EXPECT_EQ(wTask, TASK_PLAY);
    Pad({});
    // Another key goes between the two Back presses, as between the Start presses of the pause
    // test.
    Pad({.bDpadDown = true});
    Pad({});
    // wTask is still TASK_PLAY here. With the pause over and the menu at MENU_SELECT, the same
    // button now quits.
    wMenuTask = MENU_SELECT;
    Pad({.bBack = true});
    EXPECT_EQ(wTask, TASK_QUIT);
}

TEST_F(GamepadTest, ThePadAndTheKeyboardShareTheKeyState) {
    plat::headless::SetKey(plat::VK_LEFT, true);
    Pad({.bA = true});
    EXPECT_EQ(Held(), (std::set<int>{plat::VK_LEFT, plat::VK_CONTROL, plat::VK_RETURN}));
    // TearDown lets go only the pad, so the keyboard key is released here.
    plat::headless::SetKey(plat::VK_LEFT, false);
}

TEST(GamepadCombineTest, AnyPadHoldsAndTheFurthestStickWins) {
    GamepadState a{.bA = true, .iLeftX = -20000, .iLeftY = 1000};
    GamepadState b{.bStart = true, .iLeftX = 5000, .iLeftY = -30000, .iRightTrigger = 9000};
    const GamepadState c = plat::common::CombineGamepads(a, b);
    EXPECT_TRUE(c.bA);
    EXPECT_TRUE(c.bStart);
    EXPECT_FALSE(c.bBack);
    // Each axis is chosen by distance from the centre, sign kept: -20000 beats 5000, where a plain
    // maximum would give 5000. The axes are independent, so X comes from the first pad and Y from
    // the second.
    EXPECT_EQ(c.iLeftX, -20000);
    EXPECT_EQ(c.iLeftY, -30000);
    EXPECT_EQ(c.iRightTrigger, 9000);
}

}  // namespace

namespace {

// The player's own gamepad bindings, on the mapping itself.
TEST(GamepadBindingsTest, EachInputHoldsTheKeysItIsBoundTo) {
    plat::common::GamepadKeys keys;
    // The new list replaces the defaults as a whole. One key may have several inputs, and a stick
    // direction is an axis name with its sign.
    keys.SetBindings({{plat::VK_CONTROL, {"b", "lefttrigger"}},
                      {plat::VK_RIGHT, {"rightx+", "rightshoulder"}},
                      {plat::VK_F1, {"y"}},
                      {plat::VK_ADD, {"righty-"}}});
    const struct {
        const char* name;
        GamepadState pad;
        std::vector<int> held;
    } cases[] = {
        {"nothing", {}, {}},
        {"B", {.bB = true}, {plat::VK_CONTROL}},
        {"left trigger", {.iLeftTrigger = 30000}, {plat::VK_CONTROL}},
        {"right stick right", {.iRightX = 30000}, {plat::VK_RIGHT}},
        {"right shoulder", {.bRightShoulder = true}, {plat::VK_RIGHT}},
        {"right stick up", {.iRightY = -30000}, {plat::VK_ADD}},
        {"Y", {.bY = true}, {plat::VK_F1}},
        // What is bound no more does nothing.
        {"A", {.bA = true}, {}},
        {"d-pad right", {.bDpadRight = true}, {}},
        {"left stick", {.iLeftX = 30000, .iLeftY = -30000}, {}},
        {"B with the right stick", {.bB = true, .iRightX = 30000}, {plat::VK_CONTROL, plat::VK_RIGHT}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Update returns the keys that went down in this step, while bHeld tells the state
        // afterwards.
        const std::vector<int> pressed = keys.Update(c.pad);
        EXPECT_EQ(pressed, c.held);
        for (int vk : kAllKeys)
            EXPECT_EQ(keys.bHeld(vk), std::find(c.held.begin(), c.held.end(), vk) != c.held.end()) << vk;
        // Needed between cases: B and the left trigger both hold Ctrl, so without a release the
        // second would report no new press.
        keys.Update({});
    }
}

// The a button stands under both Ctrl and Return, which is why one press of A sends two key-downs
// in the tests above.
TEST(GamepadBindingsTest, TheDefaultsAreTheUsualMapping) {
    EXPECT_EQ(plat::common::DefaultPadBindings(),
              (plat::common::PadBindings{{plat::VK_UP, {"dpup", "lefty-"}},
                                         {plat::VK_DOWN, {"dpdown", "lefty+"}},
                                         {plat::VK_LEFT, {"dpleft", "leftx-"}},
                                         {plat::VK_RIGHT, {"dpright", "leftx+"}},
                                         {plat::VK_CONTROL, {"a", "righttrigger"}},
                                         {plat::VK_F1, {"start"}},
                                         {plat::VK_ESCAPE, {"back"}},
                                         {plat::VK_RETURN, {"a"}}}));
}

}  // namespace
