// Port: the spare craft the player had at the last play frame of the stage
// played last, for --stats, the harness's summary and a demo's end line. Esc
// during play clears the craft (SetPlayState(FALSE, 0, 1)) before the stage's
// last frame, so the count Esc found is the one kept for that stage.
#pragma once

#include <optional>

// A stage has been loaded.
void NoteStageStarts();
// The end of every play frame.
void NotePlayFrameLives(int iLives);
// Esc leaves the stage in play, before it clears the craft.
void NoteStageLeft(int iLives);
// Nothing before any play frame.
std::optional<int> LivesAtEnd();
void ResetLivesAtEnd();
