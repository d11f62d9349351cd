// tyvok-board: a score board that ranks a score only after the game itself
// replayed its demo (`tyvok-headless --verify`).
#include <sched.h>
#include <sys/socket.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "board/board_options.h"
#include "board/board_server.h"
#include "board/demo_data.h"
#include "board/store.h"
#include "board/verify_pool.h"

namespace {

namespace fs = std::filesystem;

// cpp-httplib listens with a backlog of 5: in a burst of new connections the rest would wait a second for TCP to
// try again. Listening again on the bound socket widens it.
class HttpServer : public httplib::Server {
public:
    // svr_sock_ is a protected member, hence the subclass. Call this after a bind has succeeded
    // and before the accept loop starts.
    void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

// access alone would accept a directory, whose execute bit means that it may be entered.
bool Executable(const fs::path& p) { return access(p.c_str(), X_OK) == 0 && !fs::is_directory(p); }

// --verifier as given (a bare name from PATH), else tyvok-headless beside this program, then on PATH.
std::optional<std::string> FindVerifier(const std::string& given) {
    const std::string name = given.empty() ? "tyvok-headless" : given;
    // A name with a slash is a path and is not looked up on PATH.
    if (name.find('/') != std::string::npos) return Executable(name) ? std::optional(name) : std::nullopt;
    // This program's folder is tried only for the default name; /proc/self/exe leads to the
    // running binary however it was started.
    if (given.empty()) {
        std::error_code ec;
        const fs::path self = fs::read_symlink("/proc/self/exe", ec);
        if (!ec && Executable(self.parent_path() / name)) return (self.parent_path() / name).string();
    }
    const char* path = std::getenv("PATH");
    // Takes PATH apart at the colons and returns the first hit: /a::/b tries /a, skips the empty
    // item and tries /b.
    for (std::string_view rest = path ? path : ""; !rest.empty();) {
        const auto colon = rest.find(':');
        const std::string dir(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (!dir.empty() && Executable(fs::path(dir) / name)) return (fs::path(dir) / name).string();
    }
    return std::nullopt;
}

int Cores() {
    cpu_set_t set;
    // The affinity mask counts just the CPUs this process may use, which can be fewer than the
    // machine has. The fallback may report 0, hence the max there.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "tyvok-board: %s\n", why.c_str());
    return 1;
}

}  // namespace

// The settings are checked before the port is bound, so a wrong one ends the program with a
// message before it serves anything. The exit status is 2 for a bad command line, 1 for a failure
// and 0 for the help or a normal stop.
int main(int argc, char** argv) {
    std::string error;
    const auto options = board::ParseBoardOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "tyvok-board: %s\n%s", error.c_str(), board::BoardUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(board::BoardUsage(), stdout);
        return 0;
    }
    const auto verifier = FindVerifier(options->verifier);
    if (!verifier)
        return Fail("no verifier: " + (options->verifier.empty() ? "tyvok-headless is neither beside tyvok-board nor on PATH"
                                                               : options->verifier + " is not a program"));
    std::unique_ptr<board::DataFiles> data;
    try {
        data = std::make_unique<board::DataFiles>(options->dataDir);
    } catch (const std::exception& e) {
        return Fail("the data folder " + options->dataDir + ": " + e.what());
    }
    if (data->size() == 0) return Fail("the data folder " + options->dataDir + " holds no files");
    if (!options->siteDir.empty() && !fs::is_regular_file(fs::path(options->siteDir) / "index.html"))
        return Fail("--site " + options->siteDir + " holds no index.html (scripts/web.sh makes the site)");

    std::unique_ptr<board::Store> store;
    try {
        store = board::OpenStore(options->db, options->dbConnections);
        // Done before pool.Start(), while this process has no verifiers at work.
        store->ReleaseStaleLeases();
    } catch (const std::exception& e) {
        return Fail(e.what());
    }

    const char* tmp = std::getenv("TMPDIR");
    std::string workDir = std::string(tmp && *tmp ? tmp : "/tmp") + "/tyvok-board.XXXXXX";
    // mkdtemp replaces the six X in place, so from here on workDir is the real name.
    if (!mkdtemp(workDir.data())) return Fail("cannot make a folder in " + fs::path(workDir).parent_path().string());

    // The signals that stop the board are taken by one thread; every other thread (and so each child) has them
    // blocked until the child unblocks them before exec.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A new thread inherits the mask of its creator, so this has to come before the threads below
    // are started; one with the signals unblocked could take the default action and end the board
    // at once.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    board::VerifyConfig verify;
    verify.verifier = *verifier;
    verify.dataDir = fs::absolute(options->dataDir).string();
    verify.workDir = workDir;
    verify.limits = options->limits;
    verify.threads = options->workers > 0 ? options->workers : Cores();
    verify.leaseSeconds = options->leaseSeconds;
    board::VerifyPool pool(*store, *data, verify);

    HttpServer server;
    const int httpThreads = options->httpThreads;
    // The server takes ownership of the pointer and deletes it.
    server.new_task_queue = [httpThreads] { return new httplib::ThreadPool(static_cast<std::size_t>(httpThreads)); };
    // The callback refers to pool, which is declared earlier and so outlives server and api.
    board::BoardServer api(*store, {options->ratePerMinute, options->siteDir, options->behindProxy}, [&pool] { pool.Wake(); });
    if (!api.Install(server)) return Fail("cannot serve the site in " + options->siteDir);
    int port = options->port;
    if (port == 0) {
        // Returns the port the system chose, or -1 on failure, the same mark the other branch
        // sets.
        port = server.bind_to_any_port(options->host);
    } else if (!server.bind_to_port(options->host, port)) {
        port = -1;
    }
    if (port < 0) {
        fs::remove(workDir);
        return Fail("cannot listen on " + options->host + ":" + std::to_string(options->port));
    }
    server.WidenBacklog();
    // Comes after the bind, so a port already in use is reported before the pool starts.
    pool.Start();
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.stop();
    });
    std::printf("tyvok-board: listening on http://%s:%d/ (%d verifiers: %s)\n", options->host.c_str(), port,
                verify.threads, verifier->c_str());
    std::fflush(stdout);
    // Blocks until server.stop() is called or the socket fails.
    const bool ok = server.listen_after_bind();
    // Stopped by a signal, or the socket failed: either way stop the stopper too.
    if (stopper.joinable()) {
        // When listening ended by itself the stopper still waits in sigwait; SIGTERM is blocked
        // there, so it does not kill but is taken by sigwait and lets the thread finish.
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    }
    // The pool is stopped first because its work folder is removed next.
    pool.Stop();
    std::error_code ec;
    // With ec this does not throw, and a folder that cannot be removed leaves the exit status as
    // it is.
    fs::remove_all(workDir, ec);
    return ok ? 0 : 1;
}
