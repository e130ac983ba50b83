// Where each part of the play screen stands, in client pixels: the board's
// cells, the score and row times beside them, the row arrows, the status
// line and the banner. The drawing, the repaint rectangles and the partial
// paint's choice of what to draw all take their places from here, so they
// cannot disagree.
#pragma once

#include "platform/include/types.h"
#include "shell/shell_fields.h"

// The status line's top-left.
constexpr int STATUS_X = 60;
constexpr int STATUS_Y = 34;
// x of the score and of every row time.
constexpr int ANNOTATION_X = 150;
// x of the banner.
constexpr int BANNER_X = 15;

// x of the text area of column j: 2W + j(W + 4), so cells are W + 4 apart.
inline int ColumnX(int column) { return 2 * CharWidth() + column * (CharWidth() + 4); }
// y of the text area of row i, and of that row's score or time:
// 4H + i(H + 6), so rows are H + 6 apart.
inline int RowY(int row) { return 4 * LineHeight() + row * (LineHeight() + 6); }
// The frame of cell (row, column) as Rectangle takes it: two pixels out from
// the text area's top-left, to W right and H + 2 down of it, leaving two
// pixels between neighbouring frames both ways.
inline RECT CellFrame(int row, int column) {
  const int x = ColumnX(column);
  const int y = RowY(row);
  return RECT{x - 2, y - 2, x + CharWidth(), y + LineHeight() + 2};
}
// The cell's slot in the grid: its frame and its letter lie within it.
inline RECT CellSlot(int row, int column) {
  const int x = ColumnX(column);
  const int y = RowY(row);
  return RECT{x - 2, y - 2, x + CharWidth() + 2, y + LineHeight() + 4};
}
// y of the banner, right below the frames of the sixth row.
inline int BannerY() { return 10 * LineHeight() + 32; }

// The top-left of "->" drawn with its middle at the height y (H/2 above it,
// rounded toward zero).
inline POINT ArrowTopLeft(int x, int middleY) { return POINT{x, middleY - LineHeight() / 2}; }
// Where row i's arrow is drawn: its left at W - 4, its middle 5 below the
// row's top.
inline POINT RowArrowMiddle(int row) { return POINT{CharWidth() - 4, RowY(row) + 5}; }

// What the boxes of the texts beside the board need of the bold font,
// measured once for a paint.
struct BoardTextSize {
  int height;      // of a line of text
  int arrowWidth;  // of "->"
};
BoardTextSize MeasureBoardText(HWND window);

// The status line's box: it reaches at most from its start to the window's
// right edge, one line of text high.
inline RECT StatusLineBox(const BoardTextSize& size) {
  return RECT{STATUS_X, STATUS_Y, clientWidth, STATUS_Y + size.height};
}
// The box of the score (row 0) or of a row time, reaching at most to the
// window's right edge.
inline RECT AnnotationBox(int row, const BoardTextSize& size) {
  const int y = RowY(row);
  return RECT{ANNOTATION_X, y, clientWidth, y + size.height};
}
// The box of row i's arrow.
inline RECT RowArrowBox(int row, const BoardTextSize& size) {
  const POINT middle = RowArrowMiddle(row);
  const POINT top = ArrowTopLeft(middle.x, middle.y);
  return RECT{top.x, top.y, top.x + size.arrowWidth, top.y + size.height};
}
// The box of the banner's text.
RECT BannerBox(HWND window, LPCWSTR text);
// The two digits of row i's time and the space after them.
RECT RowTimeDigitsBox(HWND window, int row);
// The box of a letter in cell (row, column).
RECT CellLetterBox(HWND window, int row, int column, WCHAR letter);

// Whether a part of the screen meets an area being repainted. Every part is
// drawn clipped to that area, so one wholly outside it would change nothing.
inline bool Touches(const RECT& area, const RECT& part) {
  return part.left < area.right && area.left < part.right && part.top < area.bottom &&
         area.top < part.bottom;
}
