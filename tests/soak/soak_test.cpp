// The soak: many stage plays in one process on the headless backend, driven
// by seeded random input (steering, fire, the speed keys, invincibility,
// pauses, switching away and back, lost surfaces and sound buffers, Esc), as
// a player who leaves the game running for hours would. Every play must end
// back on the title menu with nothing reported, and the heap must not grow
// from play to play.
//   TYVOK_SOAK_PLAYS  plays (default 100)
//   TYVOK_SOAK_SEED   the input's seed (default 1); the same seed gives the same run
#include <malloc.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "platform/display.h"
#include "platform/sound.h"
#include "tests/app/app_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using namespace plat;

// Heap bytes in use now: the sanitizer's count in an AddressSanitizer build,
// the C library's otherwise.
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
#endif
}

std::size_t ResidentBytes() {
    unsigned long size = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lu %lu", &size, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

unsigned long EnvNumber(const char* pName, unsigned long fallback) {
    const char* p = std::getenv(pName);
    return p != nullptr && *p != 0 ? std::strtoul(p, nullptr, 10) : fallback;
}

// splitmix64: the same numbers from the same seed on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    bool Chance(int percent) { return Range(0, 99) < percent; }

private:
    std::uint64_t m_state;
};

struct Figures {
    int plays = 0;
    int escapes = 0;            // plays ended by Esc
    int lostCraft = 0;          // plays ended by the last craft's loss
    int pauses = 0;
    int switches = 0;           // switched away and back
    int losses = 0;             // every surface (and sound buffer) lost
    std::uint64_t frames = 0;   // stage frames played
    std::vector<std::size_t> heap;      // heap in use at the end of each play
    std::vector<std::size_t> resident;  // resident size at the end of each play
};

// Plays the game as a person would, at virtual times and stage frames.
class Player {
public:
    Player(std::uint64_t seed, int iPlays) : m_rng(seed), m_iPlays(iPlays) {}

    const Figures& figures() const { return m_figures; }
    bool bDone() const { return m_figures.plays >= m_iPlays && !m_bInPlay; }

    // Called before every turn of the message loop.
    void Step() {
        const std::uint64_t now = headless::VirtualMs();
        if (wTask == TASK_PLAY && !m_bInPlay) StartPlay(now);
        if (wTask != TASK_PLAY && m_bInPlay) EndPlay();
        if (!m_bInPlay && !m_bChoosing && wTask == TASK_MENU && wMenuTask == MENU_SELECT && !bDone()) {
            m_bChoosing = true;
            PlanMenu(now);
        }
        if (m_bInPlay && !m_bEscaped && dwStageFrame >= m_dwEscapeFrame) {
            m_bEscaped = true;
            Escape(now);
        }
        while (!m_actions.empty() && m_actions.begin()->first <= now) {
            auto fn = std::move(m_actions.begin()->second);
            m_actions.erase(m_actions.begin());
            fn();
        }
    }

private:
    void At(std::uint64_t ms, std::function<void()> fn) { m_actions.emplace(ms, std::move(fn)); }

