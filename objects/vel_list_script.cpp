// The stage script's part of the list: the records are read in one block and
// run strictly in file order, each in the frame whose number is its time.
#include <cstdio>
#include <cstring>

#include "base/error.h"
#include "base/globals.h"
#include "draw/sprite.h"
#include "draw/vel_draw.h"
#include "objects/alipl0.h"
#include "objects/ground.h"
#include "objects/kinds.h"
#include "objects/script.h"
#include "objects/stone.h"
#include "objects/vel_list.h"
#include "util/file.h"
#include "util/little_endian.h"

namespace {

// Port: a position from the file far outside the display is held at this distance,
// still far outside: the object leaves at its first move as it would from
// farther away, and no sum with its position can overflow.
constexpr int kFarthest = 1 << 20;

}  // namespace

void CVelList::LoadScript(const char* pFileName) {
    util::File file(pFileName, "rb");
    if (!file) {
        ErrorVar("Can't Open Script File !! : %s", pFileName);
        delete[] m_pScript;
        m_pScript = nullptr;
        m_wScriptNum = 0;
        SetScriptPos(0);
        return;
    }
    SetScriptPos(0);
    // Original: only the count's low 16 bits are kept. A file too short to hold the
    // count holds no records.
    BYTE count[4] = {0, 0, 0, 0};
    if (!file.bRead(count, sizeof count)) std::memset(count, 0, sizeof count);
    m_wScriptNum = util::Le16(count);
    delete[] m_pScript;
    m_pScript = new SScript[m_wScriptNum];
    // Only records read whole count.
    m_wScriptNum = static_cast<WORD>(std::fread(m_pScript, sizeof(SScript), m_wScriptNum, file.get()));
}

void CVelList::ProcessScript() {
    while (m_pScript != nullptr && m_wScriptPos < m_wScriptNum && m_pScript[m_wScriptPos].dwTime == dwStageFrame) {
        const SScript& r = m_pScript[m_wScriptPos];
        ++m_wScriptPos;

        // Original: the kinds a record makes are tested one by one here, not looked up
        // in kObjectKinds; the ranges are the table's (objects/kinds.h).
        const SSpriteDX* pSet = nullptr;
        WORD wBase = 0;
        if (r.wID <= kGroundLast) {
            pSet = pSpriteGround;
            wBase = kGroundFirst;
        } else if (r.wID >= kAlipl0First && r.wID <= kAlipl0Last) {
            pSet = pSpriteAlipl0;
            wBase = kAlipl0First;
        } else if (r.wID >= kStoneFirst && r.wID <= kStoneLast) {
            pSet = pSpriteStone;
            wBase = kStoneFirst;
        } else {
            continue;  // nothing to create; consumed without a word
        }
        if (r.byDirection > SCRIPT_RIGHT) {
            ErrorMsg("Invalid Direction : void CVelList::ProcessScript(void)", kErrorCaption, TRUE);
            continue;
        }

        // The frame starts just outside the display, touching the edge it enters from.
        const SSpriteDX* s = CVelObj::pFrameOf(pSet, static_cast<WORD>(r.wID - wBase));
        const int iHotX = s != nullptr ? s->sHotX : 0;
        const int iHotY = s != nullptr ? s->sHotY : 0;
        const int iWidth = s != nullptr ? s->sWidth : 0;
        const int iHeight = s != nullptr ? s->sHeight : 0;
        const int iW = static_cast<int>(pVelDraw->dwGetWidth());
        const int iH = static_cast<int>(pVelDraw->dwGetHeight());
        const int iPos = r.iPos < -kFarthest ? -kFarthest : r.iPos > kFarthest ? kFarthest : r.iPos;
        int iX = iPos;
        int iY = iPos;
        switch (r.byDirection) {
        case SCRIPT_TOP:
            iY = iHotY - iHeight;
            break;
        case SCRIPT_BOTTOM:
            iY = iH + (iHeight - iHotY);
            break;
        case SCRIPT_LEFT:
            iX = iHotX - iWidth;
            break;
        default:  // right: measured from the display's edge, behind the side panel
            iX = iW + (iWidth - iHotX);
            break;
        }

        if (r.wID <= kGroundLast) {
            // Ground from the top goes under everything already there.
            CVelObj* pGround = new CGround(iX, iY, r.wID, kLayerGround);
            if (r.byDirection == SCRIPT_TOP) CreateObjectHead(pGround);
            else CreateObjectTail(pGround);
        } else if (r.wID <= kAlipl0Last) {
            CreateObjectTail(new CAlipl0(iX, iY, r.wID, r.byPattern, kLayerAir));
        } else {
            CreateObjectTail(new CStone(iX, iY, r.wID, r.byPattern, kLayerAir));
        }
    }
}

void CVelList::SetScriptPos(WORD wPos) { m_wScriptPos = wPos; }
