// Effects and music really sound: SDL's disk audio driver writes the mixed
// output (16-bit stereo at 44100 Hz) to a file, which is then read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/soundfont.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "sound/vel_sound.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100;

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class DiskAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tyvok_disk_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        out = (dir / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".raw")).string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    }
    void TearDown() override { if (!std::getenv("KEEP")) fs::remove_all(dir); }

    // The left channel of everything the device wrote.
    std::vector<std::int16_t> Left() const {
        std::ifstream f(out, std::ios::binary);
        const std::vector<char> raw{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        std::vector<std::int16_t> left;
        for (std::size_t i = 0; i + 3 < raw.size(); i += 4)
            left.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(raw[i]) |
                                                     (static_cast<unsigned char>(raw[i + 1]) << 8)));
        return left;
    }

    // A 16-bit mono buffer at the device's rate holding these samples.
    static LPDIRECTSOUNDBUFFER Buffer(CVelSound& sound, const std::vector<std::int16_t>& samples) {
        plat::WAVEFORMATEX format{1, 1, kRate, kRate * 2, 2, 16, 0};
        LPDIRECTSOUNDBUFFER p =
            sound.pCreateSoundBuffer(&format, static_cast<DWORD>(samples.size() * 2), kEffectBufferFlags);
        EXPECT_NE(p, nullptr);
        if (p != nullptr)
            sound.bFillSoundBuffer(p, reinterpret_cast<const BYTE*>(samples.data()), static_cast<DWORD>(samples.size() * 2));
        return p;
    }

    fs::path dir;
    std::string out;
};

TEST_F(DiskAudioTest, DifferentEffectsMixAndARetriggerStartsFromTheBeginning) {
    {
        CVelSound sound;
        ASSERT_TRUE(sound.bInit(nullptr));
        // A ramp tells where in the sound each output sample comes from (kept
        // below 2^14, which the mono to stereo conversion passes exactly).
        std::vector<std::int16_t> ramp(kRate / 4);
        for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::int16_t>(4 + i);
        LPDIRECTSOUNDBUFFER pRamp = Buffer(sound, ramp);
        LPDIRECTSOUNDBUFFER pLow = Buffer(sound, std::vector<std::int16_t>(kRate / 4, -1000));
        LPDIRECTSOUNDBUFFER pHigh = Buffer(sound, std::vector<std::int16_t>(kRate / 4, -2000));
        ASSERT_TRUE(pRamp && pLow && pHigh);

        sound.SetCurrentPosition(pRamp, 0);
        sound.Play(pRamp, FALSE);
        Sleep(150);
        sound.SetCurrentPosition(pRamp, 0);
        sound.Play(pRamp, FALSE);
        Sleep(500);  // the ramp plays out (0.25 s)
        sound.Play(pLow, FALSE);
        sound.Play(pHigh, FALSE);
        Sleep(400);
        pRamp->Release();
        pLow->Release();
        pHigh->Release();
    }
    const std::vector<std::int16_t> left = Left();
    ASSERT_GT(left.size(), static_cast<std::size_t>(kRate));

    // The ramp starts twice from its beginning, and once it has started it
    // runs on sample after sample.
    int starts = 0;
    std::size_t longest = 0;
    for (std::size_t i = 0; i + 1 < left.size(); ++i) {
        if (left[i] == 4 && left[i + 1] == 5) ++starts;
        if (i > 0 && left[i] > 4 && left[i] == left[i - 1] + 1) {
            std::size_t run = 1;
            while (i + run < left.size() && left[i + run] == left[i + run - 1] + 1) ++run;
            longest = std::max(longest, run);
            i += run - 1;
        }
    }
    EXPECT_EQ(starts, 2);
    EXPECT_GE(longest, static_cast<std::size_t>(kRate / 4 - 10));  // the whole ramp after the retrigger

    // The two other effects sound together: their sum is in the output.
    std::size_t both = 0;
    for (std::int16_t s : left) both += s == -3000 ? 1 : 0;
    EXPECT_GT(both, static_cast<std::size_t>(kRate / 8));
}

TEST_F(DiskAudioTest, NoAudioDriverMeansNoDeviceAndNoWord) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    CVelSound sound;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(sound.bInit(nullptr));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

double Energy(const std::vector<std::int16_t>& s, double fromSeconds, double toSeconds) {
    const auto from = static_cast<std::size_t>(fromSeconds * kRate);
    const auto to = std::min(s.size(), static_cast<std::size_t>(toSeconds * kRate));
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += std::abs(static_cast<double>(s[i]));
    return to > from ? sum / static_cast<double>(to - from) : 0;
}

TEST_F(DiskAudioTest, TheMusicPlaysStopsWhereItIsAndGoesOn) {
    if (plat::common::FindSoundFont("", std::getenv("SDL_SOUNDFONTS"), plat::common::SystemSoundFonts()).empty())
        GTEST_SKIP() << "no General MIDI soundfont on this system";
    const std::string file = std::string(TYVOK_DATA_DIR) + "/TYVOK01.MID";
    auto send = [](const std::string& c) { return plat::mciSendString(c.c_str(), nullptr, 0, nullptr) == 0; };
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(send("open " + file + " type sequencer alias MEDIA"));
    ASSERT_TRUE(send("play MEDIA from 0 notify"));
    Sleep(1500);
    ASSERT_TRUE(send("stop MEDIA"));
    const double stopAt = std::chrono::duration<double>(Clock::now() - start).count();
    Sleep(1000);
    ASSERT_TRUE(send("play MEDIA notify"));
    const double resumeAt = std::chrono::duration<double>(Clock::now() - start).count();
    Sleep(1500);
    ASSERT_TRUE(send("close all"));
    EXPECT_FALSE(send("stop MEDIA"));

    const std::vector<std::int16_t> left = Left();
    EXPECT_GT(Energy(left, 0.4, stopAt - 0.3), 100.0);
    EXPECT_LT(Energy(left, stopAt + 0.3, resumeAt - 0.3), 1.0);
    EXPECT_GT(Energy(left, resumeAt + 0.3, resumeAt + 1.2), 100.0);
}

}  // namespace
