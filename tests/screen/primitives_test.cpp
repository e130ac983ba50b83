// The drawing primitives on a window: the bold font's life, measuring, and
// every primitive leaving the surface as it found it.
#include "render/primitives.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/colors.h"
#include "engine/game_state.h"
#include "platform/core/drawing/gdi.h"
#include "platform/include/drawing.h"
#include "platform/include/window.h"
#include "shell/shell_fields.h"
#include "tests/support/screen_board.h"

namespace {

// Calls the drawing primitives directly, mostly inside driver.Call, and checks what they leave
// behind: the number of live objects and contexts, the settings of the surface, and in the last
// tests the pixels. The font test leaves a bold font in place when it ends. Several primitives
// depend on globals such as penX, penY and lowTime, which have to be set before the call.
class PrimitivesTest : public screen_support::BoardScreen {};

TEST_F(PrimitivesTest, BoldFontIsMadeOnceAndMadeAgainAfterDeletion) {
  driver.Call([] {
    EXPECT_EQ(systemFont, GetStockObject(SYSTEM_FONT));
    const HFONT first = boldFont;
    ASSERT_NE(first, nullptr);
    // The bold font already exists and is part of this count. A repeated create must leave the
    // count alone, and a delete must lower it by exactly one.
    const int objects = platform::LiveObjectCount();
    EXPECT_TRUE(CreateBoldFont());
    EXPECT_EQ(boldFont, first);
    EXPECT_EQ(platform::LiveObjectCount(), objects) << "no second font";

    DeleteBoldFont();
    EXPECT_EQ(boldFont, nullptr);
    EXPECT_EQ(platform::LiveObjectCount(), objects - 1);
    DeleteBoldFont();  // nothing to delete
    EXPECT_EQ(platform::LiveObjectCount(), objects - 1);

    EXPECT_TRUE(CreateBoldFont());
    ASSERT_NE(boldFont, nullptr);
    TEXTMETRICW metrics{};
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, boldFont);
    GetTextMetricsW(dc, &metrics);
    // The bold font is taken out of the context before the context goes, so it is not left
    // selected anywhere.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteDC(dc);
    EXPECT_EQ(metrics.tmWeight, FW_BOLD);
  });
}

TEST_F(PrimitivesTest, MeasureTextRectIsTheBoldBoxAtThePosition) {
  const RECT expected = BoldBox(u" Time: 00 ", 150, 109);
  driver.Call([&] {
    // The length of 10 stops the text after " Time: 00 ", so the rest of the string must not widen
    // the result.
    const RECT measured = MeasureTextRect(window, u" Time: 00 and more", 10, 150, 109);
    EXPECT_EQ(measured.left, 150);
    EXPECT_EQ(measured.top, 109);
    EXPECT_EQ(measured.right, expected.right);
    EXPECT_EQ(measured.bottom, expected.bottom);
    EXPECT_EQ(platform::LiveContextCount(), 0) << "the window surface was given back";
  });
}

TEST_F(PrimitivesTest, EveryPrimitiveLeavesTheSurfaceAsItCameIn) {
  struct Case {
    const char* what;
    std::function<void(HDC)> draw;
  };
  const Case cases[] = {
      {"DrawScore", [](HDC dc) { DrawScore(dc, 12); }},
      {"DrawRowTime", [](HDC dc) { DrawRowTime(dc, 9, 2); }},
      {"DrawRowTime low",
       [](HDC dc) {
         // The flag is global, so it is put back at once; otherwise the cases after this one would
         // run with low time.
         GameState.lowTime = 1;
         DrawRowTime(dc, 3, 2);
         GameState.lowTime = 0;
       }},
      {"DrawCellFrame", [](HDC dc) { DrawCellFrame(dc, 18, 50, 30, 67); }},
      {"DrawRowArrow", [](HDC dc) { DrawRowArrow(dc, 6, 76); }},
      {"DrawCellLetter", [](HDC dc) { DrawCellLetter(dc, u'Q', CLR_ORANGE); }},
      {"PaintBackground",
       [](HDC dc) { PaintBackground(dc, backgroundBitmap, 0, 0, 50, 50, 0, 0, 10, 10); }},
      {"PaintBackground without a picture",
       [](HDC dc) { PaintBackground(dc, nullptr, 0, 0, 50, 50, 0, 0, 10, 10); }},
  };
  driver.Call([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      HDC dc = GetDC(window);
      LOGFONTW description{};
      GetObjectW(GetStockObject(SYSTEM_FONT), sizeof description, &description);
      HFONT own = CreateFontIndirectW(&description);
      // A font made for this case differs from the default one, so a primitive that put back the
      // stock font instead of the previous one would be caught. The unusual text colours below
      // serve the same purpose.
      const HGDIOBJ stockFont = SelectObject(dc, own);
      SetTextColor(dc, RGB(1, 2, 3));
      SetBkColor(dc, RGB(4, 5, 6));
      penX = 20;
      penY = 52;

      c.draw(dc);

      EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
      EXPECT_EQ(GetBkColor(dc), RGB(4, 5, 6));
      // SetBkMode returns the mode it replaces, so setting OPAQUE also tells whether the primitive
      // left it that way.
      EXPECT_EQ(SetBkMode(dc, OPAQUE), OPAQUE);
      // SelectObject returns the object it replaces, which proves that the own font was still
      // selected. It also frees that font from the surface, as needed before DeleteObject below.
      EXPECT_EQ(SelectObject(dc, stockFont), own);
      EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), GetStockObject(WHITE_BRUSH));
      EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
      ReleaseDC(window, dc);
      EXPECT_TRUE(DeleteObject(own));
      EXPECT_EQ(platform::LiveContextCount(), 0);
    }
  });
}

TEST_F(PrimitivesTest, DrawTextAtUsesASurfaceOfItsOwnAndGivesItBack) {
  driver.Call([this] {
    DrawTextAt(window, u"Tirvo", 10, 200, CLR_BLUE, CLR_GREEN);
    EXPECT_EQ(platform::LiveContextCount(), 0);
  });
  ExpectTextBox(Shot(), BoldBox(u"Tirvo", 10, 200), platform::PixelFromColor(CLR_BLUE),
                platform::PixelFromColor(CLR_GREEN));
}

TEST_F(PrimitivesTest, CellLetterOfASpaceIsAWhiteBoxOfOneSpace) {
  const RECT box = BoldBox(u" ", 100, 200);
  driver.Call([this] {
    HDC dc = GetDC(window);
    penX = 100;
    penY = 200;
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // A black field larger than the expected box on all sides, so the white box and its exact
    // edges can be seen.
    Rectangle(dc, 90, 190, 140, 230);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DrawCellLetter(dc, u' ', CLR_RED);
    ReleaseDC(window, dc);
  });
  const platform::Surface shot = Shot();
  // A space has no ink, so the whole area must be white with no red in it. The three black pixels
  // checked next, right, left and below, show that the box is not larger than one space.
  EXPECT_EQ(Count(shot, box, 0xFFFFFF), (box.right - box.left) * (box.bottom - box.top));
  EXPECT_EQ(At(shot, box.right, box.top + 2), 0x000000u);
  EXPECT_EQ(At(shot, box.left - 1, box.top + 2), 0x000000u);
  EXPECT_EQ(At(shot, box.left, box.bottom), 0x000000u);
}

}  // namespace
