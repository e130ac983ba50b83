// The Statistics screen and the result to share.
#pragma once

#include "platform/include/types.h"
#include "store/history.h"

// Whether a shared result is words alone, without coloured squares (for
// screen readers); chosen on the Statistics screen, for the rest of the run.
extern bool shareTextOnly;

// Puts the game's result on the clipboard, in the marks in force (or words
// alone); a box owned by the window says so when the clipboard refuses it.
bool CopyResultToClipboard(HWND window, const GameHistoryEntry& game);

// The Statistics screen: reads the history, shows the level of the game, and
// lets the player look at the other levels, copy the last game's result and
// reset the level's statistics.
INT_PTR StatisticsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
