// The play screen on the headless device screen: cell frames and letters,
// score, row times, arrows, status line and banner at their places, and the
// partial repaints of a tick, a typed letter and a quick repaint.
#include "render/play_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/colors.h"
#include "engine/game_state.h"
#include "platform/core/system.h"
#include "platform/include/drawing.h"
#include "platform/include/text.h"
#include "platform/include/window.h"
#include "shell/shell_fields.h"
#include "tests/support/screen_board.h"

namespace {

using platform::PixelFromColor;
using screen_support::StretchedPicturePixel;

// Sets up chosen game states, has the window painted in full or in part, and checks the pixels of
// the resulting shots. The fixture works out the expected boxes itself from W and H, so a shift in
// the drawing shows as a mismatch. State is changed through driver.Call, then a repaint follows,
// then the shot; the partial repaint tests also take a shot before the change and look at the
// differences. The last fixture repeats the setup without a background picture.
const std::uint32_t kBlue = PixelFromColor(CLR_BLUE);
const std::uint32_t kGreen = PixelFromColor(CLR_GREEN);
const std::uint32_t kOrange = PixelFromColor(CLR_ORANGE);
const std::uint32_t kRed = PixelFromColor(CLR_RED);
const std::uint32_t kWhite = PixelFromColor(CLR_WHITE);
constexpr std::uint32_t kBlack = 0x000000;

class PlayScreenTest : public screen_support::BoardScreen {
 protected:
  int CellX(int column) const { return 2 * W + column * (W + 4); }
  int CellY(int row) const { return 4 * H + row * (H + 6); }
  // The right and bottom edges are exclusive, as usual for a RECT. The frame spans W + 2 by H + 4
  // pixels, while cells repeat every W + 4 and H + 6, which leaves the gap of two pixels between
  // neighbours.
  RECT Frame(int row, int column) const {
    return RECT{CellX(column) - 2, CellY(row) - 2, CellX(column) + W, CellY(row) + H + 2};
  }
  RECT ArrowBox(int row) { return BoldBox(u"->", W - 4, CellY(row) + 5 - H / 2); }
  // Covers the two digits and the space after them: it starts where the label ends and stops at
  // the full width of the text. Measuring both strings from 150 keeps the label out of the box,
  // which the tick test relies on.
  RECT DigitsBox(int row) {
    return RECT{150 + BoldWidth(u" Time: "), CellY(row), 150 + BoldWidth(u" Time: 00 "),
                CellY(row) + BoldHeight()};
  }
  // The colour the picture alone would give at this place, so a match means nothing was drawn over
  // it.
  std::uint32_t Picture(int x, int y) const {
    return StretchedPicturePixel(x, y, clientWidth, clientHeight);
  }
  void Set(const std::function<void()>& change) { driver.Call(change); }
};

TEST_F(PlayScreenTest, EveryCellIsABlackOutlineAroundWhite) {
  StartWord(u"CRANE");
  RepaintAll();
  const platform::Surface shot = Shot();
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 5; ++column) {
      SCOPED_TRACE(testing::Message() << "cell " << row << "," << column);
      const RECT f = Frame(row, column);
      for (int y = f.top; y < f.bottom; ++y) {
        for (int x = f.left; x < f.right; ++x) {
          const bool ring = x == f.left || x == f.right - 1 || y == f.top || y == f.bottom - 1;
          if (ring) {
            // ASSERT rather than EXPECT ends the test at the first wrong pixel, so a misplaced
            // frame does not report thousands of them.
            ASSERT_EQ(At(shot, x, y), kBlack) << x << "," << y;
          } else if (row != 0 || column != 0) {
            // Cell 0,0 is exempt because it already shows the clue letter C; its outline is still
            // checked.
            ASSERT_EQ(At(shot, x, y), kWhite) << x << "," << y;
          }
        }
      }
      // Two pixels of picture between neighbouring frames, both ways.
      EXPECT_EQ(At(shot, f.right, f.top + 4), Picture(f.right, f.top + 4));
      // The frame's right edge is exclusive, so f.right and f.right + 1 are the two gap pixels,
      // and the next frame starts at f.right + 2.
      EXPECT_EQ(At(shot, f.right + 1, f.top + 4), Picture(f.right + 1, f.top + 4));
      EXPECT_EQ(At(shot, f.left + 4, f.bottom + 1), Picture(f.left + 4, f.bottom + 1));
    }
  }
}

