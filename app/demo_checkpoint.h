// Port: the checkpoints of a play (app/demo_lines.h): every kCheckpointFrames
// stage frames, where the play stands, for the demo being recorded and for
// whoever replays one to prove it.
#pragma once

#include "app/demo_lines.h"

// The end of every play frame: at a checkpoint's frame, the standing goes to
// the program's checkpoint hook (app/loop_hooks.h), when it has one.
void NoteCheckpointFrame();
// The standing now (the stage frame, score, spare craft, objects, the frame on the screen).
DemoStanding CurrentStanding();
