// Effects and music really sound: SDL's disk audio driver writes the mixed
// output (16-bit stereo at 44100 Hz) to a file, which is then read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <SDL_mixer.h>

#include "platform/music.h"
#include "platform/sdl/helpers/soundfont.h"
#include "platform/sdl/sound_device.h"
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

// The soundfont the game would find here, or "".
std::string SystemSoundFont() {
    return plat::sdl::ChooseSoundFont("", "", std::getenv("SDL_SOUNDFONTS"),
                                         plat::sdl::SoundFontPlaces(std::getenv("XDG_DATA_HOME"),
                                                                       std::getenv("HOME"),
                                                                       std::getenv("XDG_DATA_DIRS")))
        .path;
}

// What the mixer makes of one sample of an effect at the default volume.
std::int16_t Mixed(int sample) {
    return static_cast<std::int16_t>(sample * plat::sdl::EffectsMixVolume(100) / MIX_MAX_VOLUME);
}

TEST_F(DiskAudioTest, DifferentEffectsMixAndARetriggerStartsFromTheBeginning) {
    // A ramp tells where in the sound each output sample comes from: kept
    // below 2^14, which the mono to stereo conversion passes exactly, and in
    // steps that stay steps after the mixer's headroom.
    constexpr int kStep = 6;
    ASSERT_GE(Mixed(kStep * 1000), 1000);
    const std::size_t rampLength = (16384 - 16) / kStep;  // 62 ms
    {
        CVelSound sound;
        ASSERT_TRUE(sound.bInit(nullptr));
        std::vector<std::int16_t> ramp(rampLength);
        for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::int16_t>(16 + kStep * i);
        LPDIRECTSOUNDBUFFER pRamp = Buffer(sound, ramp);
        LPDIRECTSOUNDBUFFER pLow = Buffer(sound, std::vector<std::int16_t>(kRate / 4, -1000));
        LPDIRECTSOUNDBUFFER pHigh = Buffer(sound, std::vector<std::int16_t>(kRate / 4, -2000));
        ASSERT_TRUE(pRamp && pLow && pHigh);

        sound.SetCurrentPosition(pRamp, 0);
        sound.Play(pRamp, FALSE);
        Sleep(40);  // two of the device's periods: the first start has been heard
        sound.SetCurrentPosition(pRamp, 0);
        sound.Play(pRamp, FALSE);
        Sleep(300);  // the ramp plays out
        sound.Play(pLow, FALSE);
        sound.Play(pHigh, FALSE);
        Sleep(400);
        pRamp->Release();
        pLow->Release();
        pHigh->Release();
    }
    const std::vector<std::int16_t> left = Left();
    ASSERT_GT(left.size(), static_cast<std::size_t>(kRate / 2));

    // The ramp starts twice from its beginning, and once it has started it
    // runs on, rising sample after sample.
    const std::int16_t first = Mixed(16), second = Mixed(16 + kStep);
    int starts = 0;
    std::size_t longest = 0;
    for (std::size_t i = 0; i + 1 < left.size(); ++i) {
        if (left[i] == first && left[i + 1] == second) {
            ++starts;
            std::size_t run = 1;
            while (i + run < left.size() && left[i + run] > left[i + run - 1] &&
                   left[i + run] - left[i + run - 1] <= Mixed(2 * kStep))
                ++run;
            longest = std::max(longest, run);
        }
    }
    EXPECT_EQ(starts, 2);
    EXPECT_GE(longest, rampLength - 10);  // the whole ramp after the retrigger

    // The two other effects sound together: their sum is in the output.
    std::size_t both = 0;
    for (std::int16_t s : left) both += s == Mixed(-1000) + Mixed(-2000) ? 1 : 0;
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

// The game's loudest moment: all three effects start at once and restart
// while they sound, as in a fight, with fire held (the shot every 10 frames
// of 15 ms), over the music. Played through the game's own effects and music
// at the default volumes; the output is written by SDL's disk driver, whose
// file starts a little after the device opens, so the first second is left
// out of every measure.
class LoudnessTest : public DiskAudioTest {
protected:
    std::vector<std::int16_t> Play(const char* pPart, bool bEffects, bool bMusic, int iMs) {
        out = (dir / (std::string(pPart) + ".raw")).string();
        setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        auto send = [](const std::string& c) { return plat::mciSendString(c.c_str(), nullptr, 0, nullptr) == 0; };
        CVelSound sound;
        EXPECT_TRUE(sound.bInit(nullptr));
        const fs::path before = fs::current_path();
        fs::current_path(TYVOK_DATA_DIR);
        LPDIRECTSOUNDBUFFER pShot = sound.pLoadWave("SBULLET1.WAV");
        LPDIRECTSOUNDBUFFER pSmall = sound.pLoadWave("ExpSmall.WAV");
        LPDIRECTSOUNDBUFFER pBig = sound.pLoadWave("ExpBig.WAV");
        fs::current_path(before);
        EXPECT_TRUE(pShot && pSmall && pBig);
        auto play = [&sound](LPDIRECTSOUNDBUFFER p) {
            sound.SetCurrentPosition(p, 0);
            sound.Play(p, FALSE);
        };
        if (bMusic) {
            EXPECT_TRUE(send(std::string("open ") + TYVOK_DATA_DIR + "/TYVOK01.MID type sequencer alias MEDIA"));
            EXPECT_TRUE(send("play MEDIA from 0 notify"));
        }
        Sleep(1000);
        for (int frame = 0; frame * 15 < iMs; ++frame) {
            if (bEffects && frame % 10 == 0) play(pShot);
            if (bEffects && frame % 25 == 0) play(pSmall);
            if (bEffects && frame % 40 == 0) play(pBig);
            Sleep(15);
        }
        if (bMusic) send("close all");
        for (LPDIRECTSOUNDBUFFER p : {pShot, pSmall, pBig})
            if (p != nullptr) p->Release();
        return Left();
    }
};

struct Level {
    double rmsDbfs = -200;
    double peakDbfs = -200;
    std::size_t fullScale = 0;  // samples at either end of the 16-bit range
    std::size_t count = 0;
};

Level Measure(const std::vector<std::int16_t>& s) {
    Level level;
    const std::size_t from = std::min(s.size(), static_cast<std::size_t>(kRate));
    double sum = 0;
    int peak = 0;
    for (std::size_t i = from; i < s.size(); ++i) {
        sum += static_cast<double>(s[i]) * s[i];
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        if (s[i] >= 32767 || s[i] <= -32768) ++level.fullScale;
    }
    level.count = s.size() - from;
    if (level.count > 0 && sum > 0) level.rmsDbfs = 10 * std::log10(sum / static_cast<double>(level.count) / (32768.0 * 32768.0));
    if (peak > 0) level.peakDbfs = 20 * std::log10(peak / 32768.0);
    return level;
}

void Print(const char* pWhat, const Level& l) {
    std::printf("%s: RMS %.1f dBFS, peak %.1f dBFS, %zu of %zu samples at full scale\n", pWhat, l.rmsDbfs, l.peakDbfs,
                l.fullScale, l.count);
}

TEST_F(LoudnessTest, TheLoudestMomentDoesNotClip) {
    const std::string font = SystemSoundFont();
    const Level effects = Measure(Play("effects", true, false, 3000));
    Print("effects, fire held in a fight", effects);
    EXPECT_EQ(effects.fullScale, 0u);
    if (font.empty()) GTEST_SKIP() << "no General MIDI soundfont on this system: the effects alone";
    std::printf("soundfont %s\n", font.c_str());
    const Level music = Measure(Play("music", false, true, 8000));
    Print("music alone", music);
    EXPECT_EQ(music.fullScale, 0u);
    const Level both = Measure(Play("both", true, true, 4000));
    Print("effects and music", both);
    EXPECT_EQ(both.fullScale, 0u);
}

TEST_F(DiskAudioTest, TheMusicPlaysStopsWhereItIsAndGoesOn) {
    if (SystemSoundFont().empty())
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
