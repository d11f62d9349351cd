// The run's figures for `tyvok --stats FILE`: how many play frames were drawn
// and skipped, the intervals between drawn frames, the process's time and
// memory, and where the game stood when it ended, as one JSON object.
// Nothing the game decides reads these figures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The intervals between drawn play frames, in bins of 10 microseconds up to
// a second (a longer one counts in the last bin, and in the maximum).
class FrameIntervals {
public:
    FrameIntervals();
    void Add(double ms);
    std::uint64_t Count() const { return m_count; }
    double MeanMs() const { return m_count != 0 ? m_sumMs / static_cast<double>(m_count) : 0.0; }
    double MaxMs() const { return m_maxMs; }
    // The interval below which the fraction q of them lie (q from 0 to 1).
    double PercentileMs(double q) const;

private:
    std::vector<std::uint32_t> m_bins;
    std::uint64_t m_count = 0;
    double m_sumMs = 0.0;
    double m_maxMs = 0.0;
};

struct RunFigures {
    unsigned long framesDrawn = 0;
    unsigned long framesLate = 0;
    FrameIntervals intervals;
    double cpuS = 0.0;
    double wallS = 0.0;
    double peakRssMb = 0.0;
    unsigned long score = 0;
    unsigned long stageFrame = 0;
    std::optional<int> lives;  // unknown when the game ended before its teardown
    std::optional<int> livesAtEnd;  // at the last play frame; unknown before any
    // What reached the screen: frames shown, frames overtaken before they
    // were shown, refreshes that showed a frame again, and the intervals
    // between play frames' presents (as frame_interval_ms starts afresh).
    unsigned long framesPresented = 0;
    unsigned long framesNeverShown = 0;
    unsigned long repeats = 0;
    FrameIntervals presentIntervals;
};

std::string RunFiguresJson(const RunFigures& figures);

// The program's figures, once started: EnableRunStats at start-up, then the
// game's hooks, and WriteRunStats at the end.
void EnableRunStats();
bool bRunStatsEnabled();
// A play frame was shown (stage frame N): the interval from the frame shown
// before counts when that was frame N - 1 and the loop has not slept since.
void NoteFrameShown(unsigned long stageFrame);
// The loop sleeps (paused, switched away): the next frame starts afresh.
void NoteLoopAsleep();
// The window is being torn down: the game's standing is taken now.
void NoteGameEnds(int lives);
// Writes the figures to the file; false with the reason when it cannot.
bool bWriteRunStats(const std::string& file, std::string& error);
