/*
 * Checks three decisions behind the choice of a renderer: whether an OpenGL renderer string names
 * a CPU rasteriser, which plan follows from the name asked for and the presence of a GPU, and
 * whether a device folder shows a GPU. Each has a table of cases run through its own parameterised
 * fixture. The functions are tested apart, with the GPU answer given to the plan cases as a plain
 * bool, so that only the device cases touch the disk.
 */
#include "platform/sdl/helpers/renderer_choice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct RendererCase {
    const char* pGlRenderer;
    bool bSoftware;
};

class GlDrawsInSoftwareTest : public testing::TestWithParam<RendererCase> {};

TEST_P(GlDrawsInSoftwareTest, TellsACpuRasteriserFromAGpu) {
    EXPECT_EQ(plat::sdl::bGlDrawsInSoftware(GetParam().pGlRenderer), GetParam().bSoftware) << GetParam().pGlRenderer;
}

// No single shared word decides: the AMD string mentions LLVM and the Intel one Mesa, yet both are
// GPUs, while llvmpipe counts as software even inside zink's brackets. An empty string does not
// count as software.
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

namespace {

using plat::sdl::RendererPlan;

struct PlanCase {
    const char* pAsked;
    bool bGpu;
    RendererPlan plan;
};

class ChooseRendererTest : public testing::TestWithParam<PlanCase> {};

TEST_P(ChooseRendererTest, NoGpuMeansSoftwareWithoutAProbeAndANamedRendererIsKept) {
    EXPECT_EQ(plat::sdl::ChooseRenderer(GetParam().pAsked, GetParam().bGpu), GetParam().plan) << GetParam().pAsked;
}

// The GPU matters only when the name is empty. A named renderer is kept with or without one, and
// "software" is recognised in either case of its first letter.
INSTANTIATE_TEST_SUITE_P(Plans, ChooseRendererTest,
                         testing::Values(PlanCase{"", false, RendererPlan::kSoftware},
                                         PlanCase{"", true, RendererPlan::kTryOpenGl},
                                         PlanCase{"opengl", false, RendererPlan::kAsked},
                                         PlanCase{"opengles2", true, RendererPlan::kAsked},
                                         PlanCase{"software", true, RendererPlan::kAskedSoftware},
                                         PlanCase{"Software", false, RendererPlan::kAskedSoftware}));

struct DeviceCase {
    std::vector<const char*> nodes;  // files made under the fixture's /dev
    bool bGpu;
};

class GpuDeviceTest : public testing::TestWithParam<DeviceCase> {};

TEST_P(GpuDeviceTest, ADrmOrNvidiaNodeIsAGpu) {
    namespace fs = std::filesystem;
    // The parameter's address gives each case of a run its own folder.
    const fs::path dev = fs::temp_directory_path() /
                         ("tyvok-dev-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                          std::to_string(reinterpret_cast<std::uintptr_t>(&GetParam())));
    // Nodes left in a folder of the same name would change the answer, so it is emptied first.
    fs::remove_all(dev);
    fs::create_directories(dev);
    for (const char* pNode : GetParam().nodes) {
        // A node such as dri/card0 needs its subfolder made before the file can be opened.
        fs::create_directories((dev / pNode).parent_path());
        // An ordinary one-byte file is enough, so the answer rests on the node's path and not on
        // its being a real device.
        std::ofstream(dev / pNode).put('\0');
    }
    EXPECT_EQ(plat::sdl::bGpuDevicePresent(dev), GetParam().bGpu);
    fs::remove_all(dev);
}

// A dri folder alone is not enough: dri/by-path/x gives false, dri/card0 and dri/renderD128 give
// true.
INSTANTIATE_TEST_SUITE_P(Devices, GpuDeviceTest,
                         testing::Values(DeviceCase{{}, false}, DeviceCase{{"null", "tty0"}, false},
                                         DeviceCase{{"dri/by-path/x"}, false}, DeviceCase{{"dri/card0"}, true},
                                         DeviceCase{{"dri/renderD128"}, true}, DeviceCase{{"nvidia0"}, true}));

}  // namespace
