#include "app/demo_checkpoint.h"

#include <algorithm>

#include "app/loop_hooks.h"

#include "base/geometry.h"
#include "base/globals.h"
#include "draw/vel_draw.h"
#include "objects/vel_list.h"
#include "util/crc32.h"

namespace {

// The status line's text, one line of the 16-pixel font at the field's top.
constexpr DWORD kStatusLineHeight = 16;

// The primary surface holds the frame as shown (a flip trades the buffers),
// but for the status line over the play field: its clock figure (iElapsed)
// shows the recording machine's timing, which a demo does not keep.
std::uint32_t ShownFrameCrc() {
    const LPDIRECTDRAWSURFACE pFront = pVelDraw != nullptr ? pVelDraw->pGetDDSP() : nullptr;
    if (pFront == nullptr || pFront->pPixels() == nullptr) return 0;
    const DWORD dwWidth = pFront->dwWidth();
    const DWORD dwSkip = std::min<DWORD>(kPanelX, dwWidth);
    std::uint32_t crc = 0;
    for (DWORD y = 0; y < pFront->dwHeight(); ++y) {
        const BYTE* pRow = pFront->pPixels() + static_cast<long>(y) * pFront->lPitch();
        if (y < kStatusLineHeight) crc = util::Crc32(crc, pRow + dwSkip, dwWidth - dwSkip);
        else crc = util::Crc32(crc, pRow, dwWidth);
    }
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
    if (!bHookWantsCheckpoint()) return;  // only then is the frame's CRC taken
    HookCheckpoint(CurrentStanding());
}
