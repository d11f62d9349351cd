#include "platform/common/renderer_choice.h"

#include <gtest/gtest.h>

namespace {

struct RendererCase {
    const char* pGlRenderer;
    bool bSoftware;
};

class GlDrawsInSoftwareTest : public testing::TestWithParam<RendererCase> {};

TEST_P(GlDrawsInSoftwareTest, TellsACpuRasteriserFromAGpu) {
    EXPECT_EQ(plat::common::bGlDrawsInSoftware(GetParam().pGlRenderer), GetParam().bSoftware) << GetParam().pGlRenderer;
}

INSTANTIATE_TEST_SUITE_P(
    Renderers, GlDrawsInSoftwareTest,
    testing::Values(RendererCase{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, RendererCase{"softpipe", true},
                    RendererCase{"Mesa DRI Software Rasterizer", true}, RendererCase{"zink (llvmpipe (LLVM 15))", true},
                    RendererCase{"GDI Generic", true}, RendererCase{"Apple Software Renderer", true},
                    RendererCase{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                    RendererCase{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
                    RendererCase{"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
                    RendererCase{"virgl (Mesa Intel(R) Xe Graphics)", false}, RendererCase{"", false}));

}  // namespace
