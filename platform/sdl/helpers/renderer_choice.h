// Which of SDL's renderers draws the window. OpenGL is the first choice, but
// where OpenGL itself runs on the CPU (no GPU: a virtual machine, Xvfb, a
// remote desktop) SDL's software renderer draws the same picture in a
// fraction of the time, without the rasteriser's threads: the program then
// asks for it, unless the player named a renderer (SDL_RENDER_DRIVER).
#pragma once

#include <filesystem>
#include <string_view>

namespace plat::sdl {

// Port: where no GPU device exists there is nothing for OpenGL to run on
// but the CPU, and the program takes the software renderer without making
// an OpenGL context at all: a context would load Mesa and leave its library
// and rasteriser threads in the process for good.
enum class RendererPlan {
    kSoftware,     // no GPU: SDL's software renderer, the window kept out of OpenGL
    kTryOpenGl,    // a GPU device: an accelerated renderer, unless its OpenGL runs on the CPU
    kAsked,        // SDL_RENDER_DRIVER names one
    kAskedSoftware,  // SDL_RENDER_DRIVER=software: the window kept out of OpenGL too
};
RendererPlan ChooseRenderer(std::string_view asked, bool bGpuDevice);

// Whether the device folder (/dev) holds a GPU's node: a DRM card or render
// node (dri/card*, dri/renderD*) or NVIDIA's own (nvidia0).
bool bGpuDevicePresent(const std::filesystem::path& dev = "/dev");

// Whether an OpenGL renderer string (glGetString(GL_RENDERER)) names a
// rasteriser that runs on the CPU: Mesa's llvmpipe, softpipe and swrast
// (also under zink), and the software renderers of other systems.
bool bGlDrawsInSoftware(std::string_view glRenderer);

}  // namespace plat::sdl
