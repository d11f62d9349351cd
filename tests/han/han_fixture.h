// Small hand-made fonts on disk, a display to print on, and a bare pixel
// buffer whose rows are padded past the width and guarded past the end.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/app_fixture.h"
#include "tests/support/files.h"

namespace hantest {

inline constexpr int kGlyphBytes = 32;
// KS glyph numbers the fixture fills: 가 (0xB0 0xA1), 각 (0xB0 0xA2), and the last syllable (0xC8 0xFE).
inline constexpr int kFullGlyph = 0;
inline constexpr int kTopRowGlyph = 1;
inline constexpr int kLastGlyph = 2349;

// 가 is a full 16 x 16 block; 각 only its top row; the last syllable a
// diagonal from the top left (row k, column k).
inline std::vector<BYTE> KSFont() {
    std::vector<BYTE> font(75200, 0);
    for (int i = 0; i < kGlyphBytes; ++i) font[kFullGlyph * kGlyphBytes + i] = 0xFF;
    font[kTopRowGlyph * kGlyphBytes] = font[kTopRowGlyph * kGlyphBytes + 1] = 0xFF;
    for (int k = 0; k < 16; ++k)
        font[kLastGlyph * kGlyphBytes + 2 * k + (k / 8)] = static_cast<BYTE>(0x80 >> (k % 8));
    return font;
}

// 'A' a full 8 x 16 block, 'B' only its top row, 'E' a 2 x 2 dot in rows 3
// and 4, columns 3 and 4; every other glyph blank.
inline std::vector<BYTE> EngFont() {
    std::vector<BYTE> font(4096, 0);
    for (int k = 0; k < 16; ++k) font['A' * 16 + k] = 0xFF;
    font['B' * 16] = 0xFF;
    font['E' * 16 + 3] = font['E' * 16 + 4] = 0x18;
    return font;
}

// Jamo font whose glyphs name themselves: an initial (set s, jamo j) holds
// s + 1 and j in bytes 0 and 1, a vowel in bytes 10 and 11, a final in bytes
// 20 and 21, so that a composed glyph tells which three were OR-ed.
inline std::vector<BYTE> JamoFont() {
    std::vector<BYTE> font(11520, 0);
    auto name = [&](int offset, int at, int s, int j) {
        font[offset + at] = static_cast<BYTE>(s + 1);
        font[offset + at + 1] = static_cast<BYTE>(j);
    };
    for (int s = 0; s < 8; ++s)
        for (int j = 1; j < 20; ++j) name((s * 20 + j) * 32, 0, s, j);
    for (int s = 0; s < 4; ++s)
        for (int j = 1; j < 22; ++j) name(5120 + (s * 22 + j) * 32, 10, s, j);
    for (int s = 0; s < 4; ++s)
        for (int j = 1; j < 28; ++j) name(7936 + (s * 28 + j) * 32, 20, s, j);
    return font;
}

// A locked-memory stand-in: width x height pixels, rows pitch bytes apart,
// 64 guard bytes after the last row; every byte starts as kBackground.
struct PixelBuffer {
    static constexpr BYTE kBackground = 0xEE;
    DWORD width;
    DWORD height;
    LONG pitch;
    std::vector<BYTE> bytes;
    PixelBuffer(DWORD w, DWORD h)
        : width(w), height(h), pitch(static_cast<LONG>(w + 16)),
          bytes(static_cast<std::size_t>(pitch) * h + 64, kBackground) {}
    BYTE* data() { return bytes.data(); }
    BYTE at(int x, int y) const { return bytes[static_cast<std::size_t>(y) * pitch + x]; }
    // Bytes outside the picture (row padding and the guard) still untouched.
    bool bOnlyInside() const {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const bool bInside = i < static_cast<std::size_t>(pitch) * height && (i % pitch) < width;
            if (!bInside && bytes[i] != kBackground) return false;
        }
        return true;
    }
    int Count(BYTE colour) const {
        int n = 0;
        for (DWORD y = 0; y < height; ++y)
            for (DWORD x = 0; x < width; ++x) n += at(static_cast<int>(x), static_cast<int>(y)) == colour;
        return n;
    }
};

class HanTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        WriteFile("ks.fnt", KSFont());
        WriteFile("eng.fnt", EngFont());
        WriteFile("jamo.fnt", JamoFont());
        pVelDraw = new CVelDraw(640, 480, 8);  // the display size the printing loop wraps at
    }

    void TearDown() override {
        m_pHan.reset();
        if (pVelWin == nullptr || pVelWin->hGetWnd() == nullptr) {
            // No window whose teardown would take them.
            delete pVelDraw;
            pVelDraw = nullptr;
            delete pVelWin;
            pVelWin = nullptr;
        }
        AppTest::TearDown();
    }

    std::string Path(const std::string& name) const { return m_dir.path() + "/" + name; }

    void WriteFile(const std::string& name, const std::vector<BYTE>& bytes) const { m_dir.File(name, bytes); }

    CVelHan& KS() {
        m_pHan = std::make_unique<CVelHan>(Path("ks.fnt").c_str(), Path("eng.fnt").c_str(), TRUE);
        return *m_pHan;
    }
    CVelHan& Jamo() {
        m_pHan = std::make_unique<CVelHan>(Path("jamo.fnt").c_str(), Path("eng.fnt").c_str(), FALSE);
        return *m_pHan;
    }

    // The window holder the reports go through, as at start-up before the
    // window exists.
    static void WindowHolder() { pVelWin = new CVelWin(); }

    // A real display, for the printing calls that lock a surface.
    void StartDisplay() {
        delete pVelDraw;
        pVelWin = new CVelWin();
        pVelDraw = new CVelDraw(640, 480, 8);
        ASSERT_TRUE(bOpenDisplay());
    }

    static void Print(CVelHan& han, PixelBuffer& buf, int x, int y, const char* text) {
        han.PutText(buf.data(), static_cast<WORD>(x), static_cast<WORD>(y), buf.pitch, text, buf.width, buf.height);
    }

    TempDir m_dir;
    std::unique_ptr<CVelHan> m_pHan;
};

}  // namespace hantest
