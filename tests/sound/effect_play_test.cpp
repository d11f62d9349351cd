// Starting the device and playing effects on the headless backend.
#include "platform/sound.h"
#include "sound/vel_sound.h"
#include "tests/sound/sound_fixture.h"

namespace {

using namespace soundtest;
using plat::headless::EffectCounts;
using plat::headless::EffectStarts;

// 0.1 s of 16-bit mono at 22050 Hz.
Bytes Wave(std::uint32_t samples = 2205) {
    // Every sample is 0x4040, a constant at about half of full scale; the default 2205 samples
    // take 4410 bytes.
    Bytes data(samples * 2, 0x40);
    // The RIFF size counts what follows it: 4 for WAVE, 24 for the fmt chunk, 8 for the data
    // header, then the samples, 4446 by default.
    return Join({"RIFF", U32(4 + 24 + 8 + samples * 2), "WAVE", "fmt ", U32(16), U16(1), U16(1), U32(22050),
                 U32(44100), U16(2), U16(16), "data", U32(samples * 2), Raw(data)});
}

class EffectPlayTest : public SoundTest {
protected:
    // A failed load is recorded but doesn't stop the test, and the null pointer goes back to the
    // caller.
    LPDIRECTSOUNDBUFFER Load(CVelSound& s, const char* name) {
        const std::string path = WriteScratch(name, Wave());
        LPDIRECTSOUNDBUFFER p = s.pLoadWave(path.c_str());
        EXPECT_NE(p, nullptr);
        return p;
    }
    // Rewinds before playing, so that a trigger during a run starts the effect over instead of
    // leaving it where it was.
    static void Trigger(CVelSound& s, LPDIRECTSOUNDBUFFER p) {
        s.SetCurrentPosition(p, 0);
        s.Play(p, FALSE);
    }
};

TEST_F(EffectPlayTest, WithoutASoundDeviceInitFailsQuietly) {
    plat::headless::Config config;
    config.bNoSound = true;
    // SetUp has already started a platform with sound; this second start replaces it with one that
    // has no device.
    Start(config);
    CVelSound sound;
    EXPECT_FALSE(sound.bInit(nullptr));
    EXPECT_TRUE(plat::headless::Reports().empty());
    EXPECT_FALSE(TakeQuit());
}

TEST_F(EffectPlayTest, ANullBufferDoesNothing) {
    CVelSound sound;
    ASSERT_TRUE(sound.bInit(nullptr));
    sound.SetCurrentPosition(nullptr, 0);
    sound.Play(nullptr, FALSE);
    sound.Play(nullptr, TRUE);
    EXPECT_TRUE(plat::headless::Reports().empty());
    EXPECT_TRUE(EffectStarts().empty());
    EXPECT_FALSE(TakeQuit());
}

TEST_F(EffectPlayTest, ARetriggerRestartsTheEffectAndOnlyOneInstanceSounds) {
    CVelSound sound;
    ASSERT_TRUE(sound.bInit(nullptr));
    LPDIRECTSOUNDBUFFER p = Load(sound, "SHOT.WAV");
    Trigger(sound, p);
    plat::headless::AdvanceMs(40);  // still sounding (0.1 s long)
    EXPECT_EQ(plat::headless::PlayingEffects(), 1);
    Trigger(sound, p);
    EXPECT_EQ(plat::headless::PlayingEffects(), 1);
    ASSERT_EQ(EffectStarts().size(), 2u);
    EXPECT_EQ(EffectStarts()[1].fromByte, 0u);
    EXPECT_GE(EffectStarts()[1].virtualMs, EffectStarts()[0].virtualMs + 40);
    // It runs its whole length again from the retrigger.
    plat::headless::AdvanceMs(80);
    // 120 ms after the first trigger, past the end of a 100 ms run, so what still sounds comes
    // from the second one. 40 ms more puts that at 120 ms too, and it has ended.
    EXPECT_EQ(plat::headless::PlayingEffects(), 1);
    plat::headless::AdvanceMs(40);
    EXPECT_EQ(plat::headless::PlayingEffects(), 0);
    EXPECT_EQ(EffectCounts()[p->Label()], 2);
    EXPECT_TRUE(plat::headless::Reports().empty());
    p->Release();
}

TEST_F(EffectPlayTest, DifferentEffectsSoundTogether) {
    CVelSound sound;
    ASSERT_TRUE(sound.bInit(nullptr));
    LPDIRECTSOUNDBUFFER a = Load(sound, "A.WAV");
    LPDIRECTSOUNDBUFFER b = Load(sound, "B.WAV");
    Trigger(sound, a);
    Trigger(sound, b);
    EXPECT_EQ(plat::headless::PlayingEffects(), 2);
    EXPECT_EQ(EffectCounts()[a->Label()], 1);
    EXPECT_EQ(EffectCounts()[b->Label()], 1);
    a->Release();
    b->Release();
    // Both were still sounding when released, so releasing a buffer also ends its playing.
    EXPECT_EQ(plat::headless::PlayingEffects(), 0);
}

TEST_F(EffectPlayTest, ALostBufferIsRestoredOnceWhenPlayedAndWhenFilled) {
    CVelSound sound;
    ASSERT_TRUE(sound.bInit(nullptr));
    LPDIRECTSOUNDBUFFER p = Load(sound, "LOST.WAV");
    plat::MarkAllSoundBuffersLost();
    Trigger(sound, p);
    EXPECT_EQ(plat::headless::PlayingEffects(), 1);
    // Lost a second time, because the trigger has restored it and the fill must meet a lost buffer
    // of its own.
    plat::MarkAllSoundBuffersLost();
    // 0x11 differs from the 0x40 bytes that Load put in, so finding it in the last byte shows that
    // the fill reached the end.
    const Bytes samples(p->dwBytes(), 0x11);
    EXPECT_TRUE(sound.bFillSoundBuffer(p, samples.data(), p->dwBytes()));
    EXPECT_EQ(p->pSamples()[p->dwBytes() - 1], 0x11);
    EXPECT_TRUE(plat::headless::Reports().empty());
    EXPECT_FALSE(TakeQuit());
    p->Release();
}

TEST_F(EffectPlayTest, FailuresOfTheBufferOperationsAreFatal) {
    CVelSound sound;
    ASSERT_TRUE(sound.bInit(nullptr));
    LPDIRECTSOUNDBUFFER p = Load(sound, "FAIL.WAV");
    // One byte longer than the buffer, so the source really holds as many bytes as the fill asks
    // for.
    const Bytes samples(p->dwBytes() + 1, 0);
    EXPECT_FALSE(sound.bFillSoundBuffer(p, samples.data(), p->dwBytes() + 1));  // more than the buffer holds
    // Taking the quit here clears the queue, so the next TakeQuit can answer just for the failed
    // seek.
    EXPECT_TRUE(TakeQuit());
    // Positions run from 0 to dwBytes() - 1; the size itself is the first one out of range.
    sound.SetCurrentPosition(p, p->dwBytes());
    EXPECT_TRUE(TakeQuit());
    EXPECT_EQ(ReportTexts(), (std::vector<std::string>{"Can't Lock Sound Buffer for Wave File !!",
                                                       "pDSB->SetCurrentPosition(dwNewPosition)"}));
    p->Release();
}

}  // namespace
