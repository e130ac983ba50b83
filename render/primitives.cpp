// The board's drawing primitives. Each one that selects the font or sets a
// colour puts back what it replaced, so a surface leaves every call as it came.
#include "render/primitives.h"

#include "engine/game_state.h"
#include "platform/include/text.h"
#include "platform/include/window.h"
#include "render/board_layout.h"
#include "render/painter_state.h"
#include "render/palette.h"
#include "shell/shell_fields.h"
#include "store/options.h"

HFONT systemFont;
HFONT boldFont;
int penX;
int penY;

namespace {

// Buffers for the formatted texts: room for any value of their number.
constexpr int NUMBER_TEXT_SIZE = 32;

// Draws a text in the bold font in the colours shown for the design's ones.
void DrawBoldText(HDC dc, int x, int y, LPCWSTR text, int length, COLORREF textColor,
                  COLORREF background) {
  PainterStateSaver painter(dc, boldFont);
  painter.TextColor(ShownColor(textColor));
  painter.BackgroundColor(ShownColor(background));
  ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

// Fills a rectangle with a colour, through a brush of its own.
void FillWith(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

}  // namespace

COLORREF ShownColor(COLORREF designColor) {
  if (!OptionOn(OPTION_HIGH_CONTRAST)) {
    return designColor;
  }
  switch (designColor) {
    case CLR_BLUE:
      return HC_NAVY;
    case CLR_RED:
    case CLR_ORANGE:
      return HC_AMBER;
    case CLR_GREEN:
      return HC_SKY;
    default:
      return designColor;
  }
}

bool CreateBoldFont() {
  if (systemFont == nullptr) {
    systemFont = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    if (systemFont == nullptr) {
      return false;
    }
  }
  if (boldFont != nullptr) {
    return true;
  }
  LOGFONTW description;
  GetObjectW(systemFont, sizeof(LOGFONTW), &description);
  description.lfWeight = FW_BOLD;
  boldFont = CreateFontIndirectW(&description);
  return boldFont != nullptr;
}

void DeleteBoldFont() {
  if (boldFont != nullptr) {
    DeleteObject(boldFont);
    boldFont = nullptr;
  }
}

RECT MeasureTextRect(HWND window, LPCWSTR text, int length, int x, int y) {
  HDC dc = GetDC(window);
  SIZE size{0, 0};
  {
    PainterStateSaver painter(dc, boldFont);
    GetTextExtentExPointW(dc, text, length, 0, nullptr, nullptr, &size);
  }
  ReleaseDC(window, dc);
  return RECT{x, y, x + size.cx, y + size.cy};
}

void DrawTextAt(HWND window, LPCWSTR text, int x, int y, COLORREF background, COLORREF textColor) {
  const int length = lstrlenW(text);
  const RECT box = MeasureTextRect(window, text, length, x, y);
  HDC dc = GetDC(window);
  {
    PainterStateSaver painter(dc, boldFont);
    painter.BackgroundColor(ShownColor(background));
    painter.TextColor(ShownColor(textColor));
    ExtTextOutW(dc, x, y, ETO_CLIPPED, &box, text, static_cast<UINT>(length), nullptr);
  }
  ReleaseDC(window, dc);
}

void DrawScore(HDC dc, int score) {
  WCHAR text[NUMBER_TEXT_SIZE];
  const int length = wsprintfW(text, u" Score: %3d ", score);
  DrawBoldText(dc, ANNOTATION_X, penY, text, length, CLR_WHITE, CLR_BLUE);
}

void DrawRowTime(HDC dc, int seconds, int row) {
  WCHAR text[NUMBER_TEXT_SIZE];
  const int length = wsprintfW(text, u" Time: %2d ", seconds);
  const COLORREF color = GameState.lowTime ? CLR_WHITE : CLR_RED;
  DrawBoldText(dc, ANNOTATION_X, RowY(row), text, length, color, CLR_BLUE);
}

void DrawCellFrame(HDC dc, int left, int top, int right, int bottom) {
  Rectangle(dc, left, top, right, bottom);
}

void DrawRowArrow(HDC dc, int x, int y) {
  const POINT top = ArrowTopLeft(x, y);
  DrawBoldText(dc, top.x, top.y, u"->", 2, CLR_WHITE, CLR_BLUE);
}

void DrawCellLetter(HDC dc, WCHAR letter, COLORREF color) {
  // Exactly the letter and its terminator.
  WCHAR text[2];
  wsprintfW(text, u"%c", letter);
  // The background colour stays the surface's own: white in every paint.
  PainterStateSaver painter(dc, boldFont);
  painter.TextColor(color);
  ExtTextOutW(dc, penX, penY, 0, nullptr, text, 1, nullptr);
}

void DrawContrastCell(HDC dc, int left, int top, int right, int bottom, WCHAR letter,
                      CellMark mark) {
  Rectangle(dc, left, top, right, bottom);
  COLORREF ink = HC_TYPED;
  COLORREF paper = CLR_WHITE;
  switch (mark) {
    case Exact:
      ink = CLR_WHITE;
      paper = HC_NAVY;
      FillWith(dc, RECT{left + 1, top + 1, right - 1, bottom - 1}, paper);
      break;
    case Present: {
      ink = HC_PRESENT;
      const int w = HC_FRAME_WIDTH;
      FillWith(dc, RECT{left, top, right, top + w}, HC_PRESENT);
      FillWith(dc, RECT{left, bottom - w, right, bottom}, HC_PRESENT);
      FillWith(dc, RECT{left, top, left + w, bottom}, HC_PRESENT);
      FillWith(dc, RECT{right - w, top, right, bottom}, HC_PRESENT);
      break;
    }
    case Absent:
      ink = HC_ABSENT;
      break;
    default:
      break;
  }
  WCHAR text[2];
  wsprintfW(text, u"%c", letter);
  PainterStateSaver painter(dc, boldFont);
  painter.TextColor(ink);
  painter.BackgroundColor(paper);
  ExtTextOutW(dc, penX, penY, 0, nullptr, text, 1, nullptr);
}

void PaintBackground(HDC dc, HBITMAP picture, int x, int y, int width, int height, int sourceX,
                     int sourceY, int sourceWidth, int sourceHeight) {
  // Without a picture (its file missing or broken) nothing is drawn: the
  // window keeps its plain white fill and the game goes on.
  if (picture == nullptr) {
    return;
  }
  HDC memory = CreateCompatibleDC(dc);
  const HGDIOBJ previousBitmap = SelectObject(memory, picture);
  StretchBlt(dc, x, y, width, height, memory, sourceX, sourceY, sourceWidth, sourceHeight, SRCCOPY);
  SelectObject(memory, previousBitmap);
  DeleteDC(memory);
}
