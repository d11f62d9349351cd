// The display service: surfaces in plain memory with padded rows, copies
// refused when they do not fit, the colour key range, loss and restore,
// the video- and system-memory budgets, the flipping chain.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/display.h"
#include "platform/testing/display_control.h"
#include "platform/testing/headless.h"

using namespace plat;

namespace {

// The display's budgets and failure switches live outside the DirectDraw object, so the control
// state is reset both before and after each test.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Configure({});
        control::ResetDisplay();
        ASSERT_EQ(DirectDrawCreate(nullptr, &m_pDD, nullptr), DD_OK);
    }
    void TearDown() override {
        m_pDD->Release();
        control::ResetDisplay();
    }

    // The caller owns the surface and must release it. The check is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value, so after a failed creation the caller
    // still gets the pointer, which may be null.
    DirectDrawSurface* Offscreen(DWORD w, DWORD h, DWORD memory = DDSCAPS_SYSTEMMEMORY) {
        DDSURFACEDESC d{};
        d.dwSize = sizeof d;
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        d.dwWidth = w;
        d.dwHeight = h;
        d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | memory;
        DirectDrawSurface* p = nullptr;
        EXPECT_EQ(m_pDD->CreateSurface(&d, &p, nullptr), DD_OK);
        return p;
    }

    // A null destination rectangle fills the whole surface. A failed ASSERT here leaves only this
    // helper, and the test that called it goes on.
    static void Fill(DirectDrawSurface* p, BYTE value) {
        DDBLTFX fx{sizeof(DDBLTFX), value};
        ASSERT_EQ(p->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    }

    // Rows are lPitch bytes apart, not the width, so the offset must use the pitch. It reads the
    // memory directly, without a lock.
    static BYTE Pixel(DirectDrawSurface* p, int x, int y) {
        return p->pPixels()[static_cast<std::size_t>(y) * p->lPitch() + x];
    }

    // Created in SetUp and released in TearDown. A test that releases it itself must put a new one
    // here, or TearDown would release it twice.
    DirectDraw* m_pDD = nullptr;
};

TEST_F(DisplayTest, RowsArePaddedBeyondTheWidthAndLockGivesThePitch) {
    for (DWORD w : {1u, 5u, 16u, 500u, 640u}) {
        DirectDrawSurface* p = Offscreen(w, 3);
        DDSURFACEDESC d{};
        ASSERT_EQ(p->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        // The pitch must be strictly greater, even for widths such as 16 and 640, so code that
        // steps through rows by the width fails at once.
        EXPECT_GT(d.lPitch, static_cast<LONG>(w)) << w;
        EXPECT_EQ(d.dwWidth, w);
        EXPECT_EQ(d.lpSurface, p->pPixels());
        // Writing every row by the pitch stays inside the surface.
        for (DWORD y = 0; y < 3; ++y) std::memset(static_cast<BYTE*>(d.lpSurface) + y * d.lPitch, 7, w);
        EXPECT_EQ(p->Unlock(nullptr), DD_OK);
        p->Release();
    }
}

TEST_F(DisplayTest, CopiesThatDoNotFitAreRefusedAndWriteNothing) {
    DirectDrawSurface* dst = Offscreen(20, 10);
    DirectDrawSurface* src = Offscreen(8, 8);
    Fill(dst, 1);
    Fill(src, 2);
    // The target is 20 x 10. From x = 12 the 8 columns end exactly at 20 and fit, while from 13
    // they would end at 21. The huge x is -16 when read as signed, so a signed check of the right
    // edge alone would let it through.
    struct Case {
        DWORD x, y;
        RECT rc;
        bool ok;
    } cases[] = {
        {0, 0, {0, 0, 8, 8}, true},      {12, 2, {0, 0, 8, 8}, true},    {13, 0, {0, 0, 8, 8}, false},
        {0, 3, {0, 0, 8, 8}, false},     {0, 0, {-1, 0, 7, 8}, false},   {0, 0, {0, 0, 9, 8}, false},
        {0, 0, {4, 4, 2, 8}, false},     {19, 9, {7, 7, 8, 8}, true},    {0xFFFFFFF0u, 0, {0, 0, 8, 8}, false},
    };
    for (const Case& c : cases) {
        // Filled again for each case, so that the 2s of an earlier accepted copy are not taken for
        // a write by a refused one.
        Fill(dst, 1);
        const HRESULT h = dst->BltFast(c.x, c.y, src, &c.rc, DDBLTFAST_WAIT);
        EXPECT_EQ(h == DD_OK, c.ok) << c.x << "," << c.y;
        if (c.ok) continue;
        EXPECT_EQ(h, DDERR_INVALIDRECT);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) ASSERT_EQ(Pixel(dst, x, y), 1) << "written at " << x << "," << y;
    }
    src->Release();
    dst->Release();
}

