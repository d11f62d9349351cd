#include "platform/options/video_options.h"

namespace plat {

// Nothing is shown by the headless backend, and no player changes its window.
void SetVideoOptions(const VideoOptions& options) { (void)options; }

WindowChoice GetWindowChoice() { return WindowChoice{}; }

}  // namespace plat