TEST_F(PlayScreenTest, LettersStandInTheColourOfTheirMarkOnWhite) {
  StartWord(u"CRANE");
  // The marks are set by hand to get all four colours in one row. Judged against CRANE the final N
  // would be Present; leaving it Unjudged brings in blue.
  PutRow(1, u"CLEAN", {Exact, Absent, Present, Present, Unjudged});
  Set([] { GameState.currentRow = 2; });
  RepaintAll();
  const platform::Surface shot = Shot();
  struct Case {
    int row;
    int column;
    const char16_t* letter;
    std::uint32_t color;
  };
  for (const Case& c :
       {Case{0, 0, u"C", kGreen}, Case{1, 0, u"C", kGreen}, Case{1, 1, u"L", kRed},
        Case{1, 2, u"E", kOrange}, Case{1, 3, u"A", kOrange}, Case{1, 4, u"N", kBlue}}) {
    SCOPED_TRACE(testing::Message() << "cell " << c.row << "," << c.column);
    const RECT box = BoldBox(c.letter, CellX(c.column), CellY(c.row));
    int solid = 0;
    for (int y = box.top; y < box.bottom; ++y) {
      for (int x = box.left; x < box.right; ++x) {
        // Smoothed glyph edges may blend ink and white, so blends are accepted here. An empty
        // white box would pass this check too, which is why pure ink pixels are counted as well.
        ASSERT_TRUE(screen_support::IsMixOf(At(shot, x, y), kWhite, c.color)) << x << "," << y;
        solid += At(shot, x, y) == c.color ? 1 : 0;
      }
    }
    EXPECT_GT(solid, 3);
  }
}

