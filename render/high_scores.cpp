// The high-score screen, laid out on the board's grid: the title at the clue
// row's height, level names from cell (2, 2), scores where a sixth column
// would begin, lines as far apart as board rows.
#include "render/high_scores.h"

#include "engine/game_state.h"
#include "platform/include/text.h"
#include "render/board_layout.h"
#include "render/palette.h"
#include "render/primitives.h"

namespace {

constexpr int TITLE_X = 60;
// The level names start at board cell (2, 2), one level a row; the scores
// stand where a sixth column would begin.
constexpr int FIRST_LEVEL_ROW = 2;
constexpr int NAME_COLUMN = 2;
constexpr int SCORE_COLUMN = 5;
constexpr int SCORE_TEXT_SIZE = 16;

}  // namespace

void DrawHighScoreScreen(HWND window) {
  static const LPCWSTR LEVEL_NAMES[LEVEL_COUNT] = {u"Novice", u"Player", u"Pro", u"Expert"};
  DrawTextAt(window, u"Tirvo High Scores", TITLE_X, RowY(0), CLR_BLUE, CLR_WHITE);
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    DrawTextAt(window, LEVEL_NAMES[level], ColumnX(NAME_COLUMN), RowY(FIRST_LEVEL_ROW + level),
               CLR_BLUE, CLR_RED);
  }
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    WCHAR text[SCORE_TEXT_SIZE];
    wsprintfW(text, u"%d", GameState.highScores[level]);
    DrawTextAt(window, text, ColumnX(SCORE_COLUMN), RowY(FIRST_LEVEL_ROW + level), CLR_BLUE,
               CLR_RED);
  }
}