    static void Key(int vk, bool bDown) {
        headless::SetKey(vk, bDown);
        if (bDown) PostMessage(pVelWin->hGetWnd(), WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
    }
    void Tap(std::uint64_t now, int vk) {
        Key(vk, true);
        At(now + static_cast<std::uint64_t>(m_rng.Range(20, 120)), [vk] { Key(vk, false); });
    }
    // Esc, again until play is over: right after F1 the game takes no Esc
    // until another key has gone down, so a player presses one.
    void Escape(std::uint64_t now) {
        Tap(now, VK_ESCAPE);
        At(now + 400, [this] {
            if (!m_bInPlay || pVelList->bGetPlay() == FALSE) return;
            const std::uint64_t t = headless::VirtualMs();
            Tap(t, VK_LEFT);
            At(t + 150, [this] { Escape(headless::VirtualMs()); });
        });
    }
    static void Activate(bool bOn) { PostMessage(pVelWin->hGetWnd(), WM_ACTIVATEAPP, bOn ? TRUE : FALSE, 0); }
    void Lose() {
        MarkAllSurfacesLost();
        MarkAllSoundBuffersLost();
        ++m_figures.losses;
    }
    void SwitchAwayAndBack(std::uint64_t now) {
        Activate(false);
        if (m_rng.Chance(50)) Lose();
        At(now + static_cast<std::uint64_t>(m_rng.Range(20, 3000)), [] { Activate(true); });
        ++m_figures.switches;
    }

    // On the title menu: wander up and down, sometimes switch away, then start.
    void PlanMenu(std::uint64_t now) {
        std::uint64_t t = now + static_cast<std::uint64_t>(m_rng.Range(50, 600));
        for (int i = m_rng.Range(0, 3); i > 0; --i, t += static_cast<std::uint64_t>(m_rng.Range(150, 400)))
            At(t, [this, t] { Tap(t, m_rng.Chance(50) ? VK_UP : VK_DOWN); });
        if (m_rng.Chance(15)) {
            At(t, [this, t] { SwitchAwayAndBack(t); });
            t += 3100;
        }
        At(t + 200, [this] { ChooseStart(); });
    }
    void ChooseStart() {
        const std::uint64_t now = headless::VirtualMs();
        if (wTask != TASK_MENU) return;
        if (wMenuTask == MENU_SELECT && byMenu == 0) {
            Tap(now, VK_RETURN);
        } else if (wMenuTask == MENU_SELECT) {
            Tap(now, VK_UP);
        }
        At(now + 300, [this] { ChooseStart(); });
    }

    void StartPlay(std::uint64_t now) {
        m_bInPlay = true;
        m_bChoosing = false;
        m_bEscaped = false;
        m_actions.clear();
        const int kind = m_rng.Range(0, 99);
        // A tenth play the whole stage and beyond, invincible; the rest end early, by Esc or by the craft's loss.
        const bool bWhole = kind < 10;
        m_dwEscapeFrame = static_cast<DWORD>(bWhole ? m_rng.Range(4300, 4700)
                                             : kind < 30 ? m_rng.Range(1500, 3000)
                                                         : m_rng.Range(60, 1500));
        if (bWhole || m_rng.Chance(50)) Key(VK_F12, true);
        ScheduleInput(now, bWhole);
        ScheduleDisturbance(now);
    }
    void EndPlay() {
        m_bInPlay = false;
        m_actions.clear();
        for (int vk : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_CONTROL, VK_ADD, VK_SUBTRACT, VK_F11, VK_F12, VK_F1,
                       VK_ESCAPE, VK_RETURN})
            headless::SetKey(vk, false);
        ++m_figures.plays;
        if (m_bEscaped) ++m_figures.escapes;
        else ++m_figures.lostCraft;
        m_figures.frames += dwStageFrame;
        // What the test backend records of every play is the harness's, not the game's.
        std::vector<headless::EffectStart>().swap(headless::EffectStarts());
        std::vector<headless::MusicCommand>().swap(headless::MusicLog());
        m_figures.heap.push_back(HeapInUse());
        m_figures.resident.push_back(ResidentBytes());
    }

