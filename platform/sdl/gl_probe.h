// Port: whether OpenGL here is drawn on the CPU, asked in a child process.
// Where a GPU device exists the program would make an OpenGL context to read
// its renderer's name; when that is llvmpipe (a virtual machine's or a remote
// desktop's device) the software renderer is taken instead, but the context
// would have loaded Mesa and its rasteriser threads into the process for
// good. A child forked before SDL starts asks instead and exits, taking Mesa
// with it; the window is made meanwhile.
#pragma once

#include <optional>
#include <string>

namespace plat::sdl {

// Forks the child, before SDL's video starts. Does nothing in a process that
// already runs threads of its own (a fork would be unsafe): the answer then
// is none, and the program asks in its own process as before.
void StartGlProbe();
// The child's GL_RENDERER string (empty: no OpenGL context could be made);
// none when no child ran or it gave no answer within two seconds.
std::optional<std::string> GlProbeAnswer();

}  // namespace plat::sdl
