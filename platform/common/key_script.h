// The key script as the backends' shared code names it: the one definition
// is the platform's (platform/key_script.h), which the game's demos use too.
#pragma once

#include "platform/key_script.h"

namespace plat::common {

using ScriptEvent = plat::ScriptEvent;
using plat::ParseKeyScript;

}  // namespace plat::common
