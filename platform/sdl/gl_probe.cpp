/*
 * Learns the OpenGL renderer's name from a forked child, which makes a tiny hidden window and
 * writes the name down a pipe as one line. StartGlProbe must run before SDL's video starts and
 * while the process has a single thread; GlProbeAnswer later collects the line, closes the pipe
 * and reaps the child. The two share g_child and g_fd, which are set while a probe is pending and
 * put back to -1 afterwards, so a second GlProbeAnswer gives none.
 */
#include "platform/sdl/gl_probe.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace plat::sdl {
namespace {

pid_t g_child = -1;
int g_fd = -1;

// Counts the entries in /proc/self/task, one per thread. A folder that can't be read counts as not
// single-threaded, so no fork is made.
bool bSingleThreaded() {
    std::error_code ec;
    std::filesystem::directory_iterator it("/proc/self/task", ec), end;
    int n = 0;
    // Bounded: one thread is all this asks about.
    for (; !ec && it != end && n < 3; it.increment(ec)) ++n;
    return !ec && n == 1;
}

// In the child: the renderer's name on the pipe, then out at once (no exit
// handlers of the parent's).
[[noreturn]] void Probe(int fd) {
    std::string name;
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        SDL_Window* pWindow = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        SDL_GLContext context = pWindow != nullptr ? SDL_GL_CreateContext(pWindow) : nullptr;
        using GetString = const unsigned char* (*)(unsigned int);
        const auto pGetString =
            context != nullptr ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
        constexpr unsigned int kGlRenderer = 0x1F01;
        const unsigned char* pName = pGetString != nullptr ? pGetString(kGlRenderer) : nullptr;
        if (pName != nullptr) name = reinterpret_cast<const char*>(pName);
    }
    // Sent even when the name is empty: the newline tells "no OpenGL context" apart from a child
    // that died without answering.
    name += '\n';
    for (std::size_t done = 0; done < name.size();) {
        const ssize_t n = write(fd, name.data() + done, name.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    _exit(0);
}

}  // namespace

void StartGlProbe() {
    if (g_child > 0 || SDL_WasInit(SDL_INIT_VIDEO) != 0 || !bSingleThreaded()) return;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Probe(fds[1]);
    }
    // The parent must drop its write end, or the read would not see end of file when the child
    // dies and would wait out the full time.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return;
    }
    g_child = pid;
    g_fd = fds[0];
}

std::optional<std::string> GlProbeAnswer() {
    if (g_child <= 0) return std::nullopt;
    std::string answer;
    bool bWhole = false;
    char buf[256];
    // At most two seconds, and at most a line of 4 KB.
    const Uint64 end = SDL_GetTicks64() + 2000;
    while (!bWhole && answer.size() < 4096) {
        const Uint64 now = SDL_GetTicks64();
        if (now >= end) break;
        pollfd p{g_fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(end - now));
        // An interrupted poll goes round again with the time that is left, as the deadline is
        // fixed.
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t n = read(g_fd, buf, sizeof buf);
        if (n <= 0) break;
        answer.append(buf, static_cast<std::size_t>(n));
        bWhole = answer.find('\n') != std::string::npos;
    }
    close(g_fd);
    g_fd = -1;
    // A child that did not answer in time is ended; either way it is reaped.
    if (!bWhole) kill(g_child, SIGKILL);
    int status = 0;
    while (waitpid(g_child, &status, 0) < 0 && errno == EINTR) {
    }
    g_child = -1;
    if (!bWhole) return std::nullopt;
    answer.resize(answer.find('\n'));
    return answer;
}

}  // namespace plat::sdl
