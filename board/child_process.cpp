/*
 * Runs a program under limits and collects its output, the way it ended and its CPU time. RunChild
 * makes three pipes, forks, and lets ExecChild set up the child and exec; the third pipe tells
 * whether exec worked. The parent then polls stdout and stderr until the child has ended and the
 * pipes are drained, or until the deadline, a stop request or too much output cuts it short. Ended
 * only looks, without reaping, so the kill of the process group comes before the wait4 that frees
 * the pid.
 */
#include "board/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstring>

namespace board {

namespace {

constexpr std::size_t kErrTailBytes = 4096;

class Pipe {
public:
    Pipe() {
        // Both ends are close-on-exec from the start, so a fork in another thread at this moment
        // cannot leak them into its program.
        if (pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    bool ok() const { return fds_[0] >= 0; }
    int read() const { return fds_[0]; }
    int write() const { return fds_[1]; }
    void CloseRead() { Close(fds_[0]); }
    void CloseWrite() { Close(fds_[1]); }

private:
    static void Close(int& fd) {
        if (fd >= 0) close(fd);
        // The -1 makes a second call harmless, as when the destructor follows CloseWrite; closing
        // the old number again could hit a descriptor another thread has since opened.
        fd = -1;
    }
    int fds_[2];
};

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(char* const* argv, const ChildLimits& limits, int devNull, int out, int err,
                            int report) {
    // A group of its own lets the parent kill the child together with the descendants that stay in
    // it.
    setpgid(0, 0);
    // Blocked and ignored signals survive exec, so the mask is emptied and SIGPIPE set back to its
    // default.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &dfl, nullptr);
    // The copies made by dup2 are not close-on-exec, so 0, 1 and 2 stay open for the new program.
    dup2(devNull, 0);
    dup2(out, 1);
    dup2(err, 2);
    const auto limit = [](int resource, rlim_t soft, rlim_t hard) {
        struct rlimit r {soft, hard};
        setrlimit(resource, &r);
    };
    // The soft CPU limit sends SIGXCPU; the hard one, a second later, SIGKILL.
    limit(RLIMIT_CPU, static_cast<rlim_t>(limits.cpuSeconds), static_cast<rlim_t>(limits.cpuSeconds) + 1);
    if (limits.memoryBytes > 0)
        limit(RLIMIT_AS, static_cast<rlim_t>(limits.memoryBytes), static_cast<rlim_t>(limits.memoryBytes));
    limit(RLIMIT_NOFILE, static_cast<rlim_t>(limits.openFiles), static_cast<rlim_t>(limits.openFiles));
    limit(RLIMIT_FSIZE, static_cast<rlim_t>(limits.fileBytes), static_cast<rlim_t>(limits.fileBytes));
    limit(RLIMIT_CORE, 0, 0);
    // Nothing of the board's (its sockets, its database) goes into the child;
    // `report` is close-on-exec and tells the parent why exec failed.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != report) close(fd);
    execv(argv[0], argv);
    const int why = errno;
    [[maybe_unused]] const ssize_t n = ::write(report, &why, sizeof why);
    // _exit skips the exit handlers and the flushing of stdio buffers copied from the parent.
    _exit(127);
}

// True once the child has ended; it stays a zombie (not ended), so that its
// id still names it and its process group.
bool Ended(pid_t pid) {
    // With WNOHANG waitid also returns 0 while the child still runs; si_pid then stays 0, which is
    // why it is compared too.
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

}  // namespace

ChildResult RunChild(const std::vector<std::string>& args, const ChildLimits& limits, const std::atomic<bool>& stop) {
    ChildResult result;
    std::vector<char*> argv;
    // Built before the fork, as allocating memory is not async-signal-safe; the pointers lead into
    // args.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Pipe out, err, report;
    const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (!out.ok() || !err.ok() || !report.ok() || devNull < 0 || args.empty()) {
        if (devNull >= 0) close(devNull);
        result.errTail = std::strerror(errno);
        return result;
    }
    const pid_t pid = fork();
    if (pid == 0) ExecChild(argv.data(), limits, devNull, out.write(), err.write(), report.write());
    close(devNull);
    if (pid < 0) {
        result.errTail = std::strerror(errno);
        return result;
    }
    // A pipe reports its end only when no write end is left open. If the parent kept its copy, the
    // read on report would wait forever after a good exec.
    out.CloseWrite();
    err.CloseWrite();
    report.CloseWrite();
    int why = 0;
    // A full int means that exec failed and carries its errno; a good exec closes the pipe and
    // gives 0 bytes. By then setpgid has run, so the group exists for the kill below.
    if (read(report.read(), &why, sizeof why) == sizeof why) {
        waitpid(pid, nullptr, 0);
        result.errTail = std::strerror(why);
        return result;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.wallSeconds);
    bool outOpen = true, errOpen = true, ended = false;
    char buf[8192];
    while (true) {
        if (!ended) ended = Ended(pid);
        // Once the child is gone, what it printed is all there (a grandchild holding the pipes is not waited for).
        if (ended && !outOpen && !errOpen) break;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline || stop.load()) {
            result.end = stop.load() ? ChildResult::End::kStopped : ChildResult::End::kWallTime;
            break;
        }
        struct pollfd fds[2] = {{outOpen ? out.read() : -1, POLLIN, 0}, {errOpen ? err.read() : -1, POLLIN, 0}};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        // Waits at most 100 ms at a time so that stop and the child's end are noticed soon; after
        // the end it does not wait and only drains what is there.
        const int ready = poll(fds, 2, static_cast<int>(std::min<long long>(left, ended ? 0 : 100)));
        if (ready < 0 && errno != EINTR) break;
        if (ended && ready == 0) break;
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t n = read(out.read(), buf, sizeof buf);
            if (n <= 0) {
                outOpen = false;
            } else {
                result.out.append(buf, static_cast<std::size_t>(n));
                // Checked after the append, so out can pass the bound by up to one buffer: 65536 +
                // 8192 = 73728 bytes with the default.
                if (result.out.size() > limits.outputBytes) {
                    result.end = ChildResult::End::kTooMuchOutput;
                    break;
                }
            }
        }
        if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t n = read(err.read(), buf, sizeof buf);
            if (n <= 0) {
                errOpen = false;
            } else {
                result.errTail.append(buf, static_cast<std::size_t>(n));
                // Trimmed only past 8192 bytes, to spare an erase on each read: 8000 + 500 = 8500
                // drops 4404 and keeps the last 4096.
                if (result.errTail.size() > 2 * kErrTailBytes) result.errTail.erase(0, result.errTail.size() - kErrTailBytes);
            }
        }
    }
    // Whatever it left behind goes with it (its process group); then it is ended.
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    // kNotStarted still standing here means that no cut-off was recorded, so the wait status
    // decides; a recorded one is kept, or the SIGKILL above would hide the real reason.
    if (result.end == ChildResult::End::kNotStarted) {
        result.end = WIFSIGNALED(status) ? ChildResult::End::kSignaled : ChildResult::End::kExited;
        result.code = WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status);
    }
    if (result.errTail.size() > kErrTailBytes) result.errTail.erase(0, result.errTail.size() - kErrTailBytes);
    result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return result;
}

}  // namespace board
