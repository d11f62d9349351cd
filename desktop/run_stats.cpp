/*
 * Gathers a run's figures in one global recorder and writes them out as JSON. The game loop
 * reports play frames and sleeps, and a present observer reports what became of each frame; both
 * feed histograms that yield means and percentiles without storing every interval. EnableRunStats
 * has to come first, since it clears the recorder and starts the clock, and bWriteRunStats last,
 * since it fills in the totals.
 */
#include "desktop/run_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>

#include "base/globals.h"
#include "app/lives_at_end.h"
#include "desktop/settings_file.h"
#include "platform/present.h"

namespace {

constexpr double kBinMs = 0.01;
// Each FrameIntervals holds this many 32-bit counters, about 400 KB, however long the run lasts.
constexpr std::size_t kBins = 100000;  // up to 1000 ms

using Clock = std::chrono::steady_clock;

// What has to be remembered between two reports. Drawn frames and presents each have a chain of
// their own; an interval is added only while its chain holds, so that a pause does not show up as
// one very long frame.
struct Recorder {
    bool bOn = false;
    Clock::time_point start;
    Clock::time_point lastShown;
    bool bChain = false;  // the last frame shown can begin an interval
    unsigned long lastFrame = 0;
    Clock::time_point lastPresent;
    bool bPresentChain = false;  // the last present was a play frame's
    bool bAsleep = false;        // since the loop slept, no play frame was drawn
    RunFigures figures;
};

Recorder g_stats;
// A presenting thread tells what reached the screen from its own thread.
std::mutex g_statsMutex;

// Three decimals keep the half step of a bin's middle, such as 16.675.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

}  // namespace

FrameIntervals::FrameIntervals() : m_bins(kBins, 0) {}

// 16.675 ms falls in bin 1667, and 2500 ms is held to the last bin, 99999. A negative value is
// raised to 0 first, because converting it to an unsigned index would be undefined. The sum and
// the maximum take the value itself, so the bins do not blur them.
void FrameIntervals::Add(double ms) {
    if (ms < 0) ms = 0;
    const std::size_t bin = std::min(static_cast<std::size_t>(ms / kBinMs), kBins - 1);
    ++m_bins[bin];
    ++m_count;
    m_sumMs += ms;
    m_maxMs = std::max(m_maxMs, ms);
}

// Walks the bins until the running count reaches the rank: of 200 intervals, q = 0.99 gives rank
// 198, and the bin holding the 198th answers.
double FrameIntervals::PercentileMs(double q) const {
    if (m_count == 0) return 0.0;
    const double rank = std::clamp(q, 0.0, 1.0) * static_cast<double>(m_count);
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < kBins; ++i) {
        seen += m_bins[i];
        // With q = 0 the rank is 0, which an empty first bin would already meet; seen != 0 waits
        // for a bin that holds something. The answer is the bin's middle, capped by the maximum: a
        // lone 16.672 ms has the middle 16.675 but is reported as 16.672.
        if (seen != 0 && static_cast<double>(seen) >= rank)
            return std::min((static_cast<double>(i) + 0.5) * kBinMs, m_maxMs);
    }
    return m_maxMs;
}

namespace {

std::string IntervalsJson(const FrameIntervals& intervals) {
    return "{\"count\": " + std::to_string(intervals.Count()) + ", \"mean\": " + Number(intervals.MeanMs()) +
           ", \"p50\": " + Number(intervals.PercentileMs(0.50)) + ", \"p99\": " +
           Number(intervals.PercentileMs(0.99)) + ", \"max\": " + Number(intervals.MaxMs()) + "}";
}

}  // namespace

std::string RunFiguresJson(const RunFigures& f) {
    std::string out = "{";
    out += "\"frames_drawn\": " + std::to_string(f.framesDrawn);
    out += ", \"frames_late\": " + std::to_string(f.framesLate);
    out += ", \"frame_interval_ms\": " + IntervalsJson(f.intervals);
    out += ", \"frames_presented\": " + std::to_string(f.framesPresented);
    out += ", \"frames_never_shown\": " + std::to_string(f.framesNeverShown);
    out += ", \"repeats\": " + std::to_string(f.repeats);
    out += ", \"present_interval_ms\": " + IntervalsJson(f.presentIntervals);
    out += ", \"cpu_s\": " + Number(f.cpuS);
    out += ", \"wall_s\": " + Number(f.wallS);
    out += ", \"peak_rss_mb\": " + Number(f.peakRssMb);
    out += ", \"score\": " + std::to_string(f.score);
    out += ", \"stage_frame\": " + std::to_string(f.stageFrame);
    // null keeps an unknown count apart from 0 lives.
    out += ", \"lives\": " + (f.lives ? std::to_string(*f.lives) : std::string("null"));
    out += ", \"lives_at_end\": " + (f.livesAtEnd ? std::to_string(*f.livesAtEnd) : std::string("null"));
    return out + "}";
}

