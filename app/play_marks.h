// Port: what a play did beside playing, for the harness's summary, a demo's
// end line and its verdict: the craft made invincible (F12) and its speed
// changed from the start speed (the speed keys). Nothing the game decides
// reads them.
#pragma once

struct PlayMarks {
    bool bInvincible = false;
    bool bSpeedChanged = false;
};

// The end of every play frame: the craft in play, the keys it read.
void NotePlayFrameMarks();
// Since the start of the run, and since the start of the stage played last.
PlayMarks RunMarks();
PlayMarks StageMarks();
void ResetPlayMarks();
