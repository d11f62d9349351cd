// Port: --record writes the run as a demo: the header, then every input
// event as a key-script line, stamped `@N` during play (before stage frame
// N's update) and `+S` elsewhere (S turns of the loop after the line above),
// and every late frame as `@N late K`. Each line goes to the file at once.
#pragma once

#include <cstddef>
#include <string>

#include "platform/types.h"

// Opens the file and writes the header; false, with a reason, when it cannot.
bool bStartDemoRecording(const std::string& file, std::string& error);
// The kept plays (desktop/play_keeper.h) without a --record file; with one, it
// takes the same lines.
void StartKeptPlayRecording();
bool bDemoRecording();
// MainLoop calls it before every step.
void NoteDemoTurn();
// The play frame calls it after the frame clock's check.
void NoteDemoFrame(DWORD dwFrame, bool bDrawn);
// A checkpoint's comment line (app/demo_checkpoint.h), without its line break.
void NoteDemoCheckpoint(const std::string& line);
// The run's end: writes the closing comment with its score, stage frame and
// the spare craft at the stage's last play frame, and the marks of that
// stage (app/play_marks.h) (once).
void NoteDemoEnd();
void EndDemoRecording();

// Tests: the demo file takes `bytes` more bytes, then a write fails with
// `error` as on a full disk (once: the next would succeed).
void FailDemoWritesAfter(std::size_t bytes, int error);