TEST_F(DisplayTest, ColourKeySkipsTheWholeRangeOnlyWhenAsked) {
    DirectDrawSurface* dst = Offscreen(6, 1);
    DirectDrawSurface* src = Offscreen(6, 1);
    const BYTE row[6] = {189, 190, 191, 192, 193, 194};
    std::memcpy(plat::control::pPixelsForTest(src), row, 6);
    // Both ends of the key belong to it: 190, 191 and 192 are skipped, and the neighbours 189 and
    // 193 are copied.
    DDCOLORKEY key{190, 192};
    ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    RECT rc{0, 0, 6, 1};

    // The target starts at 0, a value the source row does not hold, so a skipped pixel can be told
    // from a copied one.
    Fill(dst, 0);
    ASSERT_EQ(dst->BltFast(0, 0, src, &rc, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY), DD_OK);
    const BYTE keyed[6] = {189, 0, 0, 0, 193, 194};
    EXPECT_EQ(std::memcmp(dst->pPixels(), keyed, 6), 0);

    Fill(dst, 0);
    // The key is still set on the source, but without DDBLTFAST_SRCCOLORKEY it has no effect and
    // the whole row arrives.
    ASSERT_EQ(dst->BltFast(0, 0, src, &rc, DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(std::memcmp(dst->pPixels(), row, 6), 0);
    src->Release();
    dst->Release();
}

TEST_F(DisplayTest, CopiesOntoTheSameSurfaceReadEverySourcePixelBeforeWritingAny) {
    // Odd sizes and positions, rectangles moved by a few pixels every way
    // (overlapping) and far (apart), with and without the key: the result is
    // what a copy from a snapshot of the surface gives.
    constexpr int kW = 37, kH = 23;
    DirectDrawSurface* p = Offscreen(kW, kH);
    DDCOLORKEY key{40, 43};
    ASSERT_EQ(p->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    // The seed is fixed, so a failure comes back with the same pixels on the next run.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> value(30, 50);  // about a fifth in the key range
    const RECT rects[] = {{3, 2, 30, 19}, {0, 0, 17, 5}, {5, 7, 6, 8}, {1, 1, 36, 22}};
    for (DWORD flags : {DDBLTFAST_WAIT, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY}) {
        for (const RECT& rc : rects) {
            for (int dy = -3; dy <= 3; ++dy) {
                for (int dx : {-17, -3, -1, 0, 1, 2, 5, 16}) {
                    const LONG x = rc.left + dx, y = rc.top + dy;
                    const LONG w = rc.right - rc.left, h = rc.bottom - rc.top;
                    // Moves that would leave the surface are passed over, since BltFast refuses
                    // them and the ASSERT below would end the test.
                    if (x < 0 || y < 0 || x + w > kW || y + h > kH) continue;
                    for (int row = 0; row < kH; ++row)
                        for (int col = 0; col < kW; ++col)
                            plat::control::pPixelsForTest(p)[row * p->lPitch() + col] = static_cast<BYTE>(value(rng));
                    // The snapshot is what the result is judged by. A plain left-to-right copy
                    // moved one pixel to the right would read pixels it had just written and smear
                    // the first one along the row.
                    BYTE before[kH][kW];
                    for (int row = 0; row < kH; ++row)
                        for (int col = 0; col < kW; ++col) before[row][col] = Pixel(p, col, row);
                    ASSERT_EQ(p->BltFast(static_cast<DWORD>(x), static_cast<DWORD>(y), p, &rc, flags), DD_OK);
                    for (int row = 0; row < kH; ++row) {
                        for (int col = 0; col < kW; ++col) {
                            // The old value stays the expected one outside the target rectangle
                            // and wherever the source pixel is keyed out.
                            BYTE want = before[row][col];
                            if (col >= x && col < x + w && row >= y && row < y + h) {
                                // Maps a target pixel back to its source. For the rectangle at (3,
                                // 2) moved by (2, 1), the target starts at (5, 3), so pixel (6, 4)
                                // comes from (4, 3).
                                const BYTE s = before[row - y + rc.top][col - x + rc.left];
                                const bool bKeyedOut = (flags & DDBLTFAST_SRCCOLORKEY) != 0 && s >= 40 && s <= 43;
                                if (!bKeyedOut) want = s;
                            }
                            ASSERT_EQ(Pixel(p, col, row), want)
                                << "flags " << flags << " by " << dx << "," << dy << " at " << col << "," << row;
                        }
                    }
                }
            }
        }
    }
    p->Release();
}

TEST_F(DisplayTest, LostSurfacesRefuseWorkUntilRestored) {
    DirectDrawSurface* a = Offscreen(4, 4);
    DirectDrawSurface* b = Offscreen(4, 4);
    MarkAllSurfacesLost();
    DDSURFACEDESC d{};
    RECT rc{0, 0, 4, 4};
    EXPECT_EQ(a->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(a->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(a->BltFast(0, 0, b, &rc, DDBLTFAST_WAIT), DDERR_SURFACELOST);
    // Restore brings back one surface only. A copy needs both its source and its target restored,
    // as the next calls show.
    EXPECT_EQ(a->Restore(), DD_OK);
    EXPECT_EQ(a->IsLost(), DD_OK);
    EXPECT_EQ(a->BltFast(0, 0, b, &rc, DDBLTFAST_WAIT), DDERR_SURFACELOST);  // the source is still lost
    EXPECT_EQ(b->Restore(), DD_OK);
    EXPECT_EQ(a->BltFast(0, 0, b, &rc, DDBLTFAST_WAIT), DD_OK);
    // From here Restore itself fails, so the surfaces stay lost. They must still be released, and
    // the count of live surfaces must reach zero.
    control::SetRestoreFails(true);
    MarkAllSurfacesLost();
    EXPECT_TRUE(Failed(a->Restore()));
    a->Release();
    b->Release();
    EXPECT_EQ(control::LiveSurfaces(), 0);
}

TEST_F(DisplayTest, VideoAndSystemMemoryRunOutAndAreGivenBack) {
    // One body serves both kinds of memory: each case carries its own budget setter, the error
    // expected when it is full, and the method that tells how much is free.
    struct Case {
        const char* what;
        DWORD dwCaps;
        void (*setBudget)(std::size_t);
        HRESULT hFull;
        std::size_t (DirectDraw::*free)() const;
    } cases[] = {
        {"video memory", DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY, control::SetVideoMemory,
         DDERR_OUTOFVIDEOMEMORY, &DirectDraw::VideoMemoryFree},
        {"system memory", DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, control::SetSystemMemory, DDERR_OUTOFMEMORY,
         &DirectDraw::SystemMemoryFree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The object from SetUp is replaced, with the budget set after the reset and before the
        // new object is created. TearDown then releases the last one made.
        m_pDD->Release();
        control::ResetDisplay();
        c.setBudget(100000);
        ASSERT_EQ(DirectDrawCreate(nullptr, &m_pDD, nullptr), DD_OK);
        DDSURFACEDESC d{};
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        d.dwWidth = 400;
        d.dwHeight = 300;
        d.ddsCaps.dwCaps = c.dwCaps;
        DirectDrawSurface* p = nullptr;
        // 400 x 300 needs at least 120000 bytes, over the budget of 100000, and the pointer stays
        // null.
        EXPECT_EQ(m_pDD->CreateSurface(&d, &p, nullptr), c.hFull);
        EXPECT_EQ(p, nullptr);
        // 400 x 150 needs at least 60000 bytes and fits once. That leaves less than 40000, too
        // little for a second one.
        d.dwHeight = 150;
        ASSERT_EQ(m_pDD->CreateSurface(&d, &p, nullptr), DD_OK);
        EXPECT_EQ(p->bInVideoMemory(), (c.dwCaps & DDSCAPS_VIDEOMEMORY) != 0);
        EXPECT_LT((m_pDD->*c.free)(), 100000u);
        DirectDrawSurface* q = nullptr;
        EXPECT_EQ(m_pDD->CreateSurface(&d, &q, nullptr), c.hFull) << "the first one holds most of it";
        p->Release();
        // The free amount must return to the full budget, row padding included, or repeated
        // creation would slowly use it up.
        EXPECT_EQ((m_pDD->*c.free)(), 100000u);
    }
    control::ResetDisplay();
}

TEST_F(DisplayTest, AbsurdSizesAreRefused) {
    DDSURFACEDESC d{};
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    // Zero in either direction, a width that is negative when read as signed, and a product of
    // 10,000,000,000, which does not fit 32 bits and would wrap to a size that looks possible.
    for (auto [w, h] : {std::pair<DWORD, DWORD>{0, 10}, {10, 0}, {0xFFFF8000u, 4}, {100000, 100000}}) {
        d.dwWidth = w;
        d.dwHeight = h;
        DirectDrawSurface* p = nullptr;
        EXPECT_TRUE(Failed(m_pDD->CreateSurface(&d, &p, nullptr))) << w << "x" << h;
        EXPECT_EQ(p, nullptr);
    }
}

}  // namespace
