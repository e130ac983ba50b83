// The main window's paint pass: background, status line, board and banner,
// and the repaint rectangles of one cell and of the current row's time.
#include "render/play_screen.h"

#include "engine/countdown.h"
#include "engine/game_modes.h"
#include "engine/game_state.h"
#include "platform/include/text.h"
#include "platform/include/timer.h"
#include "platform/include/window.h"
#include "render/board_layout.h"
#include "render/high_scores.h"
#include "render/keyboard_marks.h"
#include "render/palette.h"
#include "render/primitives.h"
#include "shell/shell_fields.h"
#include "store/options.h"

namespace {

constexpr int STATUS_TEXT_SIZE = 64;

int Rows() { return GameState.rowCount < MAX_ROWS ? GameState.rowCount : MAX_ROWS; }
int Columns() {
  return GameState.wordLength < MAX_ROW_CHARS - 1 ? GameState.wordLength : MAX_ROW_CHARS - 1;
}

// The board drawn where it meets the area, with the bold font's sizes
// measured for this paint.
void DrawBoardIn(HWND window, HDC dc, const RECT& area, const BoardTextSize& text) {
  for (int i = 0; i < Rows(); ++i) {
    penY = RowY(i);
    for (int j = 0; j < Columns(); ++j) {
      penX = ColumnX(j);
      if (!Touches(area, CellSlot(i, j))) {
        // Nothing of this cell to repaint.
        continue;
      }
      const RECT frame = CellFrame(i, j);
      if (OptionOn(OPTION_HIGH_CONTRAST)) {
        DrawContrastCell(dc, frame.left, frame.top, frame.right, frame.bottom,
                         GameState.letters[i][j], GameState.marks[i][j]);
      } else {
        DrawCellFrame(dc, frame.left, frame.top, frame.right, frame.bottom);
        DrawCellLetter(dc, GameState.letters[i][j], MarkColor(GameState.marks[i][j]));
      }
    }
    // The row's annotation goes on top of its cells wherever they meet.
    if (i == 0) {
      if (Touches(area, AnnotationBox(i, text))) {
        DrawScore(dc, GameState.score);
      }
    } else if (i <= GameState.currentRow) {
      if (Touches(area, AnnotationBox(i, text))) {
        DrawRowTime(dc, GameState.rowSeconds[i], i);
      }
      if (GameState.currentRow < GameState.rowCount && Touches(area, RowArrowBox(i, text))) {
        const POINT arrow = RowArrowMiddle(i);
        DrawRowArrow(dc, arrow.x, arrow.y);
      }
    }
  }
  // A refused row's message stands where the banner goes, while it is shown.
  if (GameModes.refusalShown) {
    if (Touches(area, BannerBox(window, GameModes.refusal))) {
      DrawTextAt(window, GameModes.refusal, BANNER_X, BannerY(), CLR_BLUE, CLR_ORANGE);
    }
  } else if (GameState.bannerShown && Touches(area, BannerBox(window, GameState.bannerText))) {
    DrawTextAt(window, GameState.bannerText, BANNER_X, BannerY(), CLR_BLUE, GameState.bannerColor);
  }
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
      DrawBoardIn(window, dc, paint.rcPaint, MeasureBoardText(window));
      // A word's countdown starts only once its board is on the screen.
      GameState.phase = Playing;
      SetTimer(window, ROW_TIMER_ID, ROW_TIMER_PERIOD, nullptr);
      break;
    case Playing:
    case Result: {
      // A letter's paint covers its box alone: the status line, which
      // changes only with a repaint of the whole window, is left as it is.
      const BoardTextSize text = MeasureBoardText(window);
      if (Touches(paint.rcPaint, StatusLineBox(text))) {
        DrawStatusLine(window);
      }
      DrawBoardIn(window, dc, paint.rcPaint, text);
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
  DrawBoardIn(window, dc, area, MeasureBoardText(window));
}

void InvalidateRowTime(HWND window) {
  const RECT digits = RowTimeDigitsBox(window, GameState.currentRow);
  InvalidateRect(window, &digits, FALSE);
  UpdateWindow(window);
}

void RepaintBannerPlace(HWND window) {
  RECT place = BannerBox(window, GameModes.refusal);
  if (GameState.bannerShown) {
    const RECT banner = BannerBox(window, GameState.bannerText);
    place.left = banner.left < place.left ? banner.left : place.left;
    place.top = banner.top < place.top ? banner.top : place.top;
    place.right = banner.right > place.right ? banner.right : place.right;
    place.bottom = banner.bottom > place.bottom ? banner.bottom : place.bottom;
  }
  InvalidateRect(window, &place, FALSE);
  UpdateWindow(window);
}

void InvalidateCell(HWND window, WCHAR letter) {
  const RECT box = CellLetterBox(window, GameState.currentRow, GameState.cursorColumn, letter);
  InvalidateRect(window, &box, FALSE);
}
