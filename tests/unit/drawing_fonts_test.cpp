// The system font, bold fonts made from its description, metrics and measuring.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/drawing/fonts.h"
#include "platform/core/drawing/gdi.h"
#include "platform/include/drawing.h"

namespace {

// Checks how fonts are chosen, measured, shared and deleted. A test of the fixture gets a new
// memory context with the system font selected; MetricsOf and WidthOf select a font into it,
// measure, and put the previous font back, so measurements do not affect one another. FontWith
// varies the system font's description and hands the new font to the test. The tests without the
// fixture work one level lower, on the faces behind the fonts: the remembered text that can answer
// for fontconfig, and glyph advances found without rendering.
class DrawingFontsTest : public ::testing::Test {
 protected:
  void SetUp() override { dc = CreateCompatibleDC(nullptr); }
  void TearDown() override {
    DeleteDC(dc);
    platform::ResetDrawingObjects();
  }

  // Putting the previous font back matters beyond tidiness: DeleteObject refuses a font that is
  // still selected, and tests delete fonts right after measuring them.
  TEXTMETRICW MetricsOf(HGDIOBJ font) {
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    EXPECT_TRUE(GetTextMetricsW(dc, &metrics));
    SelectObject(dc, previous);
    return metrics;
  }

  // Measures count UTF-16 units, so the text needs no terminator. The maximum extent of 0 does not
  // limit the result, because the fit pointer is null.
  int WidthOf(HGDIOBJ font, const char16_t* text, int count) {
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentExPointW(dc, text, count, 0, nullptr, nullptr, &size);
    SelectObject(dc, previous);
    return size.cx;
  }

