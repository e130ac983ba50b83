// GIF pictures into bitmaps: colour tables, transparency, interlacing, and
// files that are missing or broken.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/drawing/gdi.h"
#include "platform/include/drawing.h"
#include "platform/include/shell.h"
#include "tests/support/temp_home.h"

namespace {

// Writes small GIF files and loads them back as bitmaps, comparing the pixels as 0xRRGGBB values.
// A test describes a picture in a Frame, Saved encodes it with WriteGif into the game folder of a
// temporary home, and the returned path goes to LoadGifPicture. Other tests load damaged or
// oversized files, which must give a null bitmap and leave no drawing object alive, or go through
// SHLoadImageFile with the game's own style of path.
struct Frame {
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<GifColorType> globalColors;  // empty: no global table
  std::vector<GifColorType> localColors;   // empty: no local table
  // The frame's place on the logical screen. Frame and screen sizes are independent, so a frame
  // can be smaller or larger than its screen.
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<GifByteType> indexes;  // width * height, top row first
  // With this default, WriteGif puts no graphics control extension into the file.
  int transparent = NO_TRANSPARENT_COLOR;
  // Changes only the order in which rows are written; indexes stays in picture order either way.
  bool interlaced = false;
};

// A GIF colour table has a power of two entries, so the colours are padded with black: 5 colours
// become 8, and 1 becomes 2. No colours give null, meaning no table. GifMakeMapObject copies the
// colours, and the caller frees the result.
ColorMapObject* MakeTable(const std::vector<GifColorType>& colors) {
  if (colors.empty()) return nullptr;
  int size = 2;
  while (size < static_cast<int>(colors.size())) size *= 2;
  std::vector<GifColorType> padded = colors;
  padded.resize(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
  return GifMakeMapObject(size, padded.data());
}

// Writes one frame with giflib's encoder.
bool WriteGif(const std::string& path, const Frame& frame) {
  int error = 0;
  // False lets giflib overwrite an existing file, which is needed because Saved creates an empty
  // one first.
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (gif == nullptr) return false;
  ColorMapObject* global = MakeTable(frame.globalColors);
  ColorMapObject* local = MakeTable(frame.localColors);
  bool ok = EGifPutScreenDesc(gif, frame.screenWidth, frame.screenHeight, 8, 0, global) == GIF_OK;
  // The extension applies to the image that follows it, so it has to be written before the image
  // descriptor.
  if (ok && frame.transparent != NO_TRANSPARENT_COLOR) {
    GraphicsControlBlock control{};
    control.TransparentColor = frame.transparent;
    GifByteType extension[4];
    const size_t size = EGifGCBToExtension(&control, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(size), extension) == GIF_OK;
  }
  // Once a step fails, the remaining writes are skipped, but the function still goes on to close
  // the file and free the tables.
  ok = ok && EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height,
                              frame.interlaced, local) == GIF_OK;
  std::vector<int> order;
  if (frame.interlaced) {
    // The four interlace passes as first row and step. For 11 rows the order is 0, 8, then 4, then
    // 2, 6, 10, then 1, 3, 5, 7, 9.
    for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
      for (int row = start; row < frame.height; row += step) order.push_back(row);
    }
  } else {
    for (int row = 0; row < frame.height; ++row) order.push_back(row);
  }
  for (int row : order) {
    // EGifPutLine takes a writable buffer, so it gets a copy of the row and the const frame stays
    // untouched.
    std::vector<GifByteType> line(frame.indexes.begin() + row * frame.width,
                                  frame.indexes.begin() + (row + 1) * frame.width);
    ok = ok && EGifPutLine(gif, line.data(), frame.width) == GIF_OK;
  }
  // The close stands before ok in the condition, so it runs even when an earlier write failed; a
  // failed close also makes the result false.
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  // giflib made its own copies of the tables when the descriptors were written, so these are still
  // ours to free. A null table is accepted.
  GifFreeMapObject(global);
  GifFreeMapObject(local);
  return ok;
}

