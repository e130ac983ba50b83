// Support for tests of the play and high-score screens: a window of the
// game's own window procedure, the shell fields set as window creation sets
// them, a recognisable background picture, and pixel checks on the headless
// device screen in client coordinates.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/surface.h"
#include "platform/headless/driver.h"
#include "platform/include/drawing.h"

namespace screen_support {

// Size of the test background picture; stretched over the client area.
constexpr int PICTURE_WIDTH = 60;
constexpr int PICTURE_HEIGHT = 49;

// The picture's pixel at (x, y): every one distinct, none a palette colour,
// black or white.
std::uint32_t PicturePixel(int x, int y);

// The picture pixel that stretching over width x height puts at (x, y).
std::uint32_t StretchedPicturePixel(int x, int y, int width, int height);

// A pixel is a mix of two colours (0x00RRGGBB): each channel lies between them.
bool IsMixOf(std::uint32_t pixel, std::uint32_t a, std::uint32_t b);

class BoardScreen : public ::testing::Test {
 protected:
  // Makes the window, sets textMetrics, clientWidth/Height and the background
  // picture (unless withPicture is false) and creates the bold font.
  void SetUp() override;
  void TearDown() override;
  // Set before SetUp to run without a picture.
  bool withPicture = true;

  // A game in play, started by the game's own new game and first paint: the
  // word's first letter as clue, every other cell empty, currentRow 1, all
  // rows at 20 seconds, the row timer running (the trace is taken).
  void StartWord(const char16_t* word);
  // Types a guess into a row with the given marks (0 to 3).
  void PutRow(int row, const char16_t* letters, const std::vector<int>& marks);
  // Invalidates the whole client area and paints it at once.
  void RepaintAll();

  // The device screen now, and a pixel of it in client coordinates.
  platform::Surface Shot();
  std::uint32_t At(const platform::Surface& shot, int x, int y) const;
  // The device screen as composed now, for use on the program thread (in Call).
  static platform::Surface ShotHere();

  // Width of a text in the bold font.
  int BoldWidth(const std::u16string& text);
  int BoldHeight();
  // The box of a text in the bold font at (x, y), client coordinates.
  RECT BoldBox(const std::u16string& text, int x, int y);

  // Pixels of the client area that differ between two shots, in client coordinates.
  std::vector<POINT> Differences(const platform::Surface& before, const platform::Surface& after);

  // A text drawn at its box on a background: the box filled, the ink inside,
  // and the pixels just outside the box not the box's colour.
  void ExpectTextBox(const platform::Surface& shot, const RECT& box, std::uint32_t background,
                     std::uint32_t ink);
  // Number of pixels in the rectangle equal to the value.
  int Count(const platform::Surface& shot, const RECT& area, std::uint32_t pixel) const;

  headless::Driver driver{headless::IdleProgram};
  HWND window = nullptr;
  int H = 0;
  int W = 0;
  POINT client{0, 0};  // client (0, 0) on the device screen
};

}  // namespace screen_support