TEST_F(PlayScreenTest, ScoreTimesArrowsStatusAndBannerSitOnBlueInTheirColours) {
  StartWord(u"CRANE");
  Set([] {
    GameState.gameNumber = 4;
    GameState.lives = 2;
    GameState.score = 7;
    GameState.currentRow = 3;
    GameState.rowSeconds[1] = 20;
    GameState.rowSeconds[2] = 14;
    GameState.rowSeconds[3] = 9;
    GameState.bannerShown = 1;
    GameState.bannerColor = CLR_WHITE;
    lstrcpyW(GameState.bannerText, u"Congrats - You earned a Life");
  });
  RepaintAll();
  const platform::Surface shot = Shot();
  struct Case {
    std::u16string text;
    int x;
    int y;
    std::uint32_t ink;
  };
  // Numbers are padded on the left: 7 takes three places in the score and 9 takes two in a row
  // time, so the boxes keep their width as the values change.
  const Case cases[] = {
      {u" Score:   7 ", 150, 4 * H, kWhite},
      {u" Time: 20 ", 150, CellY(1), kRed},
      {u" Time: 14 ", 150, CellY(2), kRed},
      {u" Time:  9 ", 150, CellY(3), kRed},
      {u"->", W - 4, CellY(1) + 5 - H / 2, kWhite},
      {u"->", W - 4, CellY(2) + 5 - H / 2, kWhite},
      {u"->", W - 4, CellY(3) + 5 - H / 2, kWhite},
      {u" Game: 4   Lives: 2 ", 60, 34, kWhite},
      {u"Congrats - You earned a Life", 15, 10 * H + 32, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    ExpectTextBox(shot, BoldBox(c.text, c.x, c.y), kBlue, c.ink);
  }
  // Rows not started yet have no time and no arrow.
  for (int row : {4, 5}) {
    // Blue is the ground of the text boxes, so a single blue pixel here would mean that a time had
    // been drawn.
    EXPECT_EQ(Count(shot, BoldBox(u" Time: 20 ", 150, CellY(row)), kBlue), 0) << row;
    EXPECT_EQ(Count(shot, ArrowBox(row), kBlue), 0) << row;
  }
}

TEST_F(PlayScreenTest, NumbersKeepTheirMinimumWidthAndShowWhole) {
  StartWord(u"CRANE");
  Set([] {
    GameState.score = 1234;
    GameState.currentRow = 2;
    GameState.rowSeconds[1] = 5;
    GameState.rowSeconds[2] = 25;
  });
  RepaintAll();
  const platform::Surface shot = Shot();
  // 1234 is longer than the three places a score is padded to, so the box has to grow by a digit
  // instead of cutting one off.
  ExpectTextBox(shot, BoldBox(u" Score: 1234 ", 150, 4 * H), kBlue, kWhite);
  ExpectTextBox(shot, BoldBox(u" Time:  5 ", 150, CellY(1)), kBlue, kRed);
  ExpectTextBox(shot, BoldBox(u" Time: 25 ", 150, CellY(2)), kBlue, kRed);
}

TEST_F(PlayScreenTest, TickRepaintChangesOnlyTheDigitsWhiteWhileTimeIsLow) {
  // Both passes start from a new word and a full repaint with 12 seconds left, so the second one
  // does not inherit white digits from the first.
  for (const int low : {0, 1}) {
    SCOPED_TRACE(low ? "low time" : "plenty of time");
    StartWord(u"CRANE");
    Set([] {
      GameState.currentRow = 2;
      GameState.rowSeconds[2] = 12;
    });
    RepaintAll();
    const platform::Surface before = Shot();
    // As a tick does: count down, and set lowTime only around the repaint.
    Set([&] {
      GameState.rowSeconds[2] = low ? 5 : 11;
      // The flag is up only during the call. A paint put off until later would find it at 0 again
      // and draw the low digits in red.
      GameState.lowTime = low;
      InvalidateRowTime(window);
      GameState.lowTime = 0;
    });
    const platform::Surface after = Shot();
    const RECT digits = DigitsBox(2);
    const std::vector<POINT> changed = Differences(before, after);
    // Without this check an empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(changed.empty()) << "the paint ran before InvalidateRowTime returned";
    for (const POINT& p : changed) {
      ASSERT_TRUE(p.x >= digits.left && p.x < digits.right && p.y >= digits.top &&
                  p.y < digits.bottom)
          << "changed outside the digits: " << p.x << "," << p.y;
    }
    EXPECT_EQ(Count(after, digits, low ? kRed : kWhite), 0);
    EXPECT_GT(Count(after, digits, low ? kWhite : kRed), 0);
    // The strip from the start of the text to the first digit, outside the repainted box.
    const RECT label{150, digits.top, digits.left, digits.bottom};
    EXPECT_GT(Count(after, label, kRed), 0) << "the label stays red";

    // The next full paint shows the digits red again.
    RepaintAll();
    const platform::Surface full = Shot();
    EXPECT_EQ(Count(full, digits, kWhite), 0);
    EXPECT_GT(Count(full, digits, kRed), 0);
  }
}

TEST_F(PlayScreenTest, TypedLetterRepaintsOnlyItsLetterBoxAtTheUpdate) {
  StartWord(u"CRANE");
  RepaintAll();
  const platform::Surface before = Shot();
  // Looked at within the handling of the key: an idle loop would paint the
  // marked box by itself.
  platform::Surface marked;
  Set([&] {
    GameState.cursorColumn = 2;
    GameState.letters[1][2] = u'K';
    // The call is given the letter but no position, so the cursor has to stand on column 2 at this
    // moment. It moves to 3 before the update, and the changed box must still be the one in column
    // 2.
    InvalidateCell(window, u'K');
    marked = ShotHere();
    GameState.cursorColumn = 3;
    UpdateWindow(window);
  });
  EXPECT_EQ(marked.pixels, before.pixels) << "nothing is painted until the window is updated";
  const platform::Surface after = Shot();
  const RECT box = BoldBox(u"K", CellX(2), CellY(1));
  const std::vector<POINT> changed = Differences(before, after);
  ASSERT_FALSE(changed.empty());
  for (const POINT& p : changed) {
    ASSERT_TRUE(p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom)
        << "changed outside the letter box: " << p.x << "," << p.y;
  }
  EXPECT_GT(Count(after, box, kBlue), 3) << "an unjudged letter is blue";
}

TEST_F(PlayScreenTest, QuickRepaintKeepsWhatEarlierPaintsDrewAndClearsTheFlag) {
  StartWord(u"CRANE");
  Set([] { GameState.currentRow = 3; });
  RepaintAll();
  // Something on the window where the board draws nothing.
  const RECT mark{200, 240, 210, 250};
  Set([&] {
    HDC dc = GetDC(window);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(dc, &mark, green);
    DeleteObject(green);
    ReleaseDC(window, dc);
    // The word is solved: no current row, and the paint leaves the picture.
    GameState.currentRow = 6;
    // The flag holds for one paint: the next one reads it and sets it back to 0, so the second
    // RepaintAll below draws the picture again.
    GameState.quickRepaint = 1;
  });
  RepaintAll();
  const platform::Surface quick = Shot();
  // Starts at a value the flag never has here, so the 0 expected below must have been read from
  // the game state.
  int quickRepaint = -1;
  Set([&] { quickRepaint = GameState.quickRepaint; });
  EXPECT_EQ(quickRepaint, 0);
  EXPECT_EQ(Count(quick, mark, 0x00FF00), 100) << "no background was drawn";
  for (int row = 1; row <= 3; ++row) {
    SCOPED_TRACE(row);
    // These arrows come from the first paint, when the current row was 3. They survive because the
    // quick repaint does not cover them with the picture.
    ExpectTextBox(quick, ArrowBox(row), kBlue, kWhite);
  }
  for (int row = 4; row <= 5; ++row) {
    EXPECT_EQ(Count(quick, ArrowBox(row), kBlue), 0) << "no arrow is drawn for a solved word";
    // With the current row at 3 the first paint left these rows without a time, so the quick
    // repaint itself must have drawn them.
    ExpectTextBox(quick, BoldBox(u" Time: 20 ", 150, CellY(row)), kBlue, kRed);
  }

  RepaintAll();
  const platform::Surface fresh = Shot();
  EXPECT_EQ(Count(fresh, mark, 0x00FF00), 0);
  // The current row is still 6, so once the picture is drawn afresh nothing puts the old arrows
  // back.
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(Count(fresh, ArrowBox(row), kBlue), 0) << row;
}

TEST_F(PlayScreenTest, FirstPaintOfAWordStartsPlayAndTheRowTimerOnce) {
  StartWord(u"CRANE");
  Set([] { GameState.phase = WordReady; });
  // Taking the trace also empties it. Entries left by the setup are dropped here, so the
  // comparison below sees just what the paint caused.
  driver.TakeTrace();
  RepaintAll();
  GamePhase phase = Boot;
  Set([&] { phase = GameState.phase; });
  EXPECT_EQ(phase, Playing);
  EXPECT_EQ(driver.TakeTrace(), std::vector<std::string>{"0 timer set 100 1000"});
  ExpectTextBox(Shot(), BoldBox(u" Time: 20 ", 150, CellY(1)), kBlue, kRed);

  RepaintAll();
  EXPECT_TRUE(driver.TakeTrace().empty()) << "later paints do not start the timer again";
}

TEST_F(PlayScreenTest, IdleShowsThePictureStretchedFromItsTrueSizeOverTheClientArea) {
  Set([] { GameState.phase = Idle; });
  RepaintAll();
  platform::Surface shot = Shot();
  for (int y = 0; y < clientHeight; ++y) {
    for (int x = 0; x < clientWidth; ++x) ASSERT_EQ(At(shot, x, y), Picture(x, y)) << x << "," << y;
  }
  // A window shortened after creation (by the menu bar) still gets the
  // picture stretched to the size measured at creation: its lowest strip is
  // out of sight.
  const int visible = clientHeight - 26;
  Set([&] {
    // The window stays where it is and becomes 26 pixels shorter. FALSE asks for no repaint, which
    // is left to RepaintAll.
    const RECT rect = platform::ScreenRect(window);
    MoveWindow(window, rect.left, rect.top, clientWidth, visible, FALSE);
  });
  RepaintAll();
  shot = Shot();
  for (int y = 0; y < visible; ++y) {
    // Picture still works with the full clientHeight. A picture squeezed into the shorter window
    // would differ from it more and more towards the bottom.
    for (int x = 0; x < clientWidth; ++x) ASSERT_EQ(At(shot, x, y), Picture(x, y)) << x << "," << y;
  }
}

TEST_F(PlayScreenTest, HighScoresShowNeitherStatusLineNorBoard) {
  StartWord(u"CRANE");
  Set([] { GameState.phase = HighScores; });
  RepaintAll();
  const platform::Surface shot = Shot();
  // The last cell of the board; its corners would be black if the board had been painted.
  const RECT f = Frame(5, 4);
  EXPECT_EQ(At(shot, f.left, f.top), Picture(f.left, f.top));
  EXPECT_EQ(At(shot, f.right - 1, f.bottom - 1), Picture(f.right - 1, f.bottom - 1));
  EXPECT_EQ(Count(shot, RECT{0, 34, clientWidth, 34 + H}, kBlue), 0);
}

class PlayScreenWithoutPictureTest : public PlayScreenTest {
 protected:
  void SetUp() override {
    // Has to be set before the base SetUp runs, since that is where the screen is prepared.
    withPicture = false;
    PlayScreenTest::SetUp();
  }
};

TEST_F(PlayScreenWithoutPictureTest, TheWindowKeepsItsWhiteFillAndTheGameGoesOn) {
  Set([] { GameState.phase = Idle; });
  RepaintAll();
  EXPECT_EQ(Count(Shot(), RECT{0, 0, clientWidth, clientHeight}, kWhite),
            clientWidth * clientHeight);

  StartWord(u"CRANE");
  RepaintAll();
  const platform::Surface shot = Shot();
  // The top left corner of a frame is black even with no picture behind it, so the board is drawn
  // on the white fill.
  EXPECT_EQ(At(shot, Frame(3, 3).left, Frame(3, 3).top), kBlack);
  ExpectTextBox(shot, BoldBox(u" Time: 20 ", 150, CellY(1)), kBlue, kRed);
}

}  // namespace