  // Starts from the system font's own description, so that the result differs from it in weight
  // and height only. The height follows lfHeight: positive for the character height, negative for
  // the em size, 0 for the default size. The new font belongs to the caller.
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
  // The description holds the positive character height, not a negative em size, so it can be
  // compared directly with the metrics.
  EXPECT_EQ(description.lfHeight, metrics.tmHeight);
  EXPECT_EQ(description.lfWeight, FW_NORMAL);
  EXPECT_NE(description.lfFaceName[0], 0) << "the face is named";
}

TEST_F(DrawingFontsTest, WidestCharacterIsTheWidestPrintableAsciiAdvance) {
  const HFONT system = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  int widest = 0;
  // Each character is measured alone, through a pointer to the loop variable; the count of 1 keeps
  // the measuring from reading past it.
  for (char16_t c = 0x20; c <= 0x7E; ++c) widest = std::max(widest, WidthOf(system, &c, 1));
  EXPECT_EQ(MetricsOf(system).tmMaxCharWidth, widest);
  EXPECT_GE(widest, 8);
  EXPECT_LE(widest, 12);
}

TEST_F(DrawingFontsTest, WeightFromSixHundredIsBold) {
  const HFONT system = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  // The text is 17 characters long, spaces included. Its regular width is the yardstick for the
  // bold cases.
  const int regularWidth = WidthOf(system, u"Tirvo High Scores", 17);
  struct Case {
    LONG weight;
    bool bold;
  };
  // 599 and 600 stand on either side of the threshold; the other weights show that nothing else
  // changes further away from it.
  for (const Case& c :
       {Case{400, false}, Case{599, false}, Case{600, true}, Case{700, true}, Case{900, true}}) {
    SCOPED_TRACE(c.weight);
    HFONT font = FontWith(c.weight, MetricsOf(system).tmHeight);
    ASSERT_NE(font, nullptr);
    const TEXTMETRICW metrics = MetricsOf(font);
    // The metrics report one of two weights, not the one asked for: 600 and 900 both come back as
    // FW_BOLD (700), and 599 as FW_NORMAL (400).
    EXPECT_EQ(metrics.tmWeight, c.bold ? FW_BOLD : FW_NORMAL);
    // Bold strokes are wider; the height stays the system font's.
    EXPECT_EQ(WidthOf(font, u"Tirvo High Scores", 17) > regularWidth, c.bold);
    EXPECT_NEAR(metrics.tmHeight, MetricsOf(system).tmHeight, 1);
    // Succeeds only because MetricsOf and WidthOf have put the system font back into the context.
    EXPECT_TRUE(DeleteObject(font));
  }
}

TEST_F(DrawingFontsTest, BoldFontKeepsTheDescriptionItWasMadeFrom) {
  HFONT bold = FontWith(FW_BOLD, MetricsOf(GetStockObject(SYSTEM_FONT)).tmHeight);
  LOGFONTW system{};
  LOGFONTW back{};
  GetObjectW(GetStockObject(SYSTEM_FONT), sizeof system, &system);
  // GetObjectW returns the bytes it wrote. The structure has five 4-byte numbers, eight single
  // bytes and 32 two-byte characters: 20 + 8 + 64 = 92.
  ASSERT_EQ(GetObjectW(bold, sizeof back, &back), 92);
  EXPECT_EQ(back.lfWeight, FW_BOLD);
  // With the weight made equal, the whole structures can be compared as bytes. It has no padding,
  // so a difference could only come from another field, the unused end of the face name included.
  back.lfWeight = system.lfWeight;
  EXPECT_EQ(std::memcmp(&back, &system, sizeof back), 0);
}

TEST_F(DrawingFontsTest, HeightChoosesTheSize) {
  const int system = MetricsOf(GetStockObject(SYSTEM_FONT)).tmHeight;
  HFONT taller = FontWith(FW_NORMAL, 26);
  // One pixel of tolerance, since the height of a scaled face is rounded and need not hit the
  // request exactly.
  EXPECT_NEAR(MetricsOf(taller).tmHeight, 26, 1);
  // A negative height is the em size in pixels: smaller than the character height.
  HFONT em = FontWith(FW_NORMAL, -20);
  // An em of 20 has to give a character height of 21 to 25: more than the em, yet less than the
  // face asked for at a character height of 26.
  EXPECT_GT(MetricsOf(em).tmHeight, 20);
  EXPECT_LT(MetricsOf(em).tmHeight, 26);
  // Zero asks for no size of its own and ends up at the system font's height.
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
  // Starts at a value no count can have, so a call that leaves it unwritten fails the check below.
  int fit = -1;
  // The maximum is exactly the width of the first two characters, which shows that a character
  // ending right on the limit still fits.
  ASSERT_TRUE(GetTextExtentExPointW(dc, u"ABC", 3, a + b, &fit, dx, &size));
  // The size covers the whole string, including the C that does not fit; the maximum affects only
  // the fit count and the positions.
  EXPECT_EQ(size.cx, a + b + c);
  EXPECT_EQ(size.cy, MetricsOf(system).tmHeight);
  EXPECT_EQ(fit, 2);
  // The positions are running totals, not single widths. The third entry is left unchecked here,
  // because C lies beyond the maximum.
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
  // A new context has the system font selected, so that is what the first SelectObject returns.
  EXPECT_EQ(previous, GetStockObject(SYSTEM_FONT));
  // The refusal leaves the font whole: the next SelectObject still returns its handle, and it
  // takes a second DeleteObject, after the font is put back, to delete it.
  EXPECT_FALSE(DeleteObject(font));
  EXPECT_EQ(SelectObject(dc, previous), font);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_FALSE(DeleteObject(font)) << "a deleted handle is no longer an object";
  EXPECT_TRUE(DeleteObject(GetStockObject(SYSTEM_FONT))) << "stock objects are never deleted";
  // DeleteObject reported success for the stock font, so its survival has to be checked
  // separately.
  EXPECT_NE(platform::AsFont(GetStockObject(SYSTEM_FONT)), nullptr);
}

TEST_F(DrawingFontsTest, AFontAskedForAgainIsFoundWithoutFontconfig) {
  const LONG height = MetricsOf(GetStockObject(SYSTEM_FONT)).tmHeight;
  struct Case {
    LONG weight;
    LONG height;
    BYTE italic;
  };
  // The cases cover a character height, an em size and the default size, in both weights, and an
  // italic, so that each of these takes part in finding a face again.
  for (const Case& c : {Case{FW_BOLD, height, 0}, Case{FW_NORMAL, 21, 0}, Case{FW_NORMAL, -17, 0},
                        Case{FW_BOLD, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << c.weight << " " << c.height << " " << int{c.italic});
    LOGFONTW description{};
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof description, &description);
    description.lfWeight = c.weight;
    description.lfHeight = c.height;
    description.lfItalic = c.italic;
    // Holding this pointer keeps the face alive, so a face opened anew could not have the same
    // address and pass for it in the comparisons below.
    const std::shared_ptr<platform::FontFace> first = platform::FaceFor(description);
    ASSERT_NE(first, nullptr);
    // Read after the first request, which may have to ask fontconfig. From here on the count must
    // stand still.
    const int matches = platform::FontMatchCount();
    for (int again = 0; again < 3; ++again) {
      EXPECT_EQ(platform::FaceFor(description), first);
      // Making a font takes the same route to a face, so it must not ask fontconfig either; its
      // height shows that it uses the face found first.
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
  // Compares the face pointers: the kept font and a bold font made by description share one face
  // rather than having equal copies.
  EXPECT_EQ(platform::AsFont(kept)->face, platform::AsFont(made)->face);
  EXPECT_TRUE(DeleteObject(kept)) << "kept for ever, as a stock object";
  // The reset comes in the middle of the test, so a new context is made after it; TearDown deletes
  // that one.
  platform::ResetDrawingObjects();
  EXPECT_NE(platform::AsFont(kept), nullptr) << "survives a reset";
  dc = CreateCompatibleDC(nullptr);
  // The kept handle can still be selected after the reset, and the new context started with the
  // system font as usual.
  EXPECT_EQ(SelectObject(dc, kept), GetStockObject(SYSTEM_FONT));
}

}  // namespace

namespace fonts_remembered {

// A copy of the system font's file in a folder of the test's own, which
// fontconfig knows nothing of.
std::string CopyOfSystemFontFile(const std::string& name) {
  const std::shared_ptr<platform::FontFace> system =
      platform::FaceFor(platform::SystemFontDescription());
  EXPECT_NE(system, nullptr);
  // Origin names the file the face was opened from. Both streams are binary, so the copy is byte
  // for byte.
  std::ifstream from(system->Origin().file, std::ios::binary);
  const std::string path = testing::TempDir() + "/" + name;
  // The temporary stream closes at the end of the statement, so the file has its final size before
  // a caller takes its status.
  std::ofstream(path, std::ios::binary) << from.rdbuf();
  return path;
}

// Copies at most LF_FACESIZE - 1 characters. The structure starts zeroed, so a longer name is cut
// and still terminated.
LOGFONTW FamilyAtHeight(const char16_t* family, LONG height) {
  LOGFONTW description{};
  for (int i = 0; family[i] != 0 && i + 1 < LF_FACESIZE; ++i) description.lfFaceName[i] = family[i];
  description.lfHeight = height;
  description.lfWeight = FW_NORMAL;
  return description;
}

TEST(RememberedFonts, AnUnchangedFileAnswersItsQuestionAndAChangedOneGoesBackToFontconfig) {
  const std::string file = CopyOfSystemFontFile("remembered-face.ttf");
  // A first start's memory, as it writes it, with the copy put in.
  platform::FaceFor(platform::SystemFontDescription());
  const std::string made = platform::FormatRememberedFonts();
  // Searching backwards from position 0 can match only at the start, so this tests for the header
  // line.
  ASSERT_EQ(made.rfind("tirvo-fonts 1\n", 0), 0u) << made;
  // The header has no tab in it, so a tab proves that at least one entry follows.
  ASSERT_NE(made.find('\t'), std::string::npos) << "the system font's file is remembered";
  struct stat status {};
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  // Builds one entry of eleven fields separated by tabs, ending with the file's size and its
  // modification time in nanoseconds: 5 s and 7 ns give 5000000007. The size is a parameter so
  // that an entry can disagree with the file.
  const auto line = [&](long long size) {
    return "Remembered Family\t0\t0\t" + file + "\t0\tRemembered Family\t0\t0\t0\t" +
           std::to_string(size) + "\t" +
           std::to_string(status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec) + "\n";
  };
  ASSERT_TRUE(platform::UseRememberedFonts("tirvo-fonts 1\n" + line(status.st_size)));
  // The requests in this test use heights 15, 16 and 17, so that a face already found for the same
  // description cannot answer a later one.
  const std::shared_ptr<platform::FontFace> remembered =
      platform::FaceFor(FamilyAtHeight(u"Remembered Family", 15));
  ASSERT_NE(remembered, nullptr);
  EXPECT_EQ(remembered->Origin().file, file);
  // The copied file holds the system font under its own name, so this family name can only have
  // come from the remembered entry.
  EXPECT_EQ(remembered->Origin().family, u"Remembered Family");
  // Kept for the next start too.
  EXPECT_NE(platform::FormatRememberedFonts().find(line(status.st_size)), std::string::npos);

  // A file of another size than remembered is another file: fontconfig is
  // asked (and never answers with the test's copy).
  ASSERT_TRUE(platform::UseRememberedFonts("tirvo-fonts 1\n" + line(status.st_size + 1)));
  const std::shared_ptr<platform::FontFace> asked =
      platform::FaceFor(FamilyAtHeight(u"Remembered Family", 16));
  // A stale entry costs a new search, not the font: a face still comes back, from another file.
  ASSERT_NE(asked, nullptr);
  EXPECT_NE(asked->Origin().file, file);
  // And a file that is gone.
  ASSERT_TRUE(platform::UseRememberedFonts("tirvo-fonts 1\n" + line(status.st_size)));
  // The file is there when the text is taken and gone when the font is asked for, so the entry has
  // to be checked against the disk at the time of asking.
  ASSERT_EQ(std::remove(file.c_str()), 0);
  const std::shared_ptr<platform::FontFace> gone =
      platform::FaceFor(FamilyAtHeight(u"Remembered Family", 17));
  ASSERT_NE(gone, nullptr);
  EXPECT_NE(gone->Origin().file, file);
}

TEST(RememberedFonts, ATextNotMadeByTheGameIsNotTaken) {
  // A valid entry; the refused texts with an entry under the right header each differ from it in
  // one field.
  const std::string good = "A\t0\t0\t/x.ttf\t0\tA\t0\t0\t0\t10\t20\n";
  for (const std::string& text : std::vector<std::string>{
           std::string(), "tirvo-fonts 2\n" + good,
           "tirvo-fonts 1\nA\t0\t0\t/x.ttf\t0\tA\t0\t0\t0\t10\n",          // a field short
           "tirvo-fonts 1\nA\t2\t0\t/x.ttf\t0\tA\t0\t0\t0\t10\t20\n",      // not a flag
           "tirvo-fonts 1\nA\t0\t0\tx.ttf\t0\tA\t0\t0\t0\t10\t20\n",       // not a full path
           "tirvo-fonts 1\nA\t0\t0\t/x.ttf\t0\tA\t0\t0\t0\t-10\t20\n",     // a negative size
           "tirvo-fonts 1\nA\t0\t0\t/x.ttf\t99999\tA\t0\t0\t0\t10\t20\n",  // no such face index
       }) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(platform::UseRememberedFonts(text));
  }
  // The text is judged by its form alone: it is taken although nothing has checked that /x.ttf
  // exists.
  EXPECT_TRUE(platform::UseRememberedFonts("tirvo-fonts 1\n" + good));
  // A header without entries is a valid, empty memory, unlike the empty string refused above.
  EXPECT_TRUE(platform::UseRememberedFonts("tirvo-fonts 1\n"));
}

TEST(FontFaceAdvances, TheAdvanceFoundWithoutRenderingIsTheRenderedOne) {
  const std::shared_ptr<platform::FontFace> system =
      platform::FaceFor(platform::SystemFontDescription());
  ASSERT_NE(system, nullptr);
  // Regular, bold by its own style, and thickened (which widens glyphs).
  platform::FontFace::Source bold = system->Origin();
  LOGFONTW description = platform::SystemFontDescription();
  description.lfWeight = FW_BOLD;
  bold = platform::FaceFor(description)->Origin();
  platform::FontFace::Source thickened = system->Origin();
  // Same file as the regular face, but opened with the flags that thicken its strokes, as for a
  // family without a bold style.
  thickened.bold = true;
  thickened.emboldened = true;
  for (const platform::FontFace::Source& source : {system->Origin(), bold, thickened}) {
    SCOPED_TRACE(source.file + (source.emboldened ? " thickened" : ""));
    // A new face for each source has no glyphs rendered yet, so the first advance cannot come from
    // a finished glyph.
    std::unique_ptr<platform::FontFace> fresh =
        platform::FontFace::Open(source, system->PixelSize());
    ASSERT_NE(fresh, nullptr);
    int widest = 0;
    for (char16_t c = 0x20; c <= 0x7E; ++c) {
      // Must come before GlyphFor for the same character; the other way round, the comparison
      // could be between a rendered advance and itself.
      const int unrendered = fresh->AdvanceOf(c);
      EXPECT_EQ(unrendered, fresh->GlyphFor(c).advance) << char(c);
      widest = std::max(widest, unrendered);
    }
    // The widest character in the metrics comes from the same printable ASCII range, and has to
    // include the extra width of thickening.
    EXPECT_EQ(fresh->Metrics().tmMaxCharWidth, widest);
  }
}

}  // namespace fonts_remembered
