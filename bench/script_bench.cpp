// The key script's replay as the harness runs it: the script parsed, then
// its queue asked at every turn of the loop until every line has come out.
// Two shapes: one `+1` line a turn, and all lines due at one stage frame (a
// key-down of the same key ends each step). Each at 1 k, 10 k and 100 k lines.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/replay/script_queue.h"
#include "platform/replay/key_script.h"

namespace {

std::string Lines(const char* pLine, long n) {
    std::string text;
    for (long i = 0; i < n; ++i) text += pLine;
    return text;
}

void Replay(benchmark::State& state, const char* pLine, long long playFrame) {
    const std::string text = Lines(pLine, state.range(0));
    for (auto _ : state) {
        std::string error;
        auto events = plat::replay::ParseKeyScript(text, error);
        if (!events) {
            state.SkipWithError(error.c_str());
            return;
        }
        plat::replay::ScriptQueue queue(std::move(*events));
        plat::replay::ScriptClock now;
        now.playFrame = playFrame;
        std::size_t taken = 0;
        // Every turn takes a line at least: bounded by the lines, with room.
        for (long turn = 0; !queue.bFinished() && turn <= 2 * state.range(0) + 2; ++turn) {
            now.turns = static_cast<std::uint64_t>(turn);
            now.ms = static_cast<std::uint64_t>(turn);
            taken += queue.TakeDue(now).size();
        }
        benchmark::DoNotOptimize(taken);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ScriptReplayTurns(benchmark::State& state) { Replay(state, "+1 OTHER down\n", -1); }
void BM_ScriptReplaySameFrame(benchmark::State& state) { Replay(state, "@5 OTHER down\n", 4); }

BENCHMARK(BM_ScriptReplayTurns)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptReplaySameFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
