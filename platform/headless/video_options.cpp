#include "platform/options/video_options.h"

namespace plat {

// Nothing is shown by the headless backend.
void SetVideoOptions(const VideoOptions& options) { (void)options; }

}  // namespace plat
