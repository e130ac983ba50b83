// The system font, bold fonts made from its description, metrics and measuring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/core/drawing/fonts.h"
#include "platform/core/drawing/gdi.h"
#include "platform/include/drawing.h"

namespace {

class DrawingFontsTest : public ::testing::Test {
 protected:
  void SetUp() override { dc = CreateCompatibleDC(nullptr); }
  void TearDown() override {
    DeleteDC(dc);
    platform::ResetDrawingObjects();
  }

  TEXTMETRICW MetricsOf(HGDIOBJ font) {
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    EXPECT_TRUE(GetTextMetricsW(dc, &metrics));
    SelectObject(dc, previous);
    return metrics;
  }

  int WidthOf(HGDIOBJ font, const char16_t* text, int count) {
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentExPointW(dc, text, count, 0, nullptr, nullptr, &size);
    SelectObject(dc, previous);
    return size.cx;
  }

  HFONT FontWith(LONG weight, LONG height) {
    LOGFONTW description{};
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof description, &description);
    description.lfWeight = weight;
    description.lfHeight = height;
    return CreateFontIndirectW(&description);
  }

  HDC dc = nullptr;
};

TEST_F(DrawingFontsTest, SystemFontIsSizedToACharacterHeightNearThirteen) {
  const TEXTMETRICW metrics = MetricsOf(GetStockObject(SYSTEM_FONT));
  EXPECT_GE(metrics.tmHeight, 12);
  EXPECT_LE(metrics.tmHeight, 14);
  EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);
  EXPECT_EQ(metrics.tmWeight, FW_NORMAL);

  LOGFONTW description{};
  ASSERT_EQ(GetObjectW(GetStockObject(SYSTEM_FONT), sizeof description, &description),
            static_cast<int>(sizeof description));
  EXPECT_EQ(description.lfHeight, metrics.tmHeight);
  EXPECT_EQ(description.lfWeight, FW_NORMAL);
  EXPECT_NE(description.lfFaceName[0], 0) << "the face is named";
}

TEST_F(DrawingFontsTest, WidestCharacterIsTheWidestPrintableAsciiAdvance) {
  const HFONT system = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  int widest = 0;
  for (char16_t c = 0x20; c <= 0x7E; ++c) widest = std::max(widest, WidthOf(system, &c, 1));
  EXPECT_EQ(MetricsOf(system).tmMaxCharWidth, widest);
  EXPECT_GE(widest, 8);
  EXPECT_LE(widest, 12);
}

TEST_F(DrawingFontsTest, WeightFromSixHundredIsBold) {
  const HFONT system = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  const int regularWidth = WidthOf(system, u"Tirvo High Scores", 17);
  struct Case {
    LONG weight;
    bool bold;
  };
  for (const Case& c :
       {Case{400, false}, Case{599, false}, Case{600, true}, Case{700, true}, Case{900, true}}) {
    SCOPED_TRACE(c.weight);
    HFONT font = FontWith(c.weight, MetricsOf(system).tmHeight);
    ASSERT_NE(font, nullptr);
    const TEXTMETRICW metrics = MetricsOf(font);
    EXPECT_EQ(metrics.tmWeight, c.bold ? FW_BOLD : FW_NORMAL);
    // Bold strokes are wider; the height stays the system font's.
    EXPECT_EQ(WidthOf(font, u"Tirvo High Scores", 17) > regularWidth, c.bold);
    EXPECT_NEAR(metrics.tmHeight, MetricsOf(system).tmHeight, 1);
    EXPECT_TRUE(DeleteObject(font));
  }
}

TEST_F(DrawingFontsTest, BoldFontKeepsTheDescriptionItWasMadeFrom) {
  HFONT bold = FontWith(FW_BOLD, MetricsOf(GetStockObject(SYSTEM_FONT)).tmHeight);
  LOGFONTW system{};
  LOGFONTW back{};
  GetObjectW(GetStockObject(SYSTEM_FONT), sizeof system, &system);
  ASSERT_EQ(GetObjectW(bold, sizeof back, &back), 92);
  EXPECT_EQ(back.lfWeight, FW_BOLD);
  back.lfWeight = system.lfWeight;
  EXPECT_EQ(std::memcmp(&back, &system, sizeof back), 0);
}

TEST_F(DrawingFontsTest, HeightChoosesTheSize) {
  const int system = MetricsOf(GetStockObject(SYSTEM_FONT)).tmHeight;
  HFONT taller = FontWith(FW_NORMAL, 26);
  EXPECT_NEAR(MetricsOf(taller).tmHeight, 26, 1);
  // A negative height is the em size in pixels: smaller than the character height.
  HFONT em = FontWith(FW_NORMAL, -20);
  EXPECT_GT(MetricsOf(em).tmHeight, 20);
  EXPECT_LT(MetricsOf(em).tmHeight, 26);
  HFONT zero = FontWith(FW_NORMAL, 0);
  EXPECT_EQ(MetricsOf(zero).tmHeight, system);
}

