/*
 * Keeps one spare-craft count that play frames overwrite until leaving the stage freezes it;
 * NoteStageStarts lifts the freeze but keeps the old count until the next play frame.
 */
#include "app/lives_at_end.h"

namespace {

struct Standing {
    std::optional<int> lives;
    bool bLeft = false;  // the stage was left with Esc: its count stays
};

Standing g_standing;

}  // namespace

void NoteStageStarts() { g_standing.bLeft = false; }

void NotePlayFrameLives(int iLives) {
    if (!g_standing.bLeft) g_standing.lives = iLives;
}

void NoteStageLeft(int iLives) {
    if (g_standing.bLeft) return;
    g_standing.lives = iLives;
    g_standing.bLeft = true;
}

std::optional<int> LivesAtEnd() { return g_standing.lives; }

void ResetLivesAtEnd() { g_standing = Standing{}; }
