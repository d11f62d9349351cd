/*
 * Writes the requested screenshots while a run is going on. Timed shots are written once when
 * virtual time reaches them, and frame shots as the stage counter passes each number of their
 * range. Finish then serves whatever is left. The three calls share the done flags and the
 * next-frame numbers, so no shot or frame is written twice.
 */
#include "tools/harness/shots.h"

#include <cstdio>
#include <utility>

#include "platform/testing/headless.h"
#include "tools/harness/frame_writer.h"

namespace harness {
namespace {

// Puts the frame number in place of the first "%d" only; a name without one is returned unchanged.
std::string ShotName(const Shot& shot, std::uint64_t frame) {
    std::string name = shot.file;
    if (shot.last != shot.at || shot.file.find("%d") != std::string::npos) {
        const std::size_t at = name.find("%d");
        if (at != std::string::npos) name.replace(at, 2, std::to_string(frame));
    }
    return name;
}

// The frame on the screen; black before the first one.
void WriteScreen(const std::string& file) {
    const plat::headless::ShownFrame& screen = plat::headless::Screen();
    bool bWritten = false;
    if (screen.indices.empty()) {
        plat::headless::ShownFrame black;
        black.width = 640;
        black.height = 480;
        black.indices.assign(640u * 480u, 0);
        bWritten = bWriteFrame(file, black);
    } else {
        bWritten = bWriteFrame(file, screen);
    }
    if (!bWritten) std::fprintf(stderr, "tyvok-headless: cannot write %s\n", file.c_str());
}

}  // namespace

// The flags are sized from m_shots, not from the moved-from parameter, which works because m_shots
// is declared, and so initialised, first.
Shots::Shots(std::vector<Shot> shots) : m_shots(std::move(shots)), m_done(m_shots.size(), false) {
    for (const Shot& shot : m_shots) m_next.push_back(shot.at);
}

void Shots::TakeTimed(std::uint64_t nowMs) {
    for (std::size_t i = 0; i < m_shots.size(); ++i) {
        const Shot& shot = m_shots[i];
        if (m_done[i] || shot.bAtFrame || shot.at > nowMs) continue;
        WriteScreen(shot.file);
        m_done[i] = true;
    }
}

void Shots::TakeFramed(long long playFrame) {
    // Without this, -1 would turn into a huge unsigned number below and set off every frame shot.
    if (playFrame < 0) return;
    for (std::size_t i = 0; i < m_shots.size(); ++i) {
        const Shot& shot = m_shots[i];
        if (m_done[i] || !shot.bAtFrame) continue;
        // Catches up when the counter skips: for range 10-12 and a jump from 9 to 12, all three
        // files get the screen shown now.
        while (m_next[i] <= shot.last && m_next[i] <= static_cast<std::uint64_t>(playFrame)) {
            WriteScreen(ShotName(shot, m_next[i]));
            ++m_next[i];
        }
        if (m_next[i] > shot.last) m_done[i] = true;
    }
}

void Shots::Finish() {
    for (std::size_t i = 0; i < m_shots.size(); ++i) {
        if (m_done[i]) continue;
        const Shot& shot = m_shots[i];
        if (!shot.bAtFrame) {
            WriteScreen(shot.file);
        } else {
            // A range that was partly written goes on from its next frame number, and the rest all
            // get the same last screen.
            for (std::uint64_t f = m_next[i]; f <= shot.last; ++f) WriteScreen(ShotName(shot, f));
        }
        m_done[i] = true;
    }
}

}  // namespace harness
