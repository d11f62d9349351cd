// The stage lifecycle: load, restore after a loss, play one frame, release.
#pragma once

void LoadStage();
void RestoreStage();
void PlayStage();
void ReleaseStage();
// At teardown: a stage still loaded gives its resources back first.
void ReleaseStageOnExit();
