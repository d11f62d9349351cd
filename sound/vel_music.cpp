/*
 * Turns each music request into a text command for mciSendString and its result into TRUE or
 * FALSE. bOpen sets up the alias MEDIA that playing, stopping and resuming rely on.
 */
#include "sound/vel_music.h"

#include <cstdio>

#include "platform/music.h"

namespace {

constexpr std::size_t kCommandBuffer = 256;

BOOL bSend(const char* pCommand, plat::HWND hWindow) {
    return plat::mciSendString(pCommand, nullptr, 0, hWindow) == 0 ? TRUE : FALSE;
}

}  // namespace

BOOL CVelMusic::bOpen(const char* pFileName) {
    if (!bClose()) return FALSE;
    char command[kCommandBuffer];
    // The fixed words take 32 characters and the terminator one, so names up to 223 fit.
    const int n = std::snprintf(command, sizeof command, "open %s type sequencer alias MEDIA", pFileName);
    // A command that does not fit is not sent cut short.
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof command) return FALSE;
    return bSend(command, nullptr);
}

BOOL CVelMusic::bClose() { return bSend("close all", nullptr); }

BOOL CVelMusic::bPlay(plat::HWND hWindow) { return bSend("play MEDIA from 0 notify", hWindow); }

BOOL CVelMusic::bStop() { return bSend("stop MEDIA", nullptr); }

// Without "from 0", playing goes on from the current position.
BOOL CVelMusic::bResume(plat::HWND hWindow) { return bSend("play MEDIA notify", hWindow); }
