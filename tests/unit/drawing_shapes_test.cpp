// Surface defaults, rectangles, fills and bitmap copies.
#include <gtest/gtest.h>

#include <type_traits>

#include "platform/core/drawing/gdi.h"
#include "platform/include/drawing.h"
#include "tests/support/paper.h"

// Each kind of drawing object is a type of its own; any of them goes where
// any object is taken.
static_assert(!std::is_convertible_v<HFONT, HBRUSH> && !std::is_convertible_v<HBRUSH, HPEN> &&
              !std::is_convertible_v<HPEN, HBITMAP> && !std::is_convertible_v<HBITMAP, HFONT> &&
              !std::is_convertible_v<HGDIOBJ, HBRUSH>);
static_assert(std::is_convertible_v<HFONT, HGDIOBJ> && std::is_convertible_v<HBITMAP, HGDIOBJ> &&
              std::is_convertible_v<HBRUSH, HGDIOBJ> && std::is_convertible_v<HPEN, HGDIOBJ>);

namespace {

// Mid grey differs from every colour these tests draw, including the numbered pixels, whose
// highest value here is 5 * 256 + 7, so an untouched pixel cannot pass for a drawn one.
constexpr std::uint32_t kPaper = 0x808080;

class DrawingShapesTest : public testing_support::PaperTest {
 protected:
  void SetUp() override { Lay(32, 24, kPaper); }

  // A picture whose every pixel tells where it came from.
  HBITMAP Numbered(int width, int height) {
    HBITMAP picture = platform::CreateBitmapObject(width, height);
    platform::Surface& s = platform::AsBitmap(picture)->surface;
    for (int y = 0; y < height; ++y) {
      // The row goes in the second byte and the column in the lowest, so pixel (3, 2) holds 2 *
      // 256 + 3 = 515. Values stay unique only up to a width of 256.
      for (int x = 0; x < width; ++x) s.SetPixel(x, y, static_cast<std::uint32_t>(y * 256 + x));
    }
    return picture;
  }
};

TEST_F(DrawingShapesTest, FreshSurfaceHasTheDefaultsTheGameDrawsWith) {
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  // SetBkMode returns the mode it replaces, so setting OPAQUE reads the default and leaves it
  // unchanged.
  EXPECT_EQ(SetBkMode(dc, OPAQUE), OPAQUE);
  // SelectObject returns the object it pushes out. Selecting something other than the expected
  // default is what brings that default to light.
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_PEN)), GetStockObject(BLACK_PEN));
  LOGFONTW description{};
  GetObjectW(GetStockObject(SYSTEM_FONT), sizeof description, &description);
  // The font is built from the stock font's own description but is an object of its own, so
  // getting the stock handle back shows what was selected before.
  EXPECT_EQ(SelectObject(dc, CreateFontIndirectW(&description)), GetStockObject(SYSTEM_FONT));
}

TEST_F(DrawingShapesTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  struct Case {
    const char* what;
    int pen;
    int brush;
    // Expected pixel for the outline ring and for the inside; kPaper: untouched.
    std::uint32_t ring;
    std::uint32_t inside;
  };
  const Case cases[] = {
      {"defaults", BLACK_PEN, WHITE_BRUSH, 0x000000, 0xFFFFFF},
      {"hollow brush", BLACK_PEN, NULL_BRUSH, 0x000000, kPaper},
      {"white pen, black brush", WHITE_PEN, BLACK_BRUSH, 0xFFFFFF, 0x000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one surface. Without fresh paper the hollow brush would show the white
    // inside left by the first case.
    std::fill(Pixels().pixels.begin(), Pixels().pixels.end(), kPaper);
    SelectObject(dc, GetStockObject(c.pen));
    SelectObject(dc, GetStockObject(c.brush));
    ASSERT_TRUE(Rectangle(dc, 4, 3, 14, 11));
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 32; ++x) {
        // Right and bottom are exclusive: 4, 3, 14, 11 covers columns 4 to 13 and rows 3 to 10.
        // Pixel (4, 5) belongs to the ring and (5, 5) to the inside.
        const bool figure = x >= 4 && x <= 13 && y >= 3 && y <= 10;
        const bool ring = figure && (x == 4 || x == 13 || y == 3 || y == 10);
        const std::uint32_t expected = ring ? c.ring : figure ? c.inside : kPaper;
        ASSERT_EQ(Pixels().Pixel(x, y), expected) << x << "," << y;
      }
    }
  }
}

TEST_F(DrawingShapesTest, RectangleWithoutOutlineFillsOnePixelLess) {
  SelectObject(dc, GetStockObject(NULL_PEN));
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  // With no pen the last column and row are dropped as well, so the fill ends at column 12 and row
  // 9 instead of 13 and 10.
  Rectangle(dc, 4, 3, 14, 11);
  EXPECT_EQ(Pixels().Pixel(4, 3), 0x000000u);
  EXPECT_EQ(Pixels().Pixel(12, 9), 0x000000u);
  EXPECT_EQ(Pixels().Pixel(13, 9), kPaper);
  EXPECT_EQ(Pixels().Pixel(12, 10), kPaper);
}

