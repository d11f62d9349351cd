#include "fuzz/fuzz_engine.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/globals.h"
#include "app/vel_win.h"
#include "app/win_main.h"
#include "draw/vel_draw.h"
#include "objects/vel_list.h"
#include "objects/vel_trig.h"
#include "platform/testing/display_control.h"
#include "platform/testing/headless.h"
#include "platform/window.h"
#include "sound/vel_sound.h"

namespace fuzz {

namespace {

void Put16(std::vector<BYTE>& out, unsigned v) {
    out.push_back(static_cast<BYTE>(v & 0xFF));
    out.push_back(static_cast<BYTE>((v >> 8) & 0xFF));
}

void Put32(std::vector<BYTE>& out, unsigned v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

SSpriteDX* pLoadMade(const char* pName, const std::vector<std::vector<SHORT>>& frames) {
    WriteFile(pName, SpriteFile(frames));
    SSpriteDX* pSet = pVelDraw->pLoadSprite(pName);
    if (pSet == nullptr) {
        std::fprintf(stderr, "fuzz: the hand-made sprite set %s does not load\n", pName);
        std::abort();
    }
    std::remove(pName);
    return pSet;
}

std::vector<std::vector<SHORT>> Frames(int n, SHORT w, SHORT h) {
    return std::vector<std::vector<SHORT>>(static_cast<std::size_t>(n),
                                           {static_cast<SHORT>(w / 2), static_cast<SHORT>(h / 2), w, h});
}

}  // namespace

void StartEngine(const EngineParts& parts) {
    // In memory where there is a tmpfs: every input is written as a file.
    char shm[] = "/dev/shm/tyvok-fuzz-XXXXXX";
    char tmp[] = "/tmp/tyvok-fuzz-XXXXXX";
    const char* dir = ::mkdtemp(shm);
    if (dir == nullptr) dir = ::mkdtemp(tmp);
    if (dir == nullptr || ::chdir(dir) != 0) {
        std::perror("fuzz: temporary folder");
        std::abort();
    }
    static std::string g_dir;
    g_dir = dir;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_dir, ignored);
    });
    plat::headless::Config config;
    config.bNoSound = !parts.bSound;
    plat::headless::Configure(config);
    plat::control::ResetDisplay();
    // Room for the largest surfaces a file may ask for, as a card with more memory would give.
    plat::control::SetVideoMemory(64u << 20);

    pVelWin = new CVelWin();
    pVelDraw = new CVelDraw(640, 480, 8);
    if (!pVelWin->bRegisterClass(kClassName) || pVelWin->hCreateWindow(kClassName) == nullptr ||
        !pVelDraw->bInit(pVelWin->hGetWnd())) {
        std::fprintf(stderr, "fuzz: the display does not start\n");
        std::abort();
    }
    if (parts.bSound) {
        pVelSound = new CVelSound();
        bSoundOn = pVelSound->bInit(pVelWin->hGetWnd());
    }
    if (parts.bObjects) {
        pVelList = new CVelList();
        pVelTrig = new CVelTrig();
        pVelTrig->MakeSin();
        pVelTrig->MakeCos();
        MakeStageSprites();
    }
    bActive = TRUE;
    wTask = TASK_PLAY;
    EndCase();
}

void WriteFile(const char* pName, const std::uint8_t* pData, std::size_t size) {
    std::FILE* f = std::fopen(pName, "wb");
    if (f == nullptr || (size != 0 && std::fwrite(pData, 1, size, f) != size) || std::fclose(f) != 0) {
        std::perror("fuzz: writing the input");
        std::abort();
    }
}

void WriteFile(const char* pName, const std::vector<BYTE>& bytes) { WriteFile(pName, bytes.data(), bytes.size()); }

void EndCase() {
    plat::headless::Reports().clear();
    plat::MSG m;
    while (plat::PeekMessage(&m)) plat::GetMessage(&m);  // the quit request too
}

std::vector<BYTE> SpriteFile(const std::vector<std::vector<SHORT>>& frames) {
    std::vector<BYTE> out;
    Put16(out, static_cast<unsigned>(frames.size()));
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const auto& spec = frames[f];
        const int w = spec[2];
        const int h = spec[3];
        Put32(out, 0);      // reserved
        Put32(out, 253);    // key low
        Put32(out, 253);    // key high
        for (SHORT v : spec) Put16(out, static_cast<WORD>(v));
        for (int y = 0; y < h; ++y) {
            // One keyed pixel at the left, the rest opaque.
            Put16(out, 1);
            Put16(out, 1);
            Put16(out, static_cast<unsigned>(w - 1));
            for (int x = 1; x < w; ++x) out.push_back(static_cast<BYTE>((f * 31 + y * 7 + x) % 250 + 1));
        }
    }
    return out;
}

std::vector<BYTE> TileFile(int iTiles) {
    std::vector<BYTE> out{32, 32};
    Put16(out, static_cast<unsigned>(iTiles));
    for (int t = 0; t < iTiles; ++t)
        for (int i = 0; i < 32 * 32; ++i) out.push_back(static_cast<BYTE>(t * 16 + i % 32));
    for (int t = 0; t < iTiles; ++t) out.push_back(static_cast<BYTE>(t));
    return out;
}

std::vector<BYTE> FontBytes(std::size_t size, std::uint32_t seed) {
    std::vector<BYTE> out(size);
    std::uint32_t s = seed;
    for (BYTE& b : out) {
        s = s * 214013u + 2531011u;
        b = static_cast<BYTE>(s >> 16);
    }
    return out;
}

void MakeStageSprites() {
    pSpriteGround = pLoadMade("GROUND.SPR", Frames(7, 40, 40));
    pSpritePelox = pLoadMade("PELOX.SPR", Frames(5, 32, 36));
    pSpriteShotPelox = pLoadMade("SPELOX0.SPR", Frames(1, 4, 10));
    pSpriteAlipl0 = pLoadMade("ALIPL0.SPR", Frames(9, 34, 30));
    pSpriteShotAlipl0 = pLoadMade("SALIPL0.SPR", Frames(1, 6, 6));
    pSpriteStone = pLoadMade("STONE.SPR", Frames(2, 24, 24));
    pSpriteExplosion = pLoadMade("EXPLODE.SPR", Frames(22, 48, 48));
}

void ReleaseStageSprites() {
    for (SSpriteDX** pp : {&pSpriteGround, &pSpritePelox, &pSpriteShotPelox, &pSpriteAlipl0, &pSpriteShotAlipl0,
                           &pSpriteStone, &pSpriteExplosion}) {
        pVelDraw->ReleaseSprite(*pp);
        *pp = nullptr;
    }
}

}  // namespace fuzz
