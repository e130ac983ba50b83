// A sheet of paper for the drawing tests: a bitmap of one colour selected
// into a memory device context, to draw on and read back pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/drawing/gdi.h"
#include "platform/include/drawing.h"

namespace testing_support {

class PaperTest : public ::testing::Test {
 protected:
  // Makes the bitmap, width x height of the colour, and the context holding it.
  void Lay(int width, int height, std::uint32_t paper) {
    bitmap = platform::CreateBitmapObject(width, height, paper);
    dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
  }
  void TearDown() override { platform::ResetDrawingObjects(); }

  platform::Surface& Pixels() { return platform::AsBitmap(bitmap)->surface; }

  HBITMAP bitmap = nullptr;
  HDC dc = nullptr;
};

}  // namespace testing_support