TEST_F(DrawingShapesTest, FillRectCoversLeftToRightMinusOne) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  // Of the ten by ten area only columns 30 and 31 and rows 20 to 23 exist on the 32 by 24 surface.
  RECT area{30, 20, 40, 30};  // reaches past the surface
  EXPECT_EQ(FillRect(dc, &area, brush), 1);
  // A COLORREF keeps red in its lowest byte, while a surface pixel keeps it in the third, so
  // RGB(1, 2, 3) is read back as 0x010203.
  EXPECT_EQ(Pixels().Pixel(30, 20), 0x010203u);
  EXPECT_EQ(Pixels().Pixel(31, 23), 0x010203u);
  EXPECT_EQ(Pixels().Pixel(29, 20), kPaper);
  EXPECT_EQ(Pixels().Pixel(30, 19), kPaper);
  EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(DrawingShapesTest, StretchBltTakesTheSourcePixelUnderEachDestinationCentre) {
  HBITMAP picture = Numbered(8, 6);
  HDC source = CreateCompatibleDC(dc);
  SelectObject(source, picture);
  struct Case {
    const char* what;
    int width;
    int height;
  };
  for (const Case& c : {Case{"same size", 8, 6}, Case{"twice", 16, 12}, Case{"half", 4, 3},
                        Case{"uneven", 21, 17}, Case{"one pixel", 1, 1}}) {
    SCOPED_TRACE(c.what);
    std::fill(Pixels().pixels.begin(), Pixels().pixels.end(), kPaper);
    ASSERT_TRUE(StretchBlt(dc, 2, 1, c.width, c.height, source, 0, 0, 8, 6, SRCCOPY));
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 32; ++x) {
        const int dx = x - 2;
        const int dy = y - 1;
        std::uint32_t expected = kPaper;
        if (dx >= 0 && dx < c.width && dy >= 0 && dy < c.height) {
          // The centre of destination pixel dx lies at (dx + 0.5) * 8 / width in the source.
          const int sx = (2 * dx + 1) * 8 / (2 * c.width);
          // Doubling both sides keeps the half pixel in whole numbers, and the division rounds
          // down. At half size dy = 0 gives 1 * 6 / 6 = row 1. For the single pixel, row 3 and
          // column 4 give 3 * 256 + 4 = 772.
          const int sy = (2 * dy + 1) * 6 / (2 * c.height);
          expected = static_cast<std::uint32_t>(sy * 256 + sx);
        }
        ASSERT_EQ(Pixels().Pixel(x, y), expected) << x << "," << y;
      }
    }
  }
  DeleteDC(source);
}

TEST_F(DrawingShapesTest, BitBltCopiesAPartOfTheSourceOneToOne) {
  HBITMAP picture = Numbered(8, 6);
  HDC source = CreateCompatibleDC(dc);
  SelectObject(source, picture);
  // Only two columns and two rows of the five by five block fit, so destination (31, 23) is the
  // last one written and takes source pixel (4, 3).
  ASSERT_TRUE(BitBlt(dc, 30, 22, 5, 5, source, 3, 2, SRCCOPY));  // cut by the surface's edge
  EXPECT_EQ(Pixels().Pixel(30, 22), static_cast<std::uint32_t>(2 * 256 + 3));
  EXPECT_EQ(Pixels().Pixel(31, 23), static_cast<std::uint32_t>(3 * 256 + 4));
  EXPECT_EQ(Pixels().Pixel(29, 22), kPaper);
  EXPECT_FALSE(BitBlt(dc, 0, 0, 5, 5, source, 0, 0, 0x00EE0086)) << "only SRCCOPY is offered";
  DeleteDC(source);
}

TEST_F(DrawingShapesTest, BitmapDescribesItsSize) {
  BITMAP description{};
  ASSERT_EQ(GetObjectW(bitmap, sizeof description, &description),
            static_cast<int>(sizeof description));
  EXPECT_EQ(description.bmWidth, 32);
  EXPECT_EQ(description.bmHeight, 24);
  EXPECT_EQ(description.bmBitsPixel, 32);
  EXPECT_EQ(GetObjectW(nullptr, sizeof description, &description), 0);
}

TEST_F(DrawingShapesTest, MemorySurfaceGivesBackItsPictureWhenDeleted) {
  HBITMAP picture = Numbered(4, 4);
  HDC memory = CreateCompatibleDC(dc);
  // The default bitmap must be kept, because selecting it again is how the picture is freed from
  // the surface.
  const HGDIOBJ previous = SelectObject(memory, picture);
  ASSERT_NE(previous, nullptr) << "a fresh memory surface holds a default bitmap";
  EXPECT_FALSE(DeleteObject(picture)) << "still selected";
  // Once the picture is out of the surface, deleting the surface leaves it alive, and it can then
  // be deleted by itself.
  EXPECT_EQ(SelectObject(memory, previous), picture);
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_TRUE(DeleteObject(picture));
  // A memory surface is deleted, never released like a window's.
  EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
}

}  // namespace
