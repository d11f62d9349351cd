// Which of SDL's renderers draws the window. OpenGL is the first choice, but
// where OpenGL itself runs on the CPU (no GPU: a virtual machine, Xvfb, a
// remote desktop) SDL's software renderer draws the same picture in a
// fraction of the time, without the rasteriser's threads: the program then
// asks for it, unless the player named a renderer (SDL_RENDER_DRIVER).
#pragma once

#include <string_view>

namespace plat::common {

// Whether an OpenGL renderer string (glGetString(GL_RENDERER)) names a
// rasteriser that runs on the CPU: Mesa's llvmpipe, softpipe and swrast
// (also under zink), and the software renderers of other systems.
bool bGlDrawsInSoftware(std::string_view glRenderer);

}  // namespace plat::common
