// The three sound effects, synthesised: "SBULLET1.WAV" a short bright shot,
// "ExpSmall.WAV" a small explosion, "ExpBig.WAV" a big one with a long low
// tail. 16-bit mono PCM at 22050 Hz. Noise comes from a fixed-seed generator,
// so the files are the same on every build. The peaks are set so that the
// three sound equally loud over their loudest 50 ms (weighted for the ear,
// within 3 dB), with room left for the music and for overlapping effects.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/mkdata/generator.h"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Noise {
    std::uint32_t state;
    double Next() {  // -1 .. 1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// Two one-pole low-passes in a row, with a cutoff that may move: always stable.
struct LowPass {
    double a1 = 0, a2 = 0;
    double Step(double in, double cutoff) {
        const double k = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
        a1 += k * (in - a1);
        a2 += k * (a1 - a2);
        return a2;
    }
};

struct OnePoleHighPass {
    double prevIn = 0, out = 0;
    double Step(double in, double cutoff) {
        const double a = 1.0 / (1.0 + 2.0 * kPi * cutoff / kRate);
        out = a * (out + in - prevIn);
        prevIn = in;
        return out;
    }
};

double Glide(double from, double to, double t, double span) {  // exponential, from -> to over span seconds
    const double k = std::clamp(t / span, 0.0, 1.0);
    return from * std::pow(to / from, k);
}

double Attack(double t, double seconds) { return t >= seconds ? 1.0 : t / seconds; }

// A fade to silence over the last `seconds` of the sound.
double Tail(double t, double length, double seconds) {
    const double left = length - t;
    return left >= seconds ? 1.0 : std::max(0.0, left / seconds);
}

std::vector<double> Shot() {
    const double length = 0.24;
    const int n = static_cast<int>(length * kRate);
    std::vector<double> out(n);
    Noise noise{0x5EED1234u};
    OnePoleHighPass hp;
    LowPass lp;
    double phase1 = 0, phase2 = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double freq = Glide(2400.0, 360.0, t, 0.2);
        phase1 += freq / kRate;
        phase2 += freq * 0.503 / kRate;
        phase1 -= std::floor(phase1);
        phase2 -= std::floor(phase2);
        const double pulse = phase1 < 0.28 ? 1.0 : -0.4;  // narrow pulse: a hard, buzzy edge
        const double sub = phase2 < 0.5 ? 0.6 : -0.6;
        const double tone = (pulse + sub) * std::exp(-t / 0.07);
        const double click = hp.Step(noise.Next(), 2500.0) * std::exp(-t / 0.008) * 1.4;
        const double s = lp.Step(tone + click, Glide(9000.0, 2500.0, t, 0.2));
        out[i] = s * Attack(t, 0.0015) * Tail(t, length, 0.03);
    }
    return out;
}

// A noise blast through a closing low-pass, a falling thump under it, and
// crackle: the common shape of both explosions.
struct Blast {
    double length, decay, cutoffFrom, cutoffTo, thumpFrom, thumpTo, thumpDecay, thumpLevel, crackle, drive;
    std::uint32_t seed;
};

std::vector<double> Explosion(const Blast& b, const std::vector<std::pair<double, double>>& debris) {
    const int n = static_cast<int>(b.length * kRate);
    std::vector<double> out(n);
    Noise noise{b.seed};
    LowPass body, rumble, crack;
    double brown = 0, thumpPhase = 0, crackleLevel = 1.0;
    int crackleHold = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double white = noise.Next();
        brown = std::clamp(brown * 0.995 + white * 0.08, -1.0, 1.0);
        // Crackle: the level jumps at random moments, as burning debris does.
        if (--crackleHold <= 0) {
            crackleLevel = 0.55 + 0.45 * std::fabs(noise.Next());
            crackleHold = 60 + static_cast<int>(std::fabs(noise.Next()) * 500);
        }
        double env = std::exp(-t / b.decay) * Attack(t, 0.004);
        for (const auto& [at, level] : debris)
            if (t >= at) env += level * std::exp(-(t - at) / (b.decay * 0.5)) * Attack(t - at, 0.01);
        const double cutoff = Glide(b.cutoffFrom, b.cutoffTo, t, b.length * 0.8);
        const double noisy = body.Step(white, cutoff) * (1.0 - b.crackle + b.crackle * crackleLevel);
        const double low = rumble.Step(brown, 220.0) * 2.2;
        const double hit = crack.Step(white, 7000.0) * std::exp(-t / 0.012);
        thumpPhase += Glide(b.thumpFrom, b.thumpTo, t, b.thumpDecay * 3) / kRate;
        const double thump = std::sin(2 * kPi * thumpPhase) * std::exp(-t / b.thumpDecay) * b.thumpLevel;
        const double s = (noisy * 1.3 + low) * env + hit + thump;
        out[i] = std::tanh(s * b.drive) * Tail(t, b.length, b.length * 0.15);
    }
    return out;
}

std::vector<unsigned char> Wav(std::vector<double> samples, double peak) {
    double max = 1e-9;
    for (double s : samples) max = std::max(max, std::fabs(s));
    std::vector<unsigned char> out;
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&out](std::uint16_t v) {
        out.push_back(static_cast<unsigned char>(v));
        out.push_back(static_cast<unsigned char>(v >> 8));
    };
    // Byte by byte: GCC 12 at -O3 misreads an insert into the empty vector as an overflow.
    auto tag = [&out](const char* p) {
        for (; *p != '\0'; ++p) out.push_back(static_cast<unsigned char>(*p));
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.reserve(44 + dataBytes);
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVEfmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (double s : samples) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s / max * peak * 32767))));
    return out;
}

mkdata::Generator shot("SBULLET1.WAV", [](const mkdata::Context& ctx) {
    return mkdata::bWriteFile(ctx, "SBULLET1.WAV", Wav(Shot(), 0.72));
});

mkdata::Generator small("ExpSmall.WAV", [](const mkdata::Context& ctx) {
    const Blast b{0.62, 0.11, 6000.0, 500.0, 170.0, 55.0, 0.06, 0.9, 0.5, 1.6, 0xE5A11u};
    return mkdata::bWriteFile(ctx, "ExpSmall.WAV", Wav(Explosion(b, {{0.07, 0.35}}), 0.6));
});

mkdata::Generator big("ExpBig.WAV", [](const mkdata::Context& ctx) {
    const Blast b{2.1, 0.42, 4200.0, 160.0, 105.0, 28.0, 0.32, 1.4, 0.65, 2.0, 0xB16B00Bu};
    return mkdata::bWriteFile(ctx, "ExpBig.WAV",
                              Wav(Explosion(b, {{0.16, 0.55}, {0.38, 0.4}, {0.7, 0.25}}), 0.62));
});

}  // namespace
