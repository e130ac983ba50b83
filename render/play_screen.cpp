// The main window's paint pass: background, status line, board and banner,
// and the repaint rectangles of one cell and of the current row's time.
#include "render/play_screen.h"

#include "engine/countdown.h"
#include "engine/game_state.h"
#include "platform/include/text.h"
#include "platform/include/timer.h"
#include "platform/include/window.h"
#include "render/high_scores.h"
#include "render/keyboard_marks.h"
#include "render/palette.h"
#include "render/primitives.h"
#include "shell/shell_fields.h"
#include "store/options.h"

namespace {

constexpr int STATUS_X = 60;
constexpr int STATUS_Y = 34;
constexpr int BANNER_X = 15;
constexpr int ANNOTATION_X = 150;
constexpr int STATUS_TEXT_SIZE = 64;

// x of the text area of column j.
int CellX(int column) { return 2 * CharWidth() + column * (CharWidth() + 4); }
// y of the text area of row i, and of that row's time.
int CellY(int row) { return 4 * LineHeight() + row * (LineHeight() + 6); }

// Whether a part of the screen meets the area being repainted. Every part is
// drawn clipped to that area, so one wholly outside it would change nothing.
bool Touches(const RECT& area, const RECT& part) {
  return part.left < area.right && area.left < part.right && part.top < area.bottom &&
         area.top < part.bottom;
}

int Rows() { return GameState.rowCount < MAX_ROWS ? GameState.rowCount : MAX_ROWS; }
int Columns() {
  return GameState.wordLength < MAX_ROW_CHARS - 1 ? GameState.wordLength : MAX_ROW_CHARS - 1;
}

}  // namespace

void OnPaint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (GameState.quickRepaint) {
    // A repaint after a judged row leaves the picture as it is on the screen.
    GameState.quickRepaint = 0;
  } else {
    PaintBackground(dc, backgroundBitmap, 0, 0, clientWidth, clientHeight, 0, 0, bitmapWidth,
                    bitmapHeight);
  }
  switch (GameState.phase) {
    case WordReady:
      DrawStatusLine(window);
      DrawBoardWithin(window, dc, paint.rcPaint);
      // A word's countdown starts only once its board is on the screen.
      GameState.phase = Playing;
      SetTimer(window, ROW_TIMER_ID, ROW_TIMER_PERIOD, nullptr);
      break;
    case Playing:
    case Result: {
      // A letter's paint covers its box alone: the status line, which
      // changes only with a repaint of the whole window, is left as it is.
      // It reaches at most from its start to the window's right edge, one
      // line of text high.
      const RECT line = MeasureTextRect(window, u" ", 1, STATUS_X, STATUS_Y);
      if (Touches(paint.rcPaint, RECT{STATUS_X, STATUS_Y, clientWidth, line.bottom})) {
        DrawStatusLine(window);
      }
      DrawBoardWithin(window, dc, paint.rcPaint);
      break;
    }
    case HighScores:
      DrawHighScoreScreen(window);
      break;
    default:
      // Boot and Idle show the picture alone; the shell runs the start-up
      // after this pass while the phase is Boot.
      break;
  }
  EndPaint(window, &paint);
  ShowKeyboardMarks();
}

void DrawStatusLine(HWND window) {
  WCHAR text[STATUS_TEXT_SIZE];
  wsprintfW(text, u" Game: %d   Lives: %d ", GameState.gameNumber, GameState.lives);
  DrawTextAt(window, text, STATUS_X, STATUS_Y, CLR_BLUE, CLR_WHITE);
}

void DrawBoard(HWND window, HDC dc) {
  DrawBoardWithin(window, dc, RECT{0, 0, clientWidth, clientHeight});
}

void DrawBoardWithin(HWND window, HDC dc, const RECT& area) {
  const int H = LineHeight();
  const int W = CharWidth();
  // The row arrow's box at height 0; its height is that of every annotation.
  const RECT arrow = MeasureTextRect(window, u"->", 2, W - 4, 0);
  for (int i = 0; i < Rows(); ++i) {
    penY = CellY(i);
    for (int j = 0; j < Columns(); ++j) {
      penX = CellX(j);
      // The cell's slot in the grid: its frame and its letter lie within it.
      const RECT slot{penX - 2, penY - 2, penX + W + 2, penY + H + 4};
      if (!Touches(area, slot)) {
        // Nothing of this cell to repaint.
      } else if (OptionOn(OPTION_HIGH_CONTRAST)) {
        DrawContrastCell(dc, penX - 2, penY - 2, penX + W, penY + H + 2, GameState.letters[i][j],
                         GameState.marks[i][j]);
      } else {
        DrawCellFrame(dc, penX - 2, penY - 2, penX + W, penY + H + 2);
        DrawCellLetter(dc, GameState.letters[i][j], MarkColor(GameState.marks[i][j]));
      }
    }
    // The row's annotation goes on top of its cells wherever they meet. The
    // score and the row times start at ANNOTATION_X on the row's top and
    // reach at most to the window's right edge; the arrow's middle is 5 below
    // the row's top.
    const RECT annotation{ANNOTATION_X, penY, clientWidth, penY + arrow.bottom};
    const int arrowTop = penY + 5 - H / 2;
    const RECT arrowBox{arrow.left, arrowTop, arrow.right, arrowTop + arrow.bottom};
    if (i == 0) {
      if (Touches(area, annotation)) {
        DrawScore(dc, GameState.score);
      }
    } else if (i <= GameState.currentRow) {
      if (Touches(area, annotation)) {
        DrawRowTime(dc, GameState.rowSeconds[i], i);
      }
      if (GameState.currentRow < GameState.rowCount && Touches(area, arrowBox)) {
        DrawRowArrow(dc, W - 4, penY + 5);
      }
    }
  }
  if (GameState.bannerShown &&
      Touches(area, MeasureTextRect(window, GameState.bannerText, lstrlenW(GameState.bannerText),
                                    BANNER_X, 10 * H + 32))) {
    DrawTextAt(window, GameState.bannerText, BANNER_X, 10 * H + 32, CLR_BLUE,
               GameState.bannerColor);
  }
}

void InvalidateRowTime(HWND window) {
  const int y = CellY(GameState.currentRow);
  const RECT whole = MeasureTextRect(window, u" Time: 00 ", 10, ANNOTATION_X, y);
  const RECT label = MeasureTextRect(window, u" Time: ", 7, ANNOTATION_X, y);
  // The two digits and the space after them.
  const RECT digits{label.right, y, whole.right, whole.bottom};
  InvalidateRect(window, &digits, FALSE);
  UpdateWindow(window);
}

void InvalidateCell(HWND window, WCHAR letter) {
  const int x = CellX(GameState.cursorColumn);
  const int y = CellY(GameState.currentRow);
  WCHAR text[2];
  wsprintfW(text, u"%c", letter);
  const RECT box = MeasureTextRect(window, text, 1, x, y);
  InvalidateRect(window, &box, FALSE);
}
