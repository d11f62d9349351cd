#include "fuzz/fuzz_engine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>

#include "base/globals.h"
#include "app/vel_win.h"
#include "app/win_main.h"
#include "draw/vel_draw.h"
#include "objects/kinds.h"
#include "objects/sprite_sets.h"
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

// Surfaces beyond video memory may take this much: several times the
// largest picture of the game.
constexpr std::size_t kSystemMemory = 4u << 20;

SSpriteDX* pLoadMade(const char* pName, const std::vector<std::vector<SHORT>>& frames) {
    WriteFile(pName, SpriteFile(frames));
    SSpriteDX* pSet = pVelDraw->pLoadSprite(pName);
    Require(pSet != nullptr, "a hand-made sprite set does not load");
    std::remove(pName);
    return pSet;
}

// A new folder named tyvok-fuzz-XXXXXX in base, or empty.
std::string MakeFolder(const std::string& base) {
    std::string name = base + "/tyvok-fuzz-XXXXXX";
    return ::mkdtemp(name.data()) != nullptr ? name : std::string();
}

// libFuzzer reads its arguments after LLVMFuzzerInitialize: inputs, corpus
// folders and the paths of the flags that name files become absolute here,
// before the target moves to its own folder.
void MakePathsAbsolute(int argc, char** argv) {
    static std::deque<std::string> g_kept;
    const std::string here = std::filesystem::current_path().string();
    const char* const flags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=", "-features_dir="};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string prefix;
        if (!arg.empty() && arg[0] == '-') {
            for (const char* f : flags)
                if (arg.rfind(f, 0) == 0) prefix = f;
            if (prefix.empty()) continue;
        }
        const std::string path = arg.substr(prefix.size());
        if (path.empty() || path[0] == '/') continue;
        g_kept.push_back(prefix + here + "/" + path);
        argv[i] = g_kept.back().data();
    }
}

std::vector<std::vector<SHORT>> Frames(int n, SHORT w, SHORT h) {
    return std::vector<std::vector<SHORT>>(static_cast<std::size_t>(n),
                                           {static_cast<SHORT>(w / 2), static_cast<SHORT>(h / 2), w, h});
}

}  // namespace

void StartEngine(int* pArgc, char*** pArgv, const EngineParts& parts) {
    MakePathsAbsolute(*pArgc, *pArgv);
    const char* pBase = std::getenv("TYVOK_FUZZ_TMP");
    std::string dir = MakeFolder(pBase != nullptr && *pBase != '\0' ? pBase : "/dev/shm");
    if (dir.empty() && pBase == nullptr) dir = MakeFolder("/tmp");
    if (dir.empty() || ::chdir(dir.c_str()) != 0) {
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
    // A card of the game's era and little system memory beside it: a file
    // that asks for a large surface takes the game's own way out (the
    // creation fails and is reported) instead of costing every input time.
    plat::control::SetVideoMemory(plat::control::kDefaultVideoMemory);
    plat::control::SetSystemMemory(kSystemMemory);

    pVelWin = new CVelWin();
    pVelDraw = new CVelDraw(640, 480, 8);
    Require(bOpenDisplay(), "the display does not start");
    if (parts.bSound) {
        pVelSound = new CVelSound();
        bSoundOn = TRUE;
        StartSound();
        Require(bSoundOn, "the effects device does not start");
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

void Require(bool bOk, const char* pWhat) {
    const auto& reports = plat::headless::Reports();
    if (bOk && reports.empty()) return;
    std::fprintf(stderr, "fuzz: %s\n", pWhat);
    for (const auto& r : reports) std::fprintf(stderr, "fuzz: reported: %s (%s)\n", r.text.c_str(), r.caption.c_str());
    std::abort();
}

namespace {

// All of the bytes at the start of the file, however many writes it takes.
bool bWriteAll(int fd, const std::uint8_t* pData, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::pwrite(fd, pData + done, size - done, static_cast<off_t>(done));
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void WriteFile(const char* pName, const std::uint8_t* pData, std::size_t size) {
    // Written over in place and then cut to size, without a stream: emptying
    // the file first would free its pages only for the write to take them
    // again, and a stream costs a buffer, for every input.
    const int fd = ::open(pName, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    bool bOk = fd >= 0 && bWriteAll(fd, pData, size);
    bOk = bOk && ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    if (fd >= 0 && ::close(fd) != 0) bOk = false;
    if (!bOk) {
        std::perror("fuzz: writing the input");
        std::abort();
    }
}

void WriteFile(const char* pName, const std::vector<BYTE>& bytes) { WriteFile(pName, bytes.data(), bytes.size()); }

InputFile::InputFile(const char* pName) : m_fd(::open(pName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {
    if (m_fd < 0) {
        std::perror("fuzz: making the input file");
        std::abort();
    }
}

InputFile::~InputFile() { ::close(m_fd); }

void InputFile::Write(const std::uint8_t* pData, std::size_t size) {
    // A longer file than before is as long as what was written.
    if (!bWriteAll(m_fd, pData, size) || (size < m_size && ::ftruncate(m_fd, static_cast<off_t>(size)) != 0)) {
        std::perror("fuzz: writing the input");
        std::abort();
    }
    m_size = size;
}

void EndCase() {
    // TYVOK_FUZZ_REPORTS=1 shows what the game reported for each input (to see
    // which way a seed goes).
    static const bool bShow = std::getenv("TYVOK_FUZZ_REPORTS") != nullptr;
    if (bShow)
        for (const auto& r : plat::headless::Reports())
            std::fprintf(stderr, "fuzz: reported: %s (%s)\n", r.text.c_str(), r.caption.c_str());
    plat::headless::Reports().clear();
    plat::headless::EffectStarts().clear();
    plat::headless::EffectCounts().clear();
    plat::headless::MusicLog().clear();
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

std::vector<BYTE> MapFile(WORD wWidth, WORD wHeight, WORD wTiles) {
    std::vector<BYTE> out;
    Put16(out, wWidth);
    Put16(out, wHeight);
    for (unsigned i = 0; i < static_cast<unsigned>(wWidth) * wHeight; ++i) Put16(out, (i * 7u) % wTiles);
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
    // Each kind's frames: small plain rectangles of about the size the data draws.
    struct SSize {
        SHORT w, h;
    };
    static const SSize kSizes[kKindCount] = {{40, 40}, {32, 36}, {4, 10}, {34, 30}, {6, 6}, {24, 24}, {48, 48}};
    for (int k = 0; k < kKindCount; ++k)
        SpriteSetOf(k) = pLoadMade(kObjectKinds[k].pSpriteFile, Frames(kObjectKinds[k].wFrames, kSizes[k].w, kSizes[k].h));
}

void ReleaseStageSprites() {
    for (int k = 0; k < kKindCount; ++k) {
        pVelDraw->ReleaseSprite(SpriteSetOf(k));
        SpriteSetOf(k) = nullptr;
    }
}

}  // namespace fuzz
