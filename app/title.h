// The title menu: the picture, the two labels and the highlight.
#pragma once

void InitTitle();
void SelectMenu();
void ShowTitle();
void ReleaseTitle();
void DrawMenu();
// After a switch away and back: the title picture refilled and the menu shown again.
void RestoreTitle();
