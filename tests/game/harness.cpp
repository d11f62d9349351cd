/*
 * Runs the headless game as a child process and hands its output to the whole-game tests. The key
 * script goes into a temporary file, and the child's standard output is read through a pipe to its
 * end before the status is collected. The last line printed is the run's summary, from which Field
 * picks single values as text; a verify run keeps the whole output as its verdict. Tests that need
 * a damaged data folder build one with CopyData and pass its path to the run.
 */
#include "tests/game/harness.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

HarnessRun RunHarness(const std::string& keys, const std::vector<std::string>& args, const std::string& dataDir) {
    // Has to live until pclose has waited for the child, which reads the script from it.
    TempDir dir;
    const std::string script = dir.path() + "/keys.txt";
    // The unnamed stream is closed at the end of this statement, so the script is complete before
    // the child starts.
    std::ofstream(script) << keys;
    std::string cmd = std::string("'") + TYVOK_HEADLESS + "' --data '" + dataDir + "' --keys '" + script + "'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    cmd += " 2>/dev/null";
    HarnessRun run;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return run;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p) != nullptr) run.stdoutText += buf;
    // This is the raw wait status, not the exit code: zero means success.
    run.status = pclose(p);
    std::string text = run.stdoutText;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    run.summary = text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    return run;
}

VerifyRun RunVerify(const std::string& demoFile, const std::string& dataDir) {
    const std::string cmd =
        std::string("'") + TYVOK_HEADLESS + "' --data '" + dataDir + "' --verify '" + demoFile + "' 2>/dev/null";
    VerifyRun run;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return run;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p) != nullptr) run.verdict += buf;
    const int status = pclose(p);
    // Here the exit code itself is taken out, with -1 for an end by a signal.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Field(const std::string& summary, const std::string& name) {
    const std::string key = "\"" + name + "\": ";
    std::size_t at = summary.find(key);
    if (at == std::string::npos) return "<missing>";
    at += key.size();
    std::size_t end = at;
    int depth = 0;
    bool inString = false;
    for (; end < summary.size(); ++end) {
        const char c = summary[end];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\') ++end;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') ++depth;
        else if (c == ']' || c == '}') {
            // A closing bracket at depth 0 belongs to the summary itself and ends its last field.
            if (depth == 0) break;
            --depth;
        } else if (c == ',' && depth == 0) break;
    }
    std::string v = summary.substr(at, end - at);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
}

void CopyData(const std::string& dir, const std::vector<std::string>& leaveOut) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(TYVOK_DATA_DIR)) {
        const std::string name = entry.path().filename().string();
        if (std::find(leaveOut.begin(), leaveOut.end(), name) != leaveOut.end()) continue;
        fs::copy_file(entry.path(), fs::path(dir) / name, fs::copy_options::overwrite_existing);
    }
}

