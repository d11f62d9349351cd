/*
 * Decides between OpenGL and the software renderer from three separate questions: what the player
 * asked for, whether a GPU device node exists, and whether a renderer string names a CPU
 * rasteriser. The functions keep no state, and the caller feeds the answer of one into another.
 */
#include "platform/sdl/helpers/renderer_choice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace plat::sdl {

bool bGlDrawsInSoftware(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr std::array<std::string_view, 6> kSoftware = {
        "llvmpipe", "softpipe", "software rasterizer", "swrast", "gdi generic", "apple software renderer"};
    // A substring match, since drivers add details around the name: "llvmpipe (LLVM 15.0.7, 256
    // bits)" still matches.
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

RendererPlan ChooseRenderer(std::string_view asked, bool bGpuDevice) {
    // A named renderer wins whatever the devices are; the GPU counts just when nothing was asked
    // for.
    if (asked.empty()) return bGpuDevice ? RendererPlan::kTryOpenGl : RendererPlan::kSoftware;
    std::string lower(asked);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "software" ? RendererPlan::kAskedSoftware : RendererPlan::kAsked;
}

bool bGpuDevicePresent(const std::filesystem::path& dev) {
    std::error_code ec;
    // A missing folder or a failed lookup counts as no GPU.
    if (std::filesystem::exists(dev / "nvidia0", ec)) return true;
    std::filesystem::directory_iterator it(dev / "dri", ec), end;
    // Bounded: a device folder holds a handful of nodes.
    for (int n = 0; !ec && it != end && n < 256; it.increment(ec), ++n) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) return true;
    }
    return false;
}

}  // namespace plat::sdl
