// The demo reader of tyvok-headless --verify and the score list (desktop/demo_reader.h):
// any bytes read as a demo. Oracles: a refusal is one line; a demo read holds
// to the reader's bounds (its events, its checkpoints and the replay it asks
// for); every checkpoint and the end line, written back and read again, are
// what was read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/demo_lines.h"
#include "desktop/demo_reader.h"

namespace {

void Check(bool bOk, const char* pWhat) {
    if (bOk) return;
    std::fprintf(stderr, "demo: %s\n", pWhat);
    std::abort();
}

bool bSame(const DemoStanding& a, const DemoStanding& b) {
    return a.frame == b.frame && a.score == b.score && a.lives == b.lives && a.objects == b.objects && a.crc == b.crc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(pData), size);
    const DemoRead read = ReadDemoText(text);
    if (!read.refusal.empty()) {
        Check(read.refusal.find('\n') == std::string::npos && read.refusal.size() < 400, "a refusal of more than one line");
        Check(read.events.empty() && read.checkpoints.empty(), "a refused demo with events");
        return 0;
    }
    Check(read.version && read.stage && !read.data.empty() && read.end, "a demo read without its header or end");
    Check(read.events.size() + read.checkpoints.size() <= kMaxDemoLines, "more lines than the bound");
    Check(read.replayTurns <= kMaxDemoReplayTurns + kDemoEndDelayTurns, "a replay past the bound");
    for (const DemoStanding& c : read.checkpoints) {
        Check(c.frame <= kMaxDemoStageFrame, "a checkpoint past the last stage frame");
        const auto again = ParseCheckpointLine(CheckpointLine(c));
        Check(again && bSame(*again, c), "a checkpoint written back reads as another");
    }
    const auto end = ParseEndLine(EndLine(*read.end));
    Check(end && end->score == read.end->score && end->stageFrame == read.end->stageFrame &&
              end->livesAtEnd == read.end->livesAtEnd && end->bInvincible == read.end->bInvincible &&
              end->bSpeedChanged == read.end->bSpeedChanged,
          "the end line written back reads as another");
    return 0;
}
