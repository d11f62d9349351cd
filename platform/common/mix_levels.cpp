/*
 * Clamps a volume before squaring it, so 150 gives 1.0.
 */
#include "platform/common/mix_levels.h"

#include <algorithm>

namespace plat::common {

double VolumeGain(int iVolume) {
    const double v = std::clamp(iVolume, 0, 100) / 100.0;
    return v * v;
}

}  // namespace plat::common
