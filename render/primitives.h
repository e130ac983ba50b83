// The board's drawing primitives: the bold font, text at a position in given
// colours, text measurement, score and row-time texts, cell frames and
// letters, the row arrow, and the stretched background picture.
#pragma once

#include "engine/game_state.h"
#include "platform/include/drawing.h"
#include "platform/include/types.h"

// The system font (stock object), fetched once by CreateBoldFont.
extern HFONT systemFont;
// The one font the game draws with: the system font at weight 700. Made at
// window creation, deleted by the Exit command; null outside that span.
extern HFONT boldFont;
// Top-left of the text area of the board cell being drawn; DrawBoard sets
// both before each cell, DrawCellLetter reads both and DrawScore reads penY.
extern int penX;
extern int penY;

// Makes boldFont once from the system font's description; true when it exists.
bool CreateBoldFont();
// Deletes boldFont if it exists.
void DeleteBoldFont();

// The box of the first length characters in the bold font with its top-left
// at (x, y); measured on a window surface of its own.
RECT MeasureTextRect(HWND window, LPCWSTR text, int length, int x, int y);
// Draws the text at (x, y) through a window surface of its own, its box
// filled with the background colour and clipped to it.
void DrawTextAt(HWND window, LPCWSTR text, int x, int y, COLORREF background, COLORREF textColor);
// " Score: %3d " in white on blue at (150, penY).
void DrawScore(HDC dc, int score);
// " Time: %2d " on blue at the board row's height: red, white while lowTime is set.
void DrawRowTime(HDC dc, int seconds, int row);
// A cell frame in the surface's outline and fill: black line, white inside.
void DrawCellFrame(HDC dc, int left, int top, int right, int bottom);
// "->" in white on blue, its middle at the height y.
void DrawRowArrow(HDC dc, int x, int y);
// The letter in its colour on the surface's background (white) at (penX, penY).
void DrawCellLetter(HDC dc, WCHAR letter, COLORREF color);
// A cell with high-contrast marks: the frame as DrawCellFrame draws it, then
// by the mark an exact cell filled navy with its letter in white, a present
// one in a thick orange frame with an orange letter, an absent letter grey
// and one not judged yet black, at (penX, penY).
void DrawContrastCell(HDC dc, int left, int top, int right, int bottom, WCHAR letter,
                      CellMark mark);
// Copies a source rectangle of the picture onto a destination rectangle of
// the surface, stretched or shrunk to fit.
void PaintBackground(HDC dc, HBITMAP picture, int x, int y, int width, int height, int sourceX,
                     int sourceY, int sourceWidth, int sourceHeight);
