#include "app/demo_checkpoint.h"

#include <utility>

#include "app/demo_recorder.h"
#include "app/globals.h"
#include "draw/vel_draw.h"
#include "objects/vel_list.h"
#include "util/crc32.h"

namespace {

std::function<void(const DemoStanding&)> g_listener;

// The primary surface holds the frame as shown (a flip trades the buffers).
std::uint32_t ShownFrameCrc() {
    const LPDIRECTDRAWSURFACE pFront = pVelDraw != nullptr ? pVelDraw->pGetDDSP() : nullptr;
    if (pFront == nullptr || pFront->pPixels() == nullptr) return 0;
    std::uint32_t crc = 0;
    for (DWORD y = 0; y < pFront->dwHeight(); ++y)
        crc = util::Crc32(crc, pFront->pPixels() + static_cast<long>(y) * pFront->lPitch(), pFront->dwWidth());
    return crc;
}

}  // namespace

DemoStanding CurrentStanding() {
    DemoStanding s;
    s.frame = dwStageFrame;
    s.score = dwScore;
    if (pVelList != nullptr) {
        s.lives = pVelList->cGetLife();
        s.objects = pVelList->iCountObjects();
    }
    s.crc = ShownFrameCrc();
    return s;
}

void NoteCheckpointFrame() {
    if (dwStageFrame % kCheckpointFrames != 0) return;
    if (!g_listener && !bDemoRecording()) return;
    const DemoStanding standing = CurrentStanding();
    NoteDemoCheckpoint(CheckpointLine(standing));
    if (g_listener) g_listener(standing);
}

void SetCheckpointListener(std::function<void(const DemoStanding&)> listener) { g_listener = std::move(listener); }