TEST_F(DrawingFontsTest, ExtentsAddUpAdvancesAndCountWhatFits) {
  const HFONT system = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  const int a = WidthOf(system, u"A", 1);
  const int b = WidthOf(system, u"B", 1);
  const int c = WidthOf(system, u"C", 1);
  SIZE size{};
  int dx[3] = {};
  int fit = -1;
  ASSERT_TRUE(GetTextExtentExPointW(dc, u"ABC", 3, a + b, &fit, dx, &size));
  EXPECT_EQ(size.cx, a + b + c);
  EXPECT_EQ(size.cy, MetricsOf(system).tmHeight);
  EXPECT_EQ(fit, 2);
  EXPECT_EQ(dx[0], a);
  EXPECT_EQ(dx[1], a + b);

  // Without a fit count the maximum is not looked at.
  ASSERT_TRUE(GetTextExtentExPointW(dc, u"ABC", 3, 0, nullptr, dx, &size));
  EXPECT_EQ(dx[2], a + b + c);
  // Only the first count characters are measured.
  ASSERT_TRUE(GetTextExtentExPointW(dc, u"ABCDEF", 2, 0, nullptr, nullptr, &size));
  EXPECT_EQ(size.cx, a + b);
}

TEST_F(DrawingFontsTest, DeletingASelectedFontWaitsUntilItIsPutBack) {
  HFONT font = FontWith(FW_BOLD, 0);
  const HGDIOBJ previous = SelectObject(dc, font);
  EXPECT_EQ(previous, GetStockObject(SYSTEM_FONT));
  EXPECT_FALSE(DeleteObject(font));
  EXPECT_EQ(SelectObject(dc, previous), font);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_FALSE(DeleteObject(font)) << "a deleted handle is no longer an object";
  EXPECT_TRUE(DeleteObject(GetStockObject(SYSTEM_FONT))) << "stock objects are never deleted";
  EXPECT_NE(platform::AsFont(GetStockObject(SYSTEM_FONT)), nullptr);
}

TEST_F(DrawingFontsTest, AFontAskedForAgainIsFoundWithoutFontconfig) {
  const LONG height = MetricsOf(GetStockObject(SYSTEM_FONT)).tmHeight;
  struct Case {
    LONG weight;
    LONG height;
    BYTE italic;
  };
  for (const Case& c : {Case{FW_BOLD, height, 0}, Case{FW_NORMAL, 21, 0}, Case{FW_NORMAL, -17, 0},
                        Case{FW_BOLD, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << c.weight << " " << c.height << " " << int{c.italic});
    LOGFONTW description{};
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof description, &description);
    description.lfWeight = c.weight;
    description.lfHeight = c.height;
    description.lfItalic = c.italic;
    const std::shared_ptr<platform::FontFace> first = platform::FaceFor(description);
    ASSERT_NE(first, nullptr);
    const int matches = platform::FontMatchCount();
    for (int again = 0; again < 3; ++again) {
      EXPECT_EQ(platform::FaceFor(description), first);
      HFONT font = CreateFontIndirectW(&description);
      EXPECT_EQ(MetricsOf(font).tmHeight, first->Height());
      EXPECT_TRUE(DeleteObject(font));
    }
    EXPECT_EQ(platform::FontMatchCount(), matches);
    // Another weight is another question.
    description.lfWeight = c.weight == FW_BOLD ? FW_NORMAL : FW_BOLD;
    EXPECT_NE(platform::FaceFor(description), first);
  }
}

TEST_F(DrawingFontsTest, BoldSystemFontIsKeptAndMatchesABoldFontOfTheSystemFace) {
  const HGDIOBJ kept = platform::BoldSystemFont();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(platform::BoldSystemFont(), kept);
  HFONT made = FontWith(FW_BOLD, MetricsOf(GetStockObject(SYSTEM_FONT)).tmHeight);
  EXPECT_EQ(platform::AsFont(kept)->face, platform::AsFont(made)->face);
  EXPECT_TRUE(DeleteObject(kept)) << "kept for ever, as a stock object";
  platform::ResetDrawingObjects();
  EXPECT_NE(platform::AsFont(kept), nullptr) << "survives a reset";
  dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(dc, kept), GetStockObject(SYSTEM_FONT));
}

}  // namespace
