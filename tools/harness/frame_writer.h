// Frame files: a frame's palette indices (one byte a pixel, row by row) or a
// PNG of it with the palette applied, chosen by the file name's ending.
#pragma once

#include <string>

#include "platform/testing/headless.h"

namespace harness {

// False when the file cannot be written.
bool bWriteFrame(const std::string& file, const plat::headless::ShownFrame& frame);

}  // namespace harness
