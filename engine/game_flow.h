// The flow of a game from word to word: start values, a new game, a fresh
// board and the step to the next word.
#pragma once

#include "platform/include/types.h"

// Gives the game record the values it must hold before the main window
// exists (phase Boot, the board's size, the default row time, sound on, no
// word drawn yet, no mode and no game noted). WinMain calls it first, then seeds the random source.
void SetProgramStartValues();

// Starts a new game from any phase: stops the row timer (unless still
// booting), resets the counters and draws the first word. Does not repaint;
// the caller follows with FullRepaint, whose paint starts the row.
void StartNewGame(HWND window);

// Starts the day's run of today's local date as StartNewGame starts a game:
// the shipped list's words in the day's order, at the level Player. The
// first run of a day counts; a day the history already holds, or one before
// the latest day it holds (a clock set back), gives practice. When the
// shipped list can't be read, the box says so and nothing changes.
void StartDailyRun(HWND window);

// Prepares the board for a fresh word: full row clocks, empty rows, and a
// newly drawn word whose first letter stands in the clue row.
void ResetBoard();

// Goes on from a finished word to the next one of the same game; every fifth
// word earns a life. Does not repaint; the caller does.
void AdvanceToNextWord();

// Marks the whole client area for repaint without erasing it and paints it at
// once, before returning.
void FullRepaint(HWND window);
