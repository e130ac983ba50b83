// ExtTextOutW: the opaque box, antialiased ink over it, and clipping.
#include <gtest/gtest.h>

#include "platform/core/drawing/gdi.h"
#include "platform/include/drawing.h"
#include "tests/support/paper.h"

namespace {

constexpr std::uint32_t kPaper = 0x123456;  // what lies under the text before it is drawn
constexpr COLORREF kInk = RGB(255, 0, 0);
constexpr COLORREF kBox = RGB(0, 0, 255);
// Pixels hold red in the third byte and a COLORREF holds it in the lowest, so these two constants
// are written out and not taken from kInk and kBox. As plain numbers kInk equals kBoxPixel.
constexpr std::uint32_t kInkPixel = 0xFF0000;
constexpr std::uint32_t kBoxPixel = 0x0000FF;

class DrawingTextTest : public testing_support::PaperTest {
 protected:
  void SetUp() override {
    Lay(120, 40, kPaper);
    SetTextColor(dc, kInk);
    SetBkColor(dc, kBox);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // This is the line height of the font selected now. A test that selects another font has to
    // measure again before it builds a box from it.
    height = metrics.tmHeight;
  }
  int Width(const char16_t* text, int count) {
    SIZE size{};
    // No limit on the extent is used and no per-character widths are asked for; only the total
    // size matters here.
    GetTextExtentExPointW(dc, text, count, 0, nullptr, nullptr, &size);
    return size.cx;
  }
  // Every pixel outside the rectangle is still paper.
  void ExpectUntouchedOutside(const RECT& inside) {
    for (int y = 0; y < Pixels().height; ++y) {
      for (int x = 0; x < Pixels().width; ++x) {
        const bool within =
            x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom;
        if (!within) {
          // A failed assertion leaves only this helper, at the first wrong pixel; the calling test
          // carries on.
          ASSERT_EQ(Pixels().Pixel(x, y), kPaper) << x << "," << y;
        }
      }
    }
  }
  // Pixels must match exactly, so antialiased mixes count neither as ink nor as box.
  int Count(const RECT& area, std::uint32_t pixel) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) count += Pixels().Pixel(x, y) == pixel ? 1 : 0;
    }
    return count;
  }

  int height = 0;
};

TEST_F(DrawingTextTest, OpaqueTextFillsExactlyItsBoxAndBlendsTheInkOverIt) {
  const int width = Width(u"Hex", 3);
  ASSERT_TRUE(ExtTextOutW(dc, 10, 5, 0, nullptr, u"Hex", 3, nullptr));
  const RECT box{10, 5, 10 + width, 5 + height};
  ExpectUntouchedOutside(box);
  int ink = 0;
  int mixed = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const std::uint32_t p = Pixels().Pixel(x, y);
      // Red ink over the blue box: no green ever, red and blue add up to 255.
      ASSERT_EQ((p >> 8) & 0xFF, 0u) << x << "," << y;
      // One step of rounding is allowed. A half-covered pixel may be 128 red and 127 blue, or 127
      // of each.
      ASSERT_NEAR(static_cast<int>((p >> 16) & 0xFF) + static_cast<int>(p & 0xFF), 255, 1);
      ink += p == kInkPixel ? 1 : 0;
      mixed += p != kInkPixel && p != kBoxPixel ? 1 : 0;
    }
  }
  EXPECT_GT(ink, 10) << "the stems are solid ink";
  EXPECT_GT(mixed, 0) << "the edges are antialiased";
  // The box's corners carry no ink.
  EXPECT_EQ(Pixels().Pixel(box.left, box.top), kBoxPixel);
  EXPECT_EQ(Pixels().Pixel(box.right - 1, box.bottom - 1), kBoxPixel);
}

TEST_F(DrawingTextTest, TransparentTextLeavesThePaperBetweenTheStrokes) {
  SetBkMode(dc, TRANSPARENT);
  ExtTextOutW(dc, 10, 5, 0, nullptr, u"Hex", 3, nullptr);
  const RECT box{10, 5, 10 + Width(u"Hex", 3), 5 + height};
  EXPECT_EQ(Count(box, kBoxPixel), 0);
  EXPECT_GT(Count(box, kInkPixel), 10);
  // The same corner is box colour in opaque mode; here it must still show the paper.
  EXPECT_EQ(Pixels().Pixel(box.left, box.top), kPaper);
}

