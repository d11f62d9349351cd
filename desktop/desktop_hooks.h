// The desktop program's hooks into the game's loop (app/loop_hooks.h): a demo
// recorded (--record) and played back (--playdemo), and the figures of
// --stats. Each does nothing while its own part is off, so that a program
// may set them whatever it uses.
#pragma once

#include "app/loop_hooks.h"

LoopHooks DesktopLoopHooks();
