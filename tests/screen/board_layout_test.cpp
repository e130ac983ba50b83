// The play screen's layout against what the paint draws. A partial paint
// leaves out every part whose box misses the area being repainted, so a box
// smaller than what its part draws would leave a stale piece on the screen:
// everything the status line, the board and the banner draw must lie within
// the boxes the layout gives them, and each box must hold its part.
#include "render/board_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/colors.h"
#include "engine/game_state.h"
#include "platform/include/text.h"
#include "platform/include/window.h"
#include "tests/support/screen_board.h"

namespace {

class BoardLayoutTest : public screen_support::BoardScreen {};

bool Inside(const RECT& box, const POINT& p) {
  return p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom;
}

TEST_F(BoardLayoutTest, EverythingThePaintDrawsLiesInTheBoxOfItsPart) {
  StartWord(u"CRANE");
  PutRow(1, u"SLATE", {3, 3, 1, 3, 1});
  PutRow(2, u"TRACE", {3, 1, 1, 2, 1});
  PutRow(3, u"CR   ", {0, 0, 0, 0, 0});
  std::vector<std::pair<std::string, RECT>> parts;
  driver.Call([&] {
    GameState.currentRow = 3;
    GameState.score = 1234;
    GameState.bannerShown = 1;
    GameState.bannerColor = CLR_WHITE;
    lstrcpyW(GameState.bannerText, u"Congrats - You earned a Life");
    const BoardTextSize text = MeasureBoardText(window);
    parts.push_back({"status line", StatusLineBox(text)});
    parts.push_back({"banner", BannerBox(window, GameState.bannerText)});
    for (int row = 0; row < 6; ++row) {
      for (int column = 0; column < 5; ++column) {
        parts.push_back(
            {"cell " + std::to_string(row) + "," + std::to_string(column), CellSlot(row, column)});
      }
    }
    for (int row = 0; row <= 3; ++row) {
      parts.push_back({"annotation " + std::to_string(row), AnnotationBox(row, text)});
    }
    for (int row = 1; row <= 3; ++row) {
      parts.push_back({"arrow " + std::to_string(row), RowArrowBox(row, text)});
    }
    GameState.phase = Idle;
  });
  RepaintAll();
  const platform::Surface picture = Shot();
  driver.Call([] { GameState.phase = Playing; });
  RepaintAll();
  const std::vector<POINT> drawn = Differences(picture, Shot());
  ASSERT_FALSE(drawn.empty());

  int outside = 0;
  for (const POINT& p : drawn) {
    bool inPart = false;
    for (const auto& [name, box] : parts) {
      inPart = inPart || Inside(box, p);
    }
    if (!inPart && ++outside <= 5) {
      ADD_FAILURE() << "drawn at (" << p.x << ", " << p.y << ") outside every part's box";
    }
  }
  EXPECT_EQ(outside, 0);
  for (const auto& [name, box] : parts) {
    int inside = 0;
    for (const POINT& p : drawn) {
      inside += Inside(box, p) ? 1 : 0;
    }
    EXPECT_GT(inside, 0) << name << " holds nothing that was drawn";
  }
}

}  // namespace