// The last colour has three different channels and becomes 0x0A141E, so swapped channels would
// show.
const std::vector<GifColorType> kFour = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};

// A picture of one frame that covers its screen, in the four colours, with
// every pixel the same index.
Frame Filled(int width, int height, GifByteType index) {
  Frame frame;
  frame.screenWidth = frame.width = width;
  frame.screenHeight = frame.height = height;
  frame.globalColors = kFour;
  frame.indexes.assign(static_cast<std::size_t>(width) * height, index);
  return frame;
}

// Returns a copy, row by row from the top, that does not depend on the bitmap staying alive.
std::vector<std::uint32_t> PixelsOf(HBITMAP bitmap) {
  return platform::AsBitmap(bitmap)->surface.pixels;
}

class DrawingPictureTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::ResetDrawingObjects(); }

  std::string Saved(const Frame& frame, const std::string& name = "picture.gif") {
    const std::string path = home.GameFolder() + "/" + name;
    // Creates the file empty through the home; WriteGif then overwrites it, so one name can be
    // used again by later cases.
    home.WriteGameFile(name, "");
    EXPECT_TRUE(WriteGif(path, frame));
    return path;
  }

  testing_support::TempHome home;
};

TEST_F(DrawingPictureTest, FirstFrameInItsOwnColours) {
  struct Case {
    const char* what;
    std::vector<GifColorType> global;
    std::vector<GifColorType> local;
    int transparent;
    std::vector<std::uint32_t> expected;
  };
  // Dark greys that the expected pixels never contain: had the global table been used in place of
  // the local one, the first pixel would be 0x010101 and not 0xFF0000.
  const std::vector<GifColorType> other = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}};
  const Case cases[] = {
      {"global table",
       kFour,
       {},
       NO_TRANSPARENT_COLOR,
       {0xFF0000, 0x00FF00, 0x0000FF, 0x0A141E, 0x0000FF, 0x00FF00}},
      {"local table wins",
       other,
       kFour,
       NO_TRANSPARENT_COLOR,
       {0xFF0000, 0x00FF00, 0x0000FF, 0x0A141E, 0x0000FF, 0x00FF00}},
      {"transparent index is white",
       kFour,
       {},
       2,
       {0xFF0000, 0x00FF00, 0xFFFFFF, 0x0A141E, 0xFFFFFF, 0x00FF00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame frame;
    frame.screenWidth = frame.width = 3;
    frame.screenHeight = frame.height = 2;
    frame.globalColors = c.global;
    frame.localColors = c.local;
    // Two rows, 0 1 2 and 3 2 1. With index 2 transparent, the third and the fifth pixel turn
    // white.
    frame.indexes = {0, 1, 2, 3, 2, 1};
    frame.transparent = c.transparent;
    HBITMAP bitmap = platform::LoadGifPicture(Saved(frame));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(PixelsOf(bitmap), c.expected);
  }
}

TEST_F(DrawingPictureTest, FrameSmallerThanThePictureLeavesTheRestWhite) {
  Frame frame;
  frame.screenWidth = 4;
  frame.screenHeight = 3;
  frame.globalColors = kFour;
  frame.left = 1;
  frame.top = 1;
  frame.width = 2;
  frame.height = 1;
  frame.indexes = {0, 3};
  HBITMAP bitmap = platform::LoadGifPicture(Saved(frame));
  ASSERT_NE(bitmap, nullptr);
  BITMAP description{};
  GetObjectW(bitmap, sizeof description, &description);
  // The bitmap takes the size of the logical screen, 4 x 3, not that of the 2 x 1 frame.
  EXPECT_EQ(description.bmWidth, 4);
  EXPECT_EQ(description.bmHeight, 3);
  const std::uint32_t w = 0xFFFFFF;
  // The frame starts at column 1 of row 1, so its pixels land at 1 * 4 + 1 = 5 and at 6 in the
  // list; the other ten stay white.
  EXPECT_EQ(PixelsOf(bitmap),
            (std::vector<std::uint32_t>{w, w, w, w, w, 0xFF0000, 0x0A141E, w, w, w, w, w}));
}

TEST_F(DrawingPictureTest, InterlacedRowsComeOutInPictureOrder) {
  Frame frame;
  frame.screenWidth = frame.width = 1;
  // Eleven rows are enough for each of the four interlace passes to hold at least one row.
  frame.screenHeight = frame.height = 11;
  frame.interlaced = true;
  std::vector<GifColorType> grey;
  // The red channel carries the index, so a pixel tells which row it came from. Sixteen entries
  // cover the eleven rows.
  for (int i = 0; i < 16; ++i) grey.push_back(GifColorType{static_cast<GifByteType>(i), 0, 0});
  frame.globalColors = grey;
  for (int row = 0; row < 11; ++row) frame.indexes.push_back(static_cast<GifByteType>(row));
  HBITMAP bitmap = platform::LoadGifPicture(Saved(frame));
  ASSERT_NE(bitmap, nullptr);
  for (int row = 0; row < 11; ++row) {
    // Row 8 is the second row in the file but must be read at y = 8 as 0x080000; a loader that
    // kept file order would have it at y = 1.
    EXPECT_EQ(platform::AsBitmap(bitmap)->surface.Pixel(0, row), static_cast<std::uint32_t>(row)
                                                                     << 16);
  }
}

TEST_F(DrawingPictureTest, MissingOrBrokenFilesGiveNoPicture) {
  const Frame frame = Filled(16, 16, 1);
  std::string whole;
  ASSERT_TRUE(testing_support::ReadWholeFile(Saved(frame, "whole.gif"), &whole));

  EXPECT_EQ(platform::LoadGifPicture(home.GameFolder() + "/absent.gif"), nullptr);
  // The first half still begins like a real GIF, so the failure comes only once the loader runs
  // out of data.
  home.WriteGameFile("cut.gif", whole.substr(0, whole.size() / 2));
  EXPECT_EQ(platform::LoadGifPicture(home.GameFolder() + "/cut.gif"), nullptr);
  // This one has a correct signature and nonsense behind it, so checking the first six bytes is
  // not enough to refuse it.
  home.WriteGameFile("text.gif", "GIF89a but not really a picture");
  EXPECT_EQ(platform::LoadGifPicture(home.GameFolder() + "/text.gif"), nullptr);
  home.WriteGameFile("empty.gif", "");
  EXPECT_EQ(platform::LoadGifPicture(home.GameFolder() + "/empty.gif"), nullptr);
  // No load in this test succeeds, so any object still alive would be a bitmap made before its
  // load failed.
  EXPECT_EQ(platform::LiveObjectCount(), 0) << "no bitmap is left behind by a failed load";
}

// A picture is held to 8192 pixels on a side and 4096 x 4096 in all, and a
// screen or frame beyond that is refused from its size alone: a few bytes of
// header must not make the game allocate and clear gigabytes at start-up.
TEST_F(DrawingPictureTest, OversizedPicturesAreRefusedFromTheirSizeAlone) {
  // Found by fuzzing: 59 bytes whose first frame claims 65535 x 14847 pixels.
  std::string claim;
  ASSERT_TRUE(testing_support::ReadWholeFile(
      std::string(TIRVO_SOURCE_DIR) + "/tests/unit/fixtures/huge-frame.gif", &claim));
  // Makes sure the fixture is the expected file; an altered one might be refused for another
  // reason.
  ASSERT_EQ(claim.size(), 59u);
  home.WriteGameFile("huge-frame.gif", claim);
  EXPECT_EQ(platform::LoadGifPicture(home.GameFolder() + "/huge-frame.gif"), nullptr);

  struct Case {
    const char* what;
    int screenWidth, screenHeight;  // the logical screen
    int width, height;              // the first frame, at 0, 0
    bool loads;
  };
  // 4096 x 4096 and 8192 x 2048 are both 16777216 pixels, the largest area. 4097 x 4096 keeps
  // within the side limit but is 4096 pixels over the area; 8193 x 1 is tiny in area and fails on
  // its side alone. The frame is held to the same limits separately from the screen.
  const Case cases[] = {
      {"screen of the largest area", 4096, 4096, 1, 1, true},
      {"wide screen at the limits", 8192, 2048, 1, 1, true},
      {"tall screen at the limits", 2048, 8192, 1, 1, true},
      {"frame at the limits on a small screen", 2, 2, 8192, 2048, true},
      {"screen one column too many", 4097, 4096, 1, 1, false},
      {"screen too wide", 8193, 1, 1, 1, false},
      {"screen too tall", 1, 8193, 1, 1, false},
      {"whole frame too large for a small screen", 4, 4, 4097, 4096, false},
      {"frame too wide", 4, 4, 8193, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame frame = Filled(c.width, c.height, 3);
    // Filled makes the screen as large as the frame, so the screen's size has to be set after it.
    frame.screenWidth = c.screenWidth;
    frame.screenHeight = c.screenHeight;
    HBITMAP bitmap = platform::LoadGifPicture(Saved(frame));
    if (!c.loads) {
      EXPECT_EQ(bitmap, nullptr);
      continue;
    }
    ASSERT_NE(bitmap, nullptr);
    const platform::Surface& surface = platform::AsBitmap(bitmap)->surface;
    // A frame larger than its screen does not enlarge the bitmap: 8192 x 2048 on a 2 x 2 screen
    // gives 2 x 2.
    EXPECT_EQ(surface.width, c.screenWidth);
    EXPECT_EQ(surface.height, c.screenHeight);
    EXPECT_EQ(surface.Pixel(0, 0), 0x0A141Eu);
    // The last pixel has the frame's colour only if the frame reaches the far corner. A 1 x 1
    // frame on a 4096 x 4096 screen leaves it white.
    const bool covered = c.width >= c.screenWidth && c.height >= c.screenHeight;
    EXPECT_EQ(surface.Pixel(c.screenWidth - 1, c.screenHeight - 1),
              covered ? 0x0A141Eu : 0xFFFFFFu);
    // Freed in each round, so that the count at the end shows only what refused pictures left, and
    // the large bitmaps do not pile up.
    DeleteObject(bitmap);
  }
  EXPECT_EQ(platform::LiveObjectCount(), 0) << "no bitmap is left behind by a refused picture";
}

TEST_F(DrawingPictureTest, GamePathsNameFilesOfTheGameFolder) {
  // Width and height differ, so a swap of the two would be noticed.
  const Frame frame = Filled(5, 7, 3);
  Saved(frame, "tirvo.gif");
  // The device path is mapped to the game folder of the temporary home, where Saved has just put
  // the file.
  HBITMAP bitmap = SHLoadImageFile(u"\\Program Files\\Tirvo\\tirvo.gif");
  ASSERT_NE(bitmap, nullptr);
  BITMAP description{};
  GetObjectW(bitmap, sizeof description, &description);
  EXPECT_EQ(description.bmWidth, 5);
  EXPECT_EQ(description.bmHeight, 7);
  EXPECT_EQ(SHLoadImageFile(u"\\Program Files\\Tirvo\\nothing.gif"), nullptr);
  // The file name exists in the game folder, but the path names another folder, so the name alone
  // must not be enough to find it.
  EXPECT_EQ(SHLoadImageFile(u"\\Windows\\tirvo.gif"), nullptr);
  EXPECT_EQ(SHLoadImageFile(nullptr), nullptr);
}

}  // namespace
