// The background picture the build makes: a GIF of 240 x 294 that giflib
// reads, dark where the board and its texts are drawn, and with the name of
// the game in light letters along the top.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<double> luminance;  // 0..255, row by row
  double At(int x, int y) const { return luminance[static_cast<std::size_t>(y * width + x)]; }
};

std::string PicturePath() { return std::string(TIRVO_DATA_OUTPUT_DIR) + "/tirvo.gif"; }

// Decodes the first image of a GIF into luminance; false when giflib fails.
bool Decode(const std::string& path, Picture* picture, int* imageCount, int* colourCount) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return false;
  bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1;
  if (ok) {
    const SavedImage& image = gif->SavedImages[0];
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    ok = map != nullptr && image.ImageDesc.Left == 0 && image.ImageDesc.Top == 0 &&
         image.ImageDesc.Width == gif->SWidth && image.ImageDesc.Height == gif->SHeight;
    if (ok) {
      *imageCount = gif->ImageCount;
      *colourCount = map->ColorCount;
      picture->width = gif->SWidth;
      picture->height = gif->SHeight;
      picture->luminance.resize(static_cast<std::size_t>(gif->SWidth * gif->SHeight));
      for (std::size_t i = 0; i < picture->luminance.size(); ++i) {
        const GifColorType& c = map->Colors[image.RasterBits[i]];
        picture->luminance[i] = 0.2126 * c.Red + 0.7152 * c.Green + 0.0722 * c.Blue;
      }
    }
  }
  DGifCloseFile(gif, &error);
  return ok;
}

TEST(BackgroundPicture, IsAGifOfTheWindowSize) {
  std::ifstream file(PicturePath(), std::ios::binary);
  char signature[6] = {};
  ASSERT_TRUE(file.read(signature, 6)) << PicturePath() << " was not made";
  const std::string version(signature, 6);
  EXPECT_TRUE(version == "GIF87a" || version == "GIF89a") << version;

  Picture picture;
  int images = 0, colours = 0;
  ASSERT_TRUE(Decode(PicturePath(), &picture, &images, &colours)) << "giflib cannot read it";
  EXPECT_EQ(picture.width, 240);
  EXPECT_EQ(picture.height, 294);
  EXPECT_EQ(images, 1);
  EXPECT_LE(colours, 256);
}

TEST(BackgroundPicture, KeepsTheBoardReadableAndShowsTheName) {
  Picture picture;
  int images = 0, colours = 0;
  ASSERT_TRUE(Decode(PicturePath(), &picture, &images, &colours));
  ASSERT_EQ(picture.width, 240);
  ASSERT_EQ(picture.height, 294);

  // Where the board, the status line and the banner go (with some room
  // around them): dark and even, so that
  // white cells and the blue text boxes (luminance about 65) stand out.
  double sum = 0.0, brightest = 0.0;
  int count = 0;
  for (int y = 40; y < 230; ++y)
    for (int x = 0; x < 240; ++x) {
      sum += picture.At(x, y);
      brightest = std::max(brightest, picture.At(x, y));
      ++count;
    }
  EXPECT_LT(sum / count, 45.0) << "the board area is too bright";
  EXPECT_LT(brightest, 90.0) << "something bright under the board";

  // The name: white letters along the top, above the status line.
  int light = 0;
  for (int y = 0; y < 34; ++y)
    for (int x = 0; x < 240; ++x)
      if (picture.At(x, y) > 200.0) ++light;
  EXPECT_GT(light, 150) << "no name in light letters at the top";
}

}  // namespace
