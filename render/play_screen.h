// The main window's paint pass while a game is on, and the two small
// repaints the engine asks for: one cell, and the current row's time digits.
#pragma once

#include "platform/include/types.h"

// Paints the screen of the current phase. The shell calls it on WM_PAINT; in
// WordReady it moves on to Playing and starts the row timer.
void OnPaint(HWND window);
// " Game: %d   Lives: %d " in white on blue at (60, 34).
void DrawStatusLine(HWND window);
// The six rows of cells with letters, score, row times, arrows, and the banner.
void DrawBoard(HWND window, HDC dc);
// The same, leaving out every cell, annotation and the banner that lie wholly
// outside the area (client coordinates).
void DrawBoardWithin(HWND window, HDC dc, const RECT& area);
// Repaints the two digits of the current row's time before it returns.
void InvalidateRowTime(HWND window);
// Marks the letter box of the cell (currentRow, cursorColumn) for repaint;
// the caller updates the window when its key is handled.
void InvalidateCell(HWND window, WCHAR letter);

// Paints at once where the banner and a refused row's message stand (the
// picture behind them first, unless the next paint is to leave it out), when
// the message comes or goes.
void RepaintBannerPlace(HWND window);
