// The high-score screen: the best score of each play level.
#pragma once

#include "platform/include/types.h"

// Draws the title, the four level names and their best scores; OnPaint calls
// it in the phase HighScores, after the background.
void DrawHighScoreScreen(HWND window);
