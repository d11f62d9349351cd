// A stand-in for `tyvok-headless --verify` that misbehaves on command, for
// the board's tests of its verifier children: called as
// `misbehaving_verifier --data DIR --verify FILE`, it does what the first
// `# verifier: WHAT` line of FILE says:
//   crash      dies of SIGSEGV                  hang     sleeps for an hour
//   spin       burns CPU time for an hour       eat      allocates until it cannot
//   talk       prints 1 MB                      garbage  prints a line that is no verdict
//   fork       leaves a child behind holding its output, then answers
//   verify S   the verdict of a verified play with score S (the well-behaved case)
//   slow S     the same after a tenth of a second
//   cheat S    the same, played invincible
//   refute     the verdict of a refuted play
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

void Verdict(bool verified, long long score, bool invincible) {
    std::printf(
        "{\"verified\": %s, \"reason\": \"%s\", \"score\": %lld, \"stage\": 1, \"stage_frame\": 400, "
        "\"lives\": 2, \"frames\": 420, \"data\": [], \"checkpoints\": 0, \"checkpoints_total\": 0, "
        "\"first_difference\": %s, \"cheats\": {\"invincible\": %s, \"speed_changed\": false}}\n",
        verified ? "true" : "false", verified ? "every checkpoint and the end matched" : "end differs", score,
        verified ? "null"
                 : "{\"frame\": 400, \"expected\": \"score 1, lives 2, objects 3, 00000000\", "
                   "\"got\": \"score 2, lives 2, objects 3, 00000000\"}",
        invincible ? "true" : "false");
}

}  // namespace

int main(int argc, char** argv) {
    std::string file;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--verify") file = argv[i + 1];
    std::ifstream in(file);
    std::string line, what;
    long long score = 0;
    while (std::getline(in, line)) {
        const std::string key = "# verifier: ";
        if (line.rfind(key, 0) != 0) continue;
        const std::string rest = line.substr(key.size());
        what = rest.substr(0, rest.find(' '));
        if (rest.find(' ') != std::string::npos) score = std::stoll(rest.substr(rest.find(' ') + 1));
        break;
    }
    if (what == "crash") {
        std::raise(SIGSEGV);
    } else if (what == "hang") {
        std::this_thread::sleep_for(std::chrono::hours(1));
    } else if (what == "spin") {
        const auto end = std::chrono::steady_clock::now() + std::chrono::hours(1);
        volatile unsigned long n = 0;
        while (std::chrono::steady_clock::now() < end) ++n;
    } else if (what == "eat") {
        std::vector<char*> blocks;
        for (int i = 0; i < 1 << 20; ++i) {
            char* p = new char[64 << 20];
            for (int k = 0; k < (64 << 20); k += 4096) p[k] = 1;
            blocks.push_back(p);
        }
    } else if (what == "talk") {
        const std::string chunk(4096, 'x');
        for (int i = 0; i < 256; ++i) std::fwrite(chunk.data(), 1, chunk.size(), stdout);
    } else if (what == "garbage") {
        std::puts("{\"verified\": \"maybe\"");
        return 0;
    } else if (what == "fork") {
        if (fork() == 0) {
            std::this_thread::sleep_for(std::chrono::hours(1));
            return 0;
        }
        Verdict(true, score, false);
        return 0;
    } else if (what == "slow") {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Verdict(true, score, false);
        return 0;
    } else if (what == "verify" || what == "cheat") {
        Verdict(true, score, what == "cheat");
        return 0;
    } else if (what == "refute") {
        Verdict(false, score, false);
        return 1;
    }
    std::fprintf(stderr, "misbehaving_verifier: no `# verifier: WHAT` line in %s\n", file.c_str());
    return 3;
}
