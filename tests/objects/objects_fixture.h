// The engine started as the program starts it, with hand-made sprite sets and
// a probe kind that records what the list does with it.
#pragma once

#include <string>
#include <vector>

#include "base/globals.h"
#include "draw/sprite.h"
#include "objects/vel_list.h"
#include "objects/vel_obj.h"
#include "platform/testing/display_control.h"
#include "tests/app/app_fixture.h"

namespace objtest {

struct FrameSpec {
    SHORT hotX, hotY, width, height;
};

// Frame f's pixel (x, y) holds iBase + f * 64 + y * 16 + x, modulo 253 (never
// the key): distinct within a frame up to 16 wide.
inline BYTE Pixel(int iBase, int f, int x, int y) { return static_cast<BYTE>((iBase + f * 64 + y * 16 + x) % 253); }

// A set made as the loader makes one, with colour-keyed surfaces (key 253).
inline SSpriteDX* pMakeSet(const std::vector<FrameSpec>& frames, int iBase = 1) {
    SSpriteDX* pSet = pNewSpriteSet(static_cast<WORD>(frames.size()));
    for (std::size_t f = 0; f < frames.size(); ++f) {
        SSpriteDX& s = pSet[f];
        s.sHotX = frames[f].hotX;
        s.sHotY = frames[f].hotY;
        s.sWidth = frames[f].width;
        s.sHeight = frames[f].height;
        s.pSurface = pVelDraw->pCreateOffScreen(static_cast<DWORD>(s.sWidth), static_cast<DWORD>(s.sHeight));
        pVelDraw->hSetColorKey(s.pSurface, 253, 253);
        BYTE* p = plat::control::pPixelsForTest(s.pSurface);
        for (int y = 0; y < s.sHeight; ++y)
            for (int x = 0; x < s.sWidth; ++x)
                p[y * s.pSurface->lPitch() + x] = Pixel(iBase, static_cast<int>(f), x, y);
    }
    return pSet;
}

// What the probes did, in order: "P<name>" for a Process, "D<name>" for a
// drawing, "~<name>" for a deletion.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Any object kind with the fields a test checks exposed: Probe<CStone>(...)
// is a CStone made with CStone's own constructors.
template <typename T>
class Probe : public T {
public:
    using T::T;
    int iX() const { return this->m_iX; }
    int iY() const { return this->m_iY; }
    SHORT sVX() const { return this->m_sVX; }
    SHORT sVY() const { return this->m_sVY; }
    int iEnergy() const { return this->m_iEnergy; }
    BYTE byLive() const { return this->m_bLive; }
};

// A kind that draws from a set it is given and can be told to die or to
// spawn a follower at the tail during its Process.
class CProbe : public CVelObj {
public:
    CProbe(std::string name, int iX, int iY, WORD wID, const SSpriteDX* pSet = nullptr)
        : m_Name(std::move(name)), m_pSet(pSet) {
        SetCommon(iX, iY, wID, 200);
    }
    ~CProbe() override { Log().push_back("~" + m_Name); }

    void Process() override;
    void PutSpriteDX() override {
        Log().push_back("D" + m_Name);
        PutSpriteClipped(m_pSet);
    }
    void GetRect(WORD wFrame, int* pLeft, int* pTop, int* pRight, int* pBottom) override {
        GetAnchoredRect(m_pSet, wFrame, m_iX, m_iY, pLeft, pTop, pRight, pBottom);
    }
    WORD GetFrame() override { return m_wFrame; }

    const std::string& Name() const { return m_Name; }
    BOOL bLeave(WORD wFrame) { return bLeaveTest(m_pSet, wFrame); }
    int iPutX() const { return m_iPutX; }
    int iPutY() const { return m_iPutY; }
    BYTE byLive() const { return m_bLive; }
    DWORD dwCount() const { return m_dwCount; }
    void SetEnergy(int i) { m_iEnergy = i; }
    void MoveTo(int iX, int iY) {
        m_iX = iX;
        m_iY = iY;
    }
    void SetFrame(WORD w) { m_wFrame = w; }

    int m_iDieAt = 0;              // dies in this Process call (count from 1)
    std::string m_SpawnName;       // spawns a probe of this name at the tail, once
    WORD m_wSpawnID = 0;

private:
    std::string m_Name;
    const SSpriteDX* m_pSet;
};

inline void CProbe::Process() {
    ++m_dwCount;
    Log().push_back("P" + m_Name);
    if (m_iDieAt != 0 && m_dwCount == static_cast<DWORD>(m_iDieAt)) m_bLive = 0;
    if (!m_SpawnName.empty()) {
        auto* pFollower = new CProbe(m_SpawnName, m_iX, m_iY, m_wSpawnID, m_pSet);
        m_SpawnName.clear();
        pVelList->CreateObjectTail(pFollower);
    }
}

}  // namespace objtest

class ObjectsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        StartUp();
        plat::headless::Reports().clear();
        objtest::Log().clear();
        dwScore = 0;
        wTask = TASK_PLAY;
        byLoadedStage = 1;
    }
    void TearDown() override {
        if (pVelList != nullptr) pVelList->RemoveAllObject();
        for (SSpriteDX** pp : {&pSpriteGround, &pSpritePelox, &pSpriteShotPelox, &pSpriteAlipl0, &pSpriteShotAlipl0,
                               &pSpriteStone, &pSpriteExplosion}) {
            DeleteSpriteSet(*pp);
            *pp = nullptr;
        }
        for (SSpriteDX* p : m_Sets) DeleteSpriteSet(p);
        wTask = TASK_INIT;
        AppTest::TearDown();
    }

    // The effects device and one effect of the data, as a stage loads them,
    // with the play counts from zero; null (and a failure) when either fails.
    static LPDIRECTSOUNDBUFFER pLoadEffect(const char* pName) {
        bSoundOn = pVelSound->bInit(pVelWin->hGetWnd());
        EXPECT_TRUE(bSoundOn);
        LPDIRECTSOUNDBUFFER p = bSoundOn ? pVelSound->pLoadWave(pName) : nullptr;
        EXPECT_NE(p, nullptr) << pName;
        plat::headless::EffectCounts().clear();
        return p;
    }
    static void ReleaseEffect(LPDIRECTSOUNDBUFFER& p) {
        if (p != nullptr) p->Release();
        p = nullptr;
        bSoundOn = FALSE;
    }

    SSpriteDX* pSet(const std::vector<objtest::FrameSpec>& frames, int iBase = 1) {
        m_Sets.push_back(objtest::pMakeSet(frames, iBase));
        return m_Sets.back();
    }

    static BYTE Back(int x, int y) {
        const LPDIRECTDRAWSURFACE pBack = pVelDraw->pGetDDSB();
        return pBack->pPixels()[static_cast<std::size_t>(y) * pBack->lPitch() + x];
    }
    static void ClearBack(BYTE value = 0) { pVelDraw->bFillBack(value); }

    std::vector<SSpriteDX*> m_Sets;
};
