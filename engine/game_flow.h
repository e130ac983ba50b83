// The flow of a game from word to word: start values, a new game, a fresh
// board and the step to the next word.
#pragma once

#include "platform/include/types.h"

// Gives the game record the values it must hold before the main window
// exists (phase Boot, the board's size, the default row time, sound on, no
// word drawn yet). WinMain calls it first, then seeds the random source.
void SetProgramStartValues();

// Starts a new game from any phase: stops the row timer (unless still
// booting), resets the counters and draws the first word. Does not repaint;
// the caller follows with FullRepaint, whose paint starts the row.
void StartNewGame(HWND window);

// Prepares the board for a fresh word: full row clocks, empty rows, and a
// newly drawn word whose first letter stands in the clue row.
void ResetBoard();

// Goes on from a finished word to the next one of the same game; every fifth
// word earns a life. Does not repaint; the caller does.
void AdvanceToNextWord();

// Marks the whole client area for repaint without erasing it and paints it at
// once, before returning.
void FullRepaint(HWND window);
