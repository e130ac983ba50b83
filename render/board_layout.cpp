// The play screen's places, from the layout units H and W and the bold
// font's measurements.
#include "render/board_layout.h"

#include "platform/include/text.h"
#include "render/primitives.h"
#include "shell/shell_fields.h"

int ColumnX(int column) { return 2 * CharWidth() + column * (CharWidth() + 4); }

int RowY(int row) { return 4 * LineHeight() + row * (LineHeight() + 6); }

RECT CellFrame(int row, int column) {
  const int x = ColumnX(column);
  const int y = RowY(row);
  return RECT{x - 2, y - 2, x + CharWidth(), y + LineHeight() + 2};
}

RECT CellSlot(int row, int column) {
  const int x = ColumnX(column);
  const int y = RowY(row);
  return RECT{x - 2, y - 2, x + CharWidth() + 2, y + LineHeight() + 4};
}

int BannerY() { return 10 * LineHeight() + 32; }

POINT ArrowTopLeft(int x, int middleY) { return POINT{x, middleY - LineHeight() / 2}; }

POINT RowArrowMiddle(int row) { return POINT{CharWidth() - 4, RowY(row) + 5}; }

BoardTextSize MeasureBoardText(HWND window) {
  const RECT arrow = MeasureTextRect(window, u"->", 2, 0, 0);
  return BoardTextSize{arrow.bottom, arrow.right};
}

RECT StatusLineBox(const BoardTextSize& size) {
  return RECT{STATUS_X, STATUS_Y, clientWidth, STATUS_Y + size.height};
}

RECT AnnotationBox(int row, const BoardTextSize& size) {
  const int y = RowY(row);
  return RECT{ANNOTATION_X, y, clientWidth, y + size.height};
}

RECT RowArrowBox(int row, const BoardTextSize& size) {
  const POINT middle = RowArrowMiddle(row);
  const POINT top = ArrowTopLeft(middle.x, middle.y);
  return RECT{top.x, top.y, top.x + size.arrowWidth, top.y + size.height};
}

RECT BannerBox(HWND window, LPCWSTR text) {
  return MeasureTextRect(window, text, lstrlenW(text), BANNER_X, BannerY());
}

RECT RowTimeDigitsBox(HWND window, int row) {
  const int y = RowY(row);
  const RECT whole = MeasureTextRect(window, u" Time: 00 ", 10, ANNOTATION_X, y);
  const RECT label = MeasureTextRect(window, u" Time: ", 7, ANNOTATION_X, y);
  return RECT{label.right, y, whole.right, whole.bottom};
}

RECT CellLetterBox(HWND window, int row, int column, WCHAR letter) {
  WCHAR text[2];
  wsprintfW(text, u"%c", letter);
  return MeasureTextRect(window, text, 1, ColumnX(column), RowY(row));
}

bool Touches(const RECT& area, const RECT& part) {
  return part.left < area.right && area.left < part.right && part.top < area.bottom &&
         area.top < part.bottom;
}
