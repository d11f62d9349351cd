// Runs tyvok-headless with a key script and reads the summary it prints.
#pragma once

#include <string>
#include <vector>

#include "tests/support/files.h"

struct HarnessRun {
    int status = -1;
    std::string summary;  // the last line of stdout
    std::string stdoutText;
};

// `keys` is written to a temporary script; `args` go to the harness as they are.
HarnessRun RunHarness(const std::string& keys, const std::vector<std::string>& args,
                      const std::string& dataDir = TYVOK_DATA_DIR);

// tyvok-headless --verify DEMO: its exit status and its one line.
struct VerifyRun {
    int status = -1;
    std::string verdict;
};
VerifyRun RunVerify(const std::string& demoFile, const std::string& dataDir = TYVOK_DATA_DIR);

// The value of a top-level field of the summary, as text ("quit", "0", "[...]").
std::string Field(const std::string& summary, const std::string& name);

// Copies the generated data into `dir`, leaving out the files named.
void CopyData(const std::string& dir, const std::vector<std::string>& leaveOut);
