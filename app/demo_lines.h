// Port: the comment lines of a demo that state where the play stood, so that
// a replay can be proved against them: a checkpoint every kCheckpointFrames
// stage frames,
//
//   # @660 score 1234, lives 2, objects 17, frame 0a1b2c3d
//
// (the frame: CRC-32 of the 640 x 480 palette indices on the screen, but for
// the status line over the play field, whose clock figure is the recording
// machine's), and the
// end line,
//
//   # end: score S, stage_frame F, lives_at_end L[, invincible][, speed changed]
//
// (a demo recorded before names `lives L`, the count at the end, and no marks).
// Both are comments: a replay's run never reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::uint64_t kCheckpointFrames = 66;

struct DemoStanding {
    std::uint64_t frame = 0;  // the stage frame
    std::uint64_t score = 0;
    long long lives = 0;
    long long objects = 0;
    std::uint32_t crc = 0;  // of the frame on the screen
};

// "score S, lives L, objects O, frame XXXXXXXX"
std::string StandingText(const DemoStanding& standing);
// "# @N " and the standing.
std::string CheckpointLine(const DemoStanding& standing);
// A checkpoint line (without its line break), or nothing.
std::optional<DemoStanding> ParseCheckpointLine(std::string_view line);

struct DemoEnd {
    std::uint64_t score = 0;
    std::uint64_t stageFrame = 0;
    std::optional<long long> livesAtEnd;  // the spare craft at the stage's last play frame
    std::optional<long long> lives;       // a demo of before: the count at the end
    bool bInvincible = false;
    bool bSpeedChanged = false;
};

std::string EndLine(const DemoEnd& end);
// An end line naming a score (not `# end: incomplete ...`), or nothing.
std::optional<DemoEnd> ParseEndLine(std::string_view line);
