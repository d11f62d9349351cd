// The tests' tyvok-board: a real server process on 127.0.0.1 (a free port it
// names at start), its HTTP client, and the demos the tests send it.
#pragma once

#include <httplib.h>
#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/files.h"  // TempDir

namespace board_test {

// Runs a program (no shell) to its end, its output into `log` when one is named; its exit status, or -1.
int RunProgram(const std::vector<std::string>& argv, const std::string& log = "");

struct Answer {
    int status = 0;  // 0: no answer
    nlohmann::json body;
    std::string text;
};

class BoardProcess {
public:
    // tyvok-board with these arguments and --listen 127.0.0.1:0; fails the test when it does not start.
    explicit BoardProcess(std::vector<std::string> args);
    ~BoardProcess();
    BoardProcess(const BoardProcess&) = delete;
    BoardProcess& operator=(const BoardProcess&) = delete;

    int port() const { return port_; }
    bool started() const { return port_ > 0; }
    void Kill();  // SIGKILL
    void Stop();  // SIGTERM, and its exit awaited

    // `forwardedFor`: an X-Forwarded-For header, as a reverse proxy adds it.
    Answer Submit(const std::string& name, const std::string& demo, const std::string& forwardedFor = "");
    Answer Get(const std::string& path);
    // The entry once it is no longer pending (at most `seconds`); its JSON, or null.
    nlohmann::json AwaitOutcome(long long id, int seconds = 30);

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// The board's data folder and programs, as the build names them.
std::string DataDir();
std::string Headless();
std::string MisbehavingVerifier();

// A demo for the misbehaving verifier: its command, and a line that makes it a demo of its own.
std::string FakeDemo(const std::string& command, const std::string& unique);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

// The game played by the key script `keys` (the stage started, then its events), recorded by the real game as
// `tyvok --record` records it; empty (and the test failed) when the recording failed.
std::string RecordDemo(const std::string& keys, const TempDir& dir);

// The arguments for a board that replays with the real game's verifier: under the sanitizers that program
// reserves terabytes of address space, so the board's limit on it is lifted there.
std::vector<std::string> RealVerifierArgs();

}  // namespace board_test
