/*
 * Runs the board's server as a child process and talks to it over HTTP, as an outside client
 * would. The constructor lets the system choose a port and reads it from the child's first line of
 * output; requests then go to that port until Stop or Kill ends the child. A pid_ above 0 means a
 * child still to be reaped, and a port_ above 0 a server that has named its address. The free
 * functions run other programs to their end and prepare the demos that tests submit.
 */
#include "tests/board/board_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace board_test {

namespace {

constexpr int kStartSeconds = 20;

// The first argument must be the program's path, since posix_spawn does not search PATH. A
// descriptor of -1 leaves that stream inherited; the result is -1 when nothing was started.
pid_t Spawn(const std::vector<std::string>& args, int stdoutFd, int stderrFd = -1) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 loses the close-on-exec flag, so the child keeps its stream while the
    // original descriptor closes at exec.
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    if (stderrFd >= 0) posix_spawn_file_actions_adddup2(&actions, stderrFd, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for the child at most `seconds`; true when it ended.
bool Reap(pid_t pid, int seconds) {
    // One try every 10 ms, so 20 seconds means 2000 tries. After false the child may still be
    // running, and the caller must deal with it.
    for (int i = 0; i < seconds * 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

// The log is opened for appending, so several runs can share one. The wait has no time limit, and
// a program ended by a signal gives -1.
int RunProgram(const std::vector<std::string>& argv, const std::string& log) {
    const int fd = log.empty() ? -1 : open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const pid_t pid = Spawn(argv, fd, fd);
    if (fd >= 0) close(fd);
    if (pid < 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

BoardProcess::BoardProcess(std::vector<std::string> args) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe";
        return;
    }
    args.insert(args.begin(), TYVOK_BOARD);
    args.push_back("--listen");
    args.push_back("127.0.0.1:0");
    pid_ = Spawn(args, fds[1]);
    // The parent's copy of the write end must go, or a child that dies early would never show as
    // end of file and the loop would run to its deadline.
    close(fds[1]);
    // Its first line: "tyvok-board: listening on http://127.0.0.1:PORT/ ...".
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStartSeconds);
    while (pid_ > 0 && line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        struct pollfd p = {fds[0], POLLIN, 0};
        // A timeout leads back to the loop's condition, so the deadline is looked at about every
        // 100 ms even when the child is silent.
        if (poll(&p, 1, 100) <= 0) continue;
        char c[256];
        const ssize_t n = read(fds[0], c, sizeof c);
        if (n <= 0) break;
        line.append(c, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    const auto at = line.find("http://127.0.0.1:");
    if (at != std::string::npos) port_ = std::atoi(line.c_str() + at + 17);
    if (port_ <= 0) ADD_FAILURE() << "tyvok-board did not start: " << line;
}

BoardProcess::~BoardProcess() { Stop(); }

void BoardProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    Reap(pid_, 10);
    // With the pid cleared, a later Stop, such as the destructor's, returns at once instead of
    // signalling a number the system may have reused.
    pid_ = -1;
}

void BoardProcess::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // A server that ignores SIGTERM for 20 seconds fails the test and is then killed, so it does
    // not outlive it.
    if (!Reap(pid_, 20)) {
        ADD_FAILURE() << "tyvok-board did not stop on SIGTERM";
        Kill();
    }
    pid_ = -1;
}

Answer BoardProcess::Submit(const std::string& name, const std::string& demo, const std::string& forwardedFor) {
    httplib::Client client("127.0.0.1", port_);
    if (!forwardedFor.empty()) client.set_default_headers({{"X-Forwarded-For", forwardedFor}});
    client.set_connection_timeout(5);
    client.set_read_timeout(20);
    httplib::MultipartFormDataItems items = {{"name", name, "", ""}, {"demo", demo, "run.demo", "text/plain"}};
    Answer a;
    if (auto res = client.Post("/api/demos", items)) {
        a.status = res->status;
        a.text = res->body;
        // With exceptions turned off, a body that is not JSON gives a discarded value instead of
        // throwing; the raw text stays in a.text.
        a.body = nlohmann::json::parse(res->body, nullptr, false);
    }
    return a;
}

Answer BoardProcess::Get(const std::string& path) {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(5);
    client.set_read_timeout(20);
    Answer a;
    if (auto res = client.Get(path)) {
        a.status = res->status;
        a.text = res->body;
        a.body = nlohmann::json::parse(res->body, nullptr, false);
    }
    return a;
}

nlohmann::json BoardProcess::AwaitOutcome(long long id, int seconds) {
    const std::string path = "/api/entries/" + std::to_string(id);
    for (int i = 0; i < seconds * 20; ++i) {
        const Answer a = Get(path);
        // An entry without a status counts as pending and is asked for again, 20 times per second
        // of the limit, request time not included.
        if (a.status == 200 && a.body.value("status", "pending") != "pending") return a.body;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "entry " << id << " still pending after " << seconds << " s";
    return nullptr;
}

std::string DataDir() { return TYVOK_DATA_DIR; }
std::string Headless() { return TYVOK_HEADLESS; }
std::string MisbehavingVerifier() { return TYVOK_MISBEHAVING_VERIFIER; }

std::string FakeDemo(const std::string& command, const std::string& unique) {
    return "# tyvok demo: a stand-in for the board's tests\n# stage 1\n# verifier: " + command + "\n# " + unique +
           "\n+3 RETURN down\n";
}

// The temporary stream closes at the end of the statement, so the file is complete before another
// program reads it.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string RecordDemo(const std::string& keys, const TempDir& dir) {
    // The counter lasts across calls, so recordings in the same folder get separate names:
    // recorded1, recorded2 and so on.
    static int count = 0;
    const std::string stem = dir.path() + "/recorded" + std::to_string(++count);
    // Start from the title, then the stage's events; Esc on the title ends the run.
    WriteFile(stem + ".keys", "300 RETURN down\n400 RETURN up\n" + keys + "20000 ESCAPE down\n");
    const int status = RunProgram({TYVOK_RECORD_DEMO, DataDir(), stem + ".keys", stem + ".demo"});
    EXPECT_EQ(status, 0) << "record_demo " << stem << ".keys";
    return status == 0 ? ReadFile(stem + ".demo") : std::string();
}

std::vector<std::string> RealVerifierArgs() {
#ifdef TYVOK_SANITIZED
    return {"--verify-memory", "0"};
#else
    return {};
#endif
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace board_test
