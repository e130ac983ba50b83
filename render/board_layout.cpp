// The play screen's boxes that take a measurement in the bold font.
#include "render/board_layout.h"

#include "platform/include/text.h"
#include "render/primitives.h"

// Turns measured text into boxes at the grid places from board_layout.h, for drawing and
// repainting to share.
BoardTextSize MeasureBoardText(HWND window) {
  // Measured from the origin, so bottom and right are themselves the height and width.
  const RECT arrow = MeasureTextRect(window, u"->", 2, 0, 0);
  return BoardTextSize{arrow.bottom, arrow.right};
}

RECT BannerBox(HWND window, LPCWSTR text) {
  return MeasureTextRect(window, text, lstrlenW(text), BANNER_X, BannerY());
}

RECT RowTimeDigitsBox(HWND window, int row) {
  const int y = RowY(row);
  const RECT whole = MeasureTextRect(window, u" Time: 00 ", 10, ANNOTATION_X, y);
  // The label's right edge becomes the box's left, leaving the last three of the ten characters.
  const RECT label = MeasureTextRect(window, u" Time: ", 7, ANNOTATION_X, y);
  return RECT{label.right, y, whole.right, whole.bottom};
}

RECT CellLetterBox(HWND window, int row, int column, WCHAR letter) {
  WCHAR text[2];
  wsprintfW(text, u"%c", letter);
  return MeasureTextRect(window, text, 1, ColumnX(column), RowY(row));
}
