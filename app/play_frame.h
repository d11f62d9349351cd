// One frame of a playing stage: update, script, and when on time the drawing.
#pragma once

void PlayFrame(int iStage);
