// A word solved in the real game, as the player sees it. With
// TIRVO_SCREENSHOT_DIR set, the screen is also saved there as
// board-solved.png (the picture in docs/ is made this way).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/colors.h"
#include "engine/game_state.h"
#include "engine/game_texts.h"
#include "platform/core/system.h"
#include "platform/include/drawing.h"
#include "shell/shell_fields.h"
#include "tests/support/game_session.h"

namespace {

bool IsMixOf(std::uint32_t pixel, std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t p = (pixel >> shift) & 0xFF;
    const std::uint32_t x = (a >> shift) & 0xFF;
    const std::uint32_t y = (b >> shift) & 0xFF;
    if (p < std::min(x, y) || p > std::max(x, y)) return false;
  }
  return true;
}

TEST(SolvedBoardTest, SolvedWordShowsInGreenWithItsBannerAndTheEarlierArrows) {
  testing_support::GameSession session({"PLANT"});
  session.StartFromWelcome();
  headless::Driver& driver = session.driver();
  driver.Advance(3000);
  driver.Type(u"panel");
  driver.Advance(4000);
  driver.Type(u"plant");

  int H = 0;
  int W = 0;
  POINT client{0, 0};
  GamePhase phase = Boot;
  int score = 0;
  driver.Call([&] {
    H = LineHeight();
    W = CharWidth();
    const RECT onScreen = platform::ScreenRect(session.MainWindow());
    client = POINT{onScreen.left, onScreen.top};
    phase = GameState.phase;
    score = GameState.score;
  });
  ASSERT_EQ(phase, Result);
  EXPECT_GT(score, 0);

  const platform::Surface shot = driver.Screen();
  if (const char* folder = std::getenv("TIRVO_SCREENSHOT_DIR")) {
    EXPECT_TRUE(driver.SaveScreenshot(std::string(folder) + "/board-solved.png"));
  }
  auto at = [&](int x, int y) { return shot.Pixel(client.x + x, client.y + y); };
  const std::uint32_t green = platform::PixelFromColor(CLR_GREEN);
  const std::uint32_t blue = platform::PixelFromColor(CLR_BLUE);
  const std::uint32_t white = platform::PixelFromColor(CLR_WHITE);

  // The clue row and the last row hold the word, every letter green on white.
  for (int row : {0, 2}) {
    for (int column = 0; column < 5; ++column) {
      const int x = 2 * W + column * (W + 4);
      const int y = 4 * H + row * (H + 6);
      int solid = 0;
      for (int dy = 0; dy < H; ++dy) {
        for (int dx = 0; dx < W - 2; ++dx) {
          ASSERT_TRUE(IsMixOf(at(x + dx, y + dy), white, green)) << row << "," << column;
          solid += at(x + dx, y + dy) == green ? 1 : 0;
        }
      }
      EXPECT_GT(solid, 2) << row << "," << column;
    }
  }
  // The banner, green on blue, below the board.
  const int bannerY = 10 * H + 32;
  int bannerInk = 0;
  for (int x = 15; x < 200; ++x) bannerInk += at(x, bannerY + H / 2) == green ? 1 : 0;
  EXPECT_GT(bannerInk, 5);
  EXPECT_EQ(at(15, bannerY), blue);
  // The arrows of the two rows played stay from the paints before the word
  // was solved: the paint after it leaves the picture as it was.
  for (int row : {1, 2}) {
    const int y = 4 * H + row * (H + 6) + 5 - H / 2;
    EXPECT_EQ(at(W - 4, y), blue) << row;
  }
}

}  // namespace
