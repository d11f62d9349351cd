// tyvok-headless --verify DEMO: replays a demo on the headless backend and
// proves it against its own lines: every `# data` CRC-32 against the data
// folder, every checkpoint, the end line. Prints one JSON verdict line (the
// fields are the score list's and the web page's contract) and gives the
// exit status: 0 verified, 1 refuted, 2 not a demo.
#pragma once

#include <string>

namespace harness {

inline constexpr int kVerified = 0;
inline constexpr int kRefuted = 1;
inline constexpr int kNotADemo = 2;

// In the data folder (the current folder); `demo` an absolute path.
int RunVerify(const std::string& demo);
// The verdict for a demo that cannot be replayed at all (exit status 2).
int RefuseVerify(const std::string& reason);

}  // namespace harness
