// The message queue under the game's loop: posting, peeking without removing,
// the quit message after everything else, the close that destroys the window.
#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/headless.h"
#include "platform/window.h"

using namespace plat;

namespace {

// Message numbers in the order RecordingProc received them. The fixture empties it before each of
// its tests, so a test sees what its own window caused.
std::vector<UINT> g_seen;

LRESULT RecordingProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Recorded before the message is passed on, so the WM_DESTROY raised while DefWindowProc
    // handles a WM_CLOSE lands after that WM_CLOSE.
    g_seen.push_back(uMsg);
    if (uMsg == WM_DESTROY) PostQuitMessage(7);
    return DefWindowProc(hWnd, uMsg, wParam, lParam);
}

class MessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Configure({});
        g_seen.clear();
        ASSERT_TRUE(RegisterWindowClass("Test", RecordingProc));
        m_hWnd = CreateGameWindow("Test", "Test");
        ASSERT_NE(m_hWnd, nullptr);
    }
    void TearDown() override {
        // Destroying the window runs RecordingProc, which posts a quit of its own. The loop below
        // then empties the queue, and peeks first so that GetMessage is not called on an empty
        // one.
        DestroyWindow(m_hWnd);
        MSG m;
        while (PeekMessage(&m)) GetMessage(&m);
    }
    HWND m_hWnd = nullptr;
};

TEST_F(MessageQueueTest, ShowingTheWindowActivatesItAtOnce) {
    ShowGameWindow(m_hWnd);
    // No message has been fetched or dispatched here, so the activation reached the procedure by a
    // direct call and creating the window recorded nothing.
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0], WM_ACTIVATEAPP);
}

TEST_F(MessageQueueTest, PeekLeavesTheMessageAndQuitComesLast) {
    PostMessage(m_hWnd, WM_KEYDOWN, 1, 0);
    PostQuitMessage(3);
    // Posted after the quit, yet fetched before it; wParam 1 and 2 tell the two keys apart.
    PostMessage(m_hWnd, WM_KEYDOWN, 2, 0);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    ASSERT_TRUE(GetMessage(&m));
    EXPECT_EQ(m.wParam, 1u);
    ASSERT_TRUE(GetMessage(&m));
    EXPECT_EQ(m.wParam, 2u);
    ASSERT_TRUE(PeekMessage(&m));
    EXPECT_EQ(m.message, WM_QUIT);
    // GetMessage returns false for WM_QUIT but still fills in the exit code and removes the
    // message, so the last peek finds nothing.
    EXPECT_FALSE(GetMessage(&m));
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_FALSE(PeekMessage(&m));
}

TEST_F(MessageQueueTest, CloseDestroysTheWindowAndDropsItsMessages) {
    PostMessage(m_hWnd, WM_CLOSE, 0, 0);
    PostMessage(m_hWnd, WM_KEYDOWN, 0, 0);
    MSG m;
    ASSERT_TRUE(GetMessage(&m));
    DispatchMessage(&m);
    EXPECT_EQ(g_seen, (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(PostMessage(m_hWnd, WM_CLOSE, 0, 0));
    // The key posted behind the close went with the window, so the next message is the quit with
    // the 7 from RecordingProc.
    EXPECT_FALSE(GetMessage(&m));
    EXPECT_EQ(m.wParam, 7u);
    // Keeps TearDown from passing the destroyed window to DestroyWindow a second time.
    m_hWnd = nullptr;
}

TEST(MessageQueueStartTest, AQuitPostedBeforeTheWindowExistsOutlivesItsCreation) {
    headless::Configure({});
    ASSERT_TRUE(RegisterWindowClass("Test", RecordingProc));
    PostQuitMessage(0);
    const HWND hWnd = CreateGameWindow("Test", "Test");
    ASSERT_NE(hWnd, nullptr);
    ShowGameWindow(hWnd);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_FALSE(GetMessage(&m));
    DestroyWindow(hWnd);
    while (PeekMessage(&m)) GetMessage(&m);
}

}  // namespace
