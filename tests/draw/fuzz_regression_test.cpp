// Files the fuzzers found faults with, kept as cases: each must be refused
// (or loaded) cleanly, with the loader's own message.
#include <cstdio>
#include <string>
#include <vector>

#include "app/globals.h"
#include "draw/tile_map.h"
#include "tests/app/app_fixture.h"
#include "tests/support/files.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocation hooks (its header comes with clang only).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                          void (*)(const volatile void*));
#define TYVOK_ALLOCATION_HOOKS 1
#endif

namespace {

// The largest block asked for while a hook is installed (AddressSanitizer
// builds only; elsewhere 0).
std::size_t g_largestBlock = 0;
#if TYVOK_ALLOCATION_HOOKS
void NoteAllocation(const volatile void*, std::size_t size) {
    if (size > g_largestBlock) g_largestBlock = size;
}
void NoteFree(const volatile void*) {}
#endif

struct LargestAllocation {
    LargestAllocation() {
        g_largestBlock = 0;
#if TYVOK_ALLOCATION_HOOKS
        __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree);
#endif
    }
    ~LargestAllocation() {
#if TYVOK_ALLOCATION_HOOKS
        __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
#endif
    }
    std::size_t bytes() const { return g_largestBlock; }
};

const std::string kTileError = "STile *pLoadTile(char *pFileName)\n- Can't Load the Tile File !!";
const std::string kMapError = "SMap *pLoadMap(char *pFileName)\n- Can't Load the Map File !!";

std::vector<BYTE> Le16(std::initializer_list<unsigned> values) {
    std::vector<BYTE> b;
    for (unsigned v : values) {
        b.push_back(static_cast<BYTE>(v & 0xFF));
        b.push_back(static_cast<BYTE>(v >> 8));
    }
    return b;
}

// A 20 x 15 map of which only the first cells are there: the fuzzer's input
// that made the release of the refused map step from a null cell pointer.
std::vector<BYTE> CutShortMap() {
    std::vector<BYTE> b = Le16({20, 15});
    for (unsigned i = 0; i < 120; ++i) {
        const std::vector<BYTE> cell = Le16({i % 16});
        b.insert(b.end(), cell.begin(), cell.end());
    }
    return b;
}

class DrawFuzzRegressionTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        StartUp();
        plat::headless::Reports().clear();
    }
    void TearDown() override {
        pVelDraw->ReleaseMap(pMap);
        pVelDraw->ReleaseTile(pTile);
        pMap = nullptr;
        pTile = nullptr;
        AppTest::TearDown();
    }
    std::string Write(const std::string& name, const std::vector<BYTE>& bytes) {
        const std::string path = m_dir.path() + "/" + name;
        WriteFile(path, bytes);
        return path;
    }
    std::string LastReport() const {
        const auto& r = plat::headless::Reports();
        return r.empty() ? std::string() : r.back().text;
    }

    TempDir m_dir;
};

TEST_F(DrawFuzzRegressionTest, HeadersPromisingMoreThanTheFileHoldsAreRefused) {
    // Tiny files whose headers ask for gigabytes (a 65535 x 65535 map) or for
    // 64 MB of tiles: refused as any short file is.
    struct Case {
        const char* what;
        bool bTile;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"a map of 65535 x 65535 cells in 8 bytes", false, Le16({0xFFFF, 0xFFFF, 1, 2})},
        {"a map of 20 x 15 cells cut short", false, CutShortMap()},
        {"65535 tiles in 6 bytes", true, {32, 32, 0xFF, 0xFF, 1, 2}},
        {"two tiles without their attributes", true, [] {
             std::vector<BYTE> b{32, 32, 2, 0};
             b.resize(4 + 2 * 1024, 7);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::headless::Reports().clear();
        const LargestAllocation largest;
        if (c.bTile) {
            EXPECT_EQ(pVelDraw->pLoadTile(Write("f.til", c.bytes).c_str()), nullptr);
            EXPECT_EQ(LastReport(), kTileError);
        } else {
            EXPECT_EQ(pVelDraw->pLoadMap(Write("f.map", c.bytes).c_str()), nullptr);
            EXPECT_EQ(LastReport(), kMapError);
        }
        // Nothing of the promised size is asked for.
        EXPECT_LT(largest.bytes(), 1u << 20);
    }
}

TEST_F(DrawFuzzRegressionTest, ARefusedMapLeavesTheViewOfTheMapBeforeIt) {
    std::vector<BYTE> good = Le16({20, 15});
    good.resize(4 + 20 * 15 * 2, 0);
    pMap = pVelDraw->pLoadMap(Write("good.map", good).c_str());
    ASSERT_NE(pMap, nullptr);
    const WORD* pView = pMapCell;
    EXPECT_EQ(pVelDraw->pLoadMap(Write("short.map", CutShortMap()).c_str()), nullptr);
    EXPECT_EQ(LastReport(), kMapError);
    EXPECT_EQ(pMapCell, pView);
}

}  // namespace