TEST_F(DrawingTextTest, ClippedTextStaysInsideItsRectangle) {
  const int width = Width(u"HHHH", 4);
  struct Case {
    const char* what;
    RECT clip;
  };
  // The two halves meet at 10 + width / 2. Since right edges are exclusive, that column belongs to
  // the right half alone.
  const Case cases[] = {
      {"left half", RECT{10, 5, 10 + width / 2, 5 + height}},
      {"right half", RECT{10 + width / 2, 5, 10 + width, 5 + height}},
      {"top rows", RECT{0, 0, 120, 5 + height / 2}},
      {"wider than the text", RECT{2, 2, 110, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::fill(Pixels().pixels.begin(), Pixels().pixels.end(), kPaper);
    ExtTextOutW(dc, 10, 5, ETO_CLIPPED, &c.clip, u"HHHH", 4, nullptr);
    const RECT box{10, 5, 10 + width, 5 + height};
    // What may change is the overlap of text box and clip. For the widest clip the left edge is
    // max(10, 2) = 10 and the top max(5, 2) = 5, so a large clip does not enlarge the box.
    const RECT drawn{std::max(box.left, c.clip.left), std::max(box.top, c.clip.top),
                     std::min(box.right, c.clip.right), std::min(box.bottom, c.clip.bottom)};
    ExpectUntouchedOutside(drawn);
    EXPECT_GT(Count(drawn, kInkPixel), 0);
    // Inside, the box is filled: only ink, box colour or their mixes.
    EXPECT_EQ(Count(drawn, kPaper), 0);
  }
}

TEST_F(DrawingTextTest, OpaqueOptionFillsTheGivenRectangle) {
  const RECT area{0, 0, 100, 30};
  SetBkMode(dc, TRANSPARENT);
  // The rectangle is filled with the background colour even though the mode is TRANSPARENT and
  // there are no characters to draw.
  ExtTextOutW(dc, 10, 5, ETO_OPAQUE, &area, u"", 0, nullptr);
  EXPECT_EQ(Count(area, kBoxPixel), 100 * 30);
  ExpectUntouchedOutside(area);
}

TEST_F(DrawingTextTest, WindowSurfaceClipRegionHoldsEveryPixel) {
  // A surface whose region is two separate strips, as a paint pass of two
  // invalid rectangles gets.
  DeviceContext* context = platform::LiveContext(dc);
  // The strips cover columns 0 to 19 and 40 to 59, so columns 20 to 39 and everything from 60 on
  // must stay paper.
  context->clip = {RECT{0, 0, 20, 40}, RECT{40, 0, 60, 40}};
  ExtTextOutW(dc, 5, 5, 0, nullptr, u"MMMMMMMMMM", 10, nullptr);
  for (int y = 0; y < 40; ++y) {
    for (int x = 20; x < 40; ++x) ASSERT_EQ(Pixels().Pixel(x, y), kPaper) << x << "," << y;
    for (int x = 60; x < 120; ++x) ASSERT_EQ(Pixels().Pixel(x, y), kPaper) << x << "," << y;
  }
  EXPECT_GT(Count(RECT{0, 0, 20, 40}, kInkPixel), 0);
  // Ink in the second strip shows that drawing goes on beyond the gap and does not stop at the
  // first strip's edge.
  EXPECT_GT(Count(RECT{40, 0, 60, 40}, kInkPixel), 0);
}

TEST_F(DrawingTextTest, DrawingTheSameTextTwiceGivesTheSamePixels) {
  ExtTextOutW(dc, 3, 3, 0, nullptr, u"Tirvo 0123", 10, nullptr);
  // This has to be a copy, because the second call draws into the same pixels.
  const std::vector<std::uint32_t> first = Pixels().pixels;
  // The opaque box is laid again before the ink, so the edges blend with the box colour and not
  // with the first drawing's ink.
  ExtTextOutW(dc, 3, 3, 0, nullptr, u"Tirvo 0123", 10, nullptr);
  EXPECT_EQ(Pixels().pixels, first);
}

}  // namespace
