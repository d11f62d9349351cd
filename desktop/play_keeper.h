// Port: every play is kept. The recorder (desktop/demo_recorder.h) hands the
// keeper every line of the run; each stage played becomes a demo of its own in
// the kept plays' folder (desktop/kept_plays.h), written as it goes under a
// temporary name (".play-XXXXXX") and renamed to its kept name when the stage
// ends, so that only whole plays ever carry a kept name. Since a stage plays
// on from all that came before it in the run (the random generator is seeded
// once, at the start), a stage's demo holds the run's lines from the start up
// to the stage's end, with the header of the run and the stage's end line.
// A write that fails (a full disk, a folder that cannot be written) stops the
// keeping for the run with one line: the play goes on, and no kept play is
// touched.
#pragma once

#include <cstddef>
#include <string>

// Keep the plays of this run in `folder` (made when the first stage starts).
void KeepPlaysIn(const std::string& folder);
bool bKeepingPlays();
// The recorder: a line of the run (with its line break); a stage of the run
// starts (its play gets the run's header, then the run's lines so far); the
// stage's end line.
void KeepRunText(const std::string& text);
void KeptPlayStarts(int iStage);
void KeptPlayEnds(const std::string& endLine);

// Tests: the kept play takes `bytes` more bytes, then a write fails with `error`.
void FailKeptPlayWritesAfter(std::size_t bytes, int error);
