// The high-score screen, laid out on the board's grid: the title at the clue
// row's height, level names from cell (2, 2), scores where a sixth column
// would begin, lines as far apart as board rows.
#include "render/high_scores.h"

#include "engine/game_state.h"
#include "platform/include/text.h"
#include "render/palette.h"
#include "render/primitives.h"
#include "shell/shell_fields.h"

namespace {

constexpr int TITLE_X = 60;
constexpr int SCORE_TEXT_SIZE = 16;

}  // namespace

void DrawHighScoreScreen(HWND window) {
  static const LPCWSTR LEVEL_NAMES[LEVEL_COUNT] = {u"Novice", u"Player", u"Pro", u"Expert"};
  const int H = LineHeight();
  const int W = CharWidth();
  DrawTextAt(window, u"Tirvo High Scores", TITLE_X, 4 * H, CLR_BLUE, CLR_WHITE);
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    DrawTextAt(window, LEVEL_NAMES[level], 4 * W + 8, 6 * H + 12 + level * (H + 6), CLR_BLUE,
               CLR_RED);
  }
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    WCHAR text[SCORE_TEXT_SIZE];
    wsprintfW(text, u"%d", GameState.highScores[level]);
    DrawTextAt(window, text, 7 * W + 20, 6 * H + 12 + level * (H + 6), CLR_BLUE, CLR_RED);
  }
}