    // Steering and fire: a key changes every few tens of milliseconds.
    void ScheduleInput(std::uint64_t now, bool bWhole) {
        const std::uint64_t t = now + static_cast<std::uint64_t>(m_rng.Range(30, 400));
        At(t, [this, t, bWhole] {
            static const int kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_CONTROL, VK_CONTROL};
            const int vk = kKeys[m_rng.Range(0, 5)];
            Key(vk, (GetAsyncKeyState(vk) & 0x8000) == 0);
            if (m_rng.Chance(3)) Tap(t, m_rng.Chance(50) ? VK_ADD : VK_SUBTRACT);
            if (!bWhole && m_rng.Chance(1)) Tap(t, VK_F11);
            ScheduleInput(t, bWhole);
        });
    }
    // Now and then: a pause, a switch away and back, or a lost display.
    void ScheduleDisturbance(std::uint64_t now) {
        const std::uint64_t t = now + static_cast<std::uint64_t>(m_rng.Range(1500, 9000));
        At(t, [this, t] {
            const int what = m_rng.Range(0, 2);
            if (what == 0) {
                Tap(t, VK_F1);
                At(t + static_cast<std::uint64_t>(m_rng.Range(150, 3000)), [this] { Tap(headless::VirtualMs(), VK_F1); });
                ++m_figures.pauses;
            } else if (what == 1) {
                SwitchAwayAndBack(t);
            } else {
                Lose();
                // The display comes back with the next switch away and back.
                At(t + static_cast<std::uint64_t>(m_rng.Range(15, 500)), [this] { SwitchAwayAndBack(headless::VirtualMs()); });
            }
            ScheduleDisturbance(t + 3200);
        });
    }

    Rng m_rng;
    int m_iPlays;
    Figures m_figures;
    std::multimap<std::uint64_t, std::function<void()>> m_actions;
    bool m_bInPlay = false;
    bool m_bChoosing = false;
    bool m_bEscaped = false;
    DWORD m_dwEscapeFrame = 0;
};

class SoakTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        headless::Config config;
        config.boundMs = 1000ull * 60 * 60 * 1000;  // a thousand hours: the soak ends itself
        headless::Configure(config);
    }
};

TEST_F(SoakTest, HundredPlaysInOneProcessKeepTheGameWholeAndTheHeapFlat) {
    const int iPlays = static_cast<int>(EnvNumber("TYVOK_SOAK_PLAYS", 100));
    const std::uint64_t seed = EnvNumber("TYVOK_SOAK_SEED", 1);
    ASSERT_GE(iPlays, 10);
    bSoundOn = TRUE;
    StartUp();
    // The rest of the program's start-up: the effects device.
    StartSound();
    ASSERT_TRUE(bSoundOn);
    Player player(seed, iPlays);

    // The program's message loop, with the player acting before every turn.
    bool bQuit = false;
    // No play lasts ten virtual minutes: a run past that is stuck.
    const std::uint64_t boundMs = static_cast<std::uint64_t>(iPlays) * 10 * 60 * 1000;
    while (!player.bDone()) {
        ASSERT_LT(headless::VirtualMs(), boundMs)
            << "stuck in play " << player.figures().plays + 1 << ": task " << wTask << ", menu " << wMenuTask
            << ", active " << bActive << ", paused " << bPause << ", stage frame " << dwStageFrame;
        player.Step();
        int iExitCode = 0;
        // Waiting, only the player's next move comes.
        if (!bLoopTurn(iExitCode, [] { headless::AdvanceMs(1); })) {
            bQuit = true;
            break;
        }
    }
    const Figures& f = player.figures();
    for (const headless::Report& r : headless::Reports())
        ADD_FAILURE() << "reported: " << r.caption << ": " << r.text;
    ASSERT_FALSE(bQuit) << "the game quit during play " << f.plays + 1;
    ASSERT_EQ(f.plays, iPlays);

    const double mb = 1024.0 * 1024.0;
    std::printf("soak: seed %" PRIu64 ", %d plays (%d left by Esc, %d by the last craft's loss), %" PRIu64
                " stage frames, %.0f virtual s\n",
                seed, f.plays, f.escapes, f.lostCraft, f.frames, static_cast<double>(headless::VirtualMs()) / 1000);
    std::printf("soak: %d pauses, %d switches away and back, %d losses of the display\n", f.pauses, f.switches,
                f.losses);
    for (int i : {1, 10, iPlays / 2, iPlays})
        std::printf("soak: end of play %3d: heap %.3f MB, resident %.1f MB\n", i, f.heap[i - 1] / mb,
                    f.resident[i - 1] / mb);
    const long long growth = static_cast<long long>(f.heap[iPlays - 1]) - static_cast<long long>(f.heap[9]);
    std::printf("soak: heap from play 10 to play %d: %+lld bytes\n", iPlays, growth);
    EXPECT_LE(growth, 1 << 20);
}

}  // namespace
