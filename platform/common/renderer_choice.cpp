/*
 * Tells from an OpenGL renderer string whether the CPU does the drawing, by looking for known
 * names anywhere in a lower-case copy, whatever text surrounds them.
 */
#include "platform/common/renderer_choice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace plat::common {

bool bGlDrawsInSoftware(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // The lambda takes unsigned char because std::tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr std::array<std::string_view, 6> kSoftware = {
        "llvmpipe", "softpipe", "software rasterizer", "swrast", "gdi generic", "apple software renderer"};
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

}  // namespace plat::common
