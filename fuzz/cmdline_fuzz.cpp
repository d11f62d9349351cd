// The game's command line: the input split at NUL bytes into the arguments.
// Oracles: a refusal is one line; a run's options parse the same again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/options.h"

namespace {

void Check(bool bOk, const char* pWhat) {
    if (bOk) return;
    std::fprintf(stderr, "cmdline: %s\n", pWhat);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (pData[i] == 0) args.emplace_back();
        else args.back() += static_cast<char>(pData[i]);
    }
    if (size == 0) args.clear();
    const ParsedCommandLine parsed = ParseCommandLine(args);
    if (parsed.action == CommandAction::Fail) {
        Check(!parsed.error.empty(), "a refusal without a reason");
        return 0;
    }
    const ParsedCommandLine again = ParseCommandLine(args);
    Check(again.action == parsed.action && again.options.iStage == parsed.options.iStage &&
              again.options.configFile == parsed.options.configFile &&
              again.options.dataDir == parsed.options.dataDir &&
              again.options.video.iScale == parsed.options.video.iScale,
          "the same arguments parse otherwise");
    if (parsed.action == CommandAction::Run)
        Check(parsed.options.iStage >= 0 && parsed.options.iStage <= kLastStage, "a stage the game lacks");
    return 0;
}
