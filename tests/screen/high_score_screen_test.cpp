// The high-score screen on the headless device screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/colors.h"
#include "engine/game_state.h"
#include "shell/shell_fields.h"
#include "tests/support/screen_board.h"

namespace {

// Puts four scores into the game state, repaints the whole window and compares one shot of it with
// the text boxes expected for the title, the level names and the scores. The scores have different
// lengths and include 0, so a swapped row or a hidden zero shows up as a mismatch.
class HighScoreScreenTest : public screen_support::BoardScreen {};

TEST_F(HighScoreScreenTest, NamesAndBestScoresStandOnTheBoardGrid) {
  driver.Call([] {
    GameState.phase = HighScores;
    GameState.highScores[0] = 0;
    GameState.highScores[1] = 7;
    GameState.highScores[2] = 1234;
    GameState.highScores[3] = 99;
  });
  RepaintAll();
  const platform::Surface shot = Shot();
  const std::uint32_t blue = platform::PixelFromColor(CLR_BLUE);
  const std::uint32_t red = platform::PixelFromColor(CLR_RED);
  const std::uint32_t white = platform::PixelFromColor(CLR_WHITE);
  struct Case {
    std::u16string text;
    int x;
    int y;
    std::uint32_t ink;
  };
  // Both columns and all four lines reuse the cell positions of the play board: 2 * W + column *
  // (W + 4) gives 4 * W + 8 for column 2 and 7 * W + 20 for column 5, and 4 * H + row * (H + 6)
  // gives 6 * H + 12 for row 2.
  const int names = 4 * W + 8;
  const int scores = 7 * W + 20;
  const Case cases[] = {
      {u"Tirvo High Scores", 60, 4 * H, white}, {u"Novice", names, 6 * H + 12, red},
      {u"Player", names, 7 * H + 18, red},      {u"Pro", names, 8 * H + 24, red},
      {u"Expert", names, 9 * H + 30, red},      {u"0", scores, 6 * H + 12, red},
      {u"7", scores, 7 * H + 18, red},          {u"1234", scores, 8 * H + 24, red},
      {u"99", scores, 9 * H + 30, red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    ExpectTextBox(shot, BoldBox(c.text, c.x, c.y), blue, c.ink);
  }
  // The four-digit score is drawn whole: its last digit has ink.
  const RECT whole = BoldBox(u"1234", scores, 8 * H + 24);
  const RECT lastDigit{whole.right - BoldWidth(u"4"), whole.top, whole.right, whole.bottom};
  EXPECT_GT(Count(shot, lastDigit, red), 0);
}

}  // namespace
