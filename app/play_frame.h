// One frame of a playing stage: update, script, and when on time the drawing.
#pragma once

#include "platform/types.h"

void PlayFrame(int iStage);
// The drawing of a frame on time, on the back buffer, before the flip:
// backgrounds (moved on by the scroll tick), side panel, objects, texts.
void DrawPlayFrame(int iStage, SHORT sTick);
