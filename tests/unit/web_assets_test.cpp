// The browser game's glyph atlas and baked picture: what the desktop's
// FreeType and GIF loader give must come back unchanged, and a damaged file
// must be refused whole rather than drawn half.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/drawing/fonts.h"
#include "platform/web/web_assets.h"

namespace {

bool SameGlyph(const platform::Glyph& a, const platform::Glyph& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.rows == b.rows &&
         a.advance == b.advance && a.coverage == b.coverage;
}

// The atlas as make_web_assets makes it, from the desktop's FreeType faces.
web::Atlas DesktopAtlas() {
  std::optional<web::Atlas> atlas = web::AtlasOfTheGamesFaces();
  EXPECT_TRUE(atlas.has_value());
  return atlas ? *atlas : web::Atlas{};
}

TEST(WebAtlas, GivesBackTheDesktopsGlyphsAndMetrics) {
  const web::Atlas made = DesktopAtlas();
  ASSERT_EQ(made.faces.size(), 2u);
  const std::optional<web::Atlas> read = web::DecodeAtlas(web::EncodeAtlas(made));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(std::memcmp(&read->system, &made.system, sizeof(LOGFONTW)), 0);
  ASSERT_EQ(read->faces.size(), made.faces.size());
  for (std::size_t f = 0; f < made.faces.size(); ++f) {
    const web::AtlasFace& a = made.faces[f];
    const web::AtlasFace& b = read->faces[f];
    EXPECT_EQ(std::memcmp(&a.request, &b.request, sizeof(LOGFONTW)), 0);
    EXPECT_EQ(std::memcmp(&a.metrics, &b.metrics, sizeof(TEXTMETRICW)), 0);
    EXPECT_EQ(a.family, b.family);
    EXPECT_EQ(a.bold, b.bold);
    EXPECT_EQ(a.pixelSize, b.pixelSize);
    EXPECT_EQ(a.ascent, b.ascent);
    EXPECT_EQ(a.descent, b.descent);
    EXPECT_TRUE(SameGlyph(a.missing, b.missing));
    ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
    for (std::size_t g = 0; g < a.glyphs.size(); ++g) {
      EXPECT_EQ(a.glyphs[g].first, b.glyphs[g].first);
      EXPECT_TRUE(SameGlyph(a.glyphs[g].second, b.glyphs[g].second))
          << "face " << f << " character " << static_cast<int>(a.glyphs[g].first);
    }
  }
  // The two faces differ: bold is not the regular face under another name.
  EXPECT_FALSE(SameGlyph(read->faces[0].glyphs[u'W' - 0x20].second,
                         read->faces[1].glyphs[u'W' - 0x20].second));
}

TEST(WebAtlas, RefusesADamagedFile) {
  const std::vector<std::uint8_t> good = web::EncodeAtlas(DesktopAtlas());
  std::vector<std::vector<std::uint8_t>> damaged;
  for (std::size_t length :
       {std::size_t{0}, std::size_t{3}, std::size_t{100}, good.size() / 2, good.size() - 1}) {
    damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
  }
  damaged.push_back(good);
  damaged.back()[0] = 'X';  // not an atlas
  damaged.push_back(good);
  damaged.back().push_back(0);  // something after the last face
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    EXPECT_FALSE(web::DecodeAtlas(damaged[i]).has_value()) << "case " << i;
  }
}

TEST(WebPicture, GivesBackEveryPixelThroughLongRuns) {
  platform::Surface picture(300, 7, 0x102030);  // rows longer than one run
  for (int x = 0; x < 300; ++x) picture.SetPixel(x, 3, x % 2 ? 0xFFFFFF : 0x000000);
  picture.SetPixel(299, 6, 0xABCDEF);
  const auto bytes = web::EncodePicture(picture);
  ASSERT_TRUE(bytes.has_value());
  const std::optional<platform::Surface> read = web::DecodePicture(*bytes);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->width, 300);
  EXPECT_EQ(read->height, 7);
  EXPECT_EQ(read->pixels, picture.pixels);
}

TEST(WebPicture, RefusesMoreThan256ColoursAndDamagedFiles) {
  platform::Surface colourful(257, 1, 0);
  for (int x = 0; x < 257; ++x) colourful.SetPixel(x, 0, static_cast<std::uint32_t>(x));
  EXPECT_FALSE(web::EncodePicture(colourful).has_value());

  platform::Surface picture(4, 2, 0x112233);
  picture.SetPixel(1, 1, 0x445566);
  const std::vector<std::uint8_t> good = *web::EncodePicture(picture);
  // Magic 4, width 2, height 2, colour count 2, two colours of 4: the runs start at 18.
  std::vector<std::vector<std::uint8_t>> damaged(5, good);
  damaged[0].pop_back();              // cut short
  damaged[1].push_back(1);            // more after the last pixel
  damaged[2][18] = 200;               // a run past the end of the picture
  damaged[3][19] = 7;                 // a colour the palette lacks
  damaged[4][4] = damaged[4][5] = 0;  // no width
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    EXPECT_FALSE(web::DecodePicture(damaged[i]).has_value()) << "case " << i;
  }
}

}  // namespace