namespace {

void NotePresent(plat::PresentEvent event, bool bPaced) {
    const std::lock_guard<std::mutex> lock(g_statsMutex);
    RunFigures& f = g_stats.figures;
    // A frame that never reached the screen has no present time, so it leaves the chain and
    // lastPresent alone.
    if (event == plat::PresentEvent::NeverShown) {
        ++f.framesNeverShown;
        return;
    }
    ++(event == plat::PresentEvent::Shown ? f.framesPresented : f.repeats);
    const Clock::time_point now = Clock::now();
    // Both this present and the one before it must be paced for the time between them to count.
    if (bPaced && g_stats.bPresentChain)
        f.presentIntervals.Add(std::chrono::duration<double, std::milli>(now - g_stats.lastPresent).count());
    // The frame the screen catches up with as the loop goes to sleep begins no interval.
    g_stats.bPresentChain = bPaced && !g_stats.bAsleep;
    g_stats.lastPresent = now;
}

}  // namespace

void EnableRunStats() {
    g_stats = Recorder{};
    g_stats.bOn = true;
    g_stats.start = Clock::now();
    // Registered last: from here on NotePresent can be called, and it must find the recorder
    // already reset.
    plat::SetPresentObserver(NotePresent);
}

bool bRunStatsEnabled() { return g_stats.bOn; }

void NoteFrameShown(unsigned long stageFrame) {
    if (!g_stats.bOn) return;
    const std::lock_guard<std::mutex> lock(g_statsMutex);
    const Clock::time_point now = Clock::now();
    // Frame 101 after 100 counts; 103 after 101 does not, since the gap would span a skipped
    // frame. A stage that starts its numbering again breaks the chain in the same way.
    if (g_stats.bChain && stageFrame == g_stats.lastFrame + 1)
        g_stats.figures.intervals.Add(std::chrono::duration<double, std::milli>(now - g_stats.lastShown).count());
    g_stats.bChain = true;
    g_stats.bAsleep = false;
    g_stats.lastFrame = stageFrame;
    g_stats.lastShown = now;
}

void NoteLoopAsleep() {
    const std::lock_guard<std::mutex> lock(g_statsMutex);
    g_stats.bChain = false;
    g_stats.bPresentChain = false;
    g_stats.bAsleep = true;
}

void NoteGameEnds(int lives) {
    if (!g_stats.bOn) return;
    // A filled lives also tells bWriteRunStats that the standing has been taken, so it does not
    // read the score and the stage frame again.
    g_stats.figures.lives = lives;
    g_stats.figures.score = dwScore;
    g_stats.figures.stageFrame = dwStageFrame;
}

bool bWriteRunStats(const std::string& file, std::string& error) {
    const std::lock_guard<std::mutex> lock(g_statsMutex);
    RunFigures& f = g_stats.figures;
    f.framesDrawn = dwFramesDrawn;
    f.framesLate = dwFramesLate;
    f.livesAtEnd = LivesAtEnd();
    if (!f.lives) {
        f.score = dwScore;
        f.stageFrame = dwStageFrame;
    }
    rusage usage{};
    // If the call fails, the processor time and the memory stay 0 and the other figures are still
    // written.
    if (getrusage(RUSAGE_SELF, &usage) == 0) {
        auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        f.cpuS = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        f.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    }
    f.wallS = std::chrono::duration<double>(Clock::now() - g_stats.start).count();
    // Whole or not at all: a file of the last run's figures is never left cut short.
    std::string why;
    if (!bWriteFileAtomic(file, RunFiguresJson(f) + "\n", why, false)) {
        error = "cannot write the figures to " + file + ": " + why;
        return false;
    }
    return true;
}
