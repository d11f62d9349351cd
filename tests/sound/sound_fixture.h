// A headless platform with a game window holder, so that reports land in the
// record; helpers for hand-made RIFF bytes and scratch files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/globals.h"
#include "app/vel_win.h"
#include "platform/testing/display_control.h"
#include "platform/testing/headless.h"
#include "platform/window.h"
#include "tests/support/files.h"

namespace soundtest {

using Bytes = std::vector<unsigned char>;

// One piece of a fixture: a four-character code, or a little-endian number.
struct Piece {
    Bytes bytes;
    Piece(const char* fourcc) : bytes(fourcc, fourcc + 4) {}  // NOLINT: fixtures read as tables
    static Piece U16(std::uint16_t v) { return Piece(Bytes{static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)}); }
    static Piece U32(std::uint32_t v) {
        return Piece(Bytes{static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                           static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)});
    }
    static Piece Raw(Bytes b) { return Piece(std::move(b)); }

private:
    explicit Piece(Bytes b) : bytes(std::move(b)) {}
};

inline Bytes Join(std::initializer_list<Piece> pieces) {
    Bytes out;
    for (const Piece& p : pieces) out.insert(out.end(), p.bytes.begin(), p.bytes.end());
    return out;
}

inline Piece U16(std::uint16_t v) { return Piece::U16(v); }
inline Piece U32(std::uint32_t v) { return Piece::U32(v); }
inline Piece Raw(Bytes b) { return Piece::Raw(std::move(b)); }
// Big-endian numbers, as MIDI files hold them.
inline Piece B16(std::uint16_t v) { return Raw({static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)}); }
inline Piece B32(std::uint32_t v) {
    return Raw({static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)});
}

// One scratch folder for the process, emptied after every test.
inline const TempDir& Scratch() {
    static const TempDir dir;
    return dir;
}
inline std::filesystem::path ScratchDir() { return Scratch().path(); }
inline std::string WriteScratch(const std::string& name, const Bytes& bytes) { return Scratch().File(name, bytes); }
inline void EmptyScratch() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(ScratchDir(), ec)) std::filesystem::remove_all(e.path(), ec);
}

// Open file descriptors of this process, to see that a load closed its file.
inline int OpenFiles() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override { Start({}); }

    void Start(plat::headless::Config config) {
        plat::headless::Configure(std::move(config));
        plat::control::ResetDisplay();
        delete pVelWin;
        pVelWin = new CVelWin();
        TakeQuit();
    }

    void TearDown() override {
        TakeQuit();
        delete pVelWin;
        pVelWin = nullptr;
        EmptyScratch();
    }

    // Whether a report asked the program to quit (and forgets that it did).
    static bool TakeQuit() {
        plat::MSG m;
        if (!plat::PeekMessage(&m) || m.message != plat::WM_QUIT) return false;
        plat::GetMessage(&m);
        return true;
    }

    static std::vector<std::string> ReportTexts() {
        std::vector<std::string> texts;
        for (const auto& r : plat::headless::Reports()) {
            EXPECT_EQ(r.caption, "Error !! - Galvane");
            texts.push_back(r.text);
        }
        return texts;
    }
};

}  // namespace soundtest
