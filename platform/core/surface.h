// A retained picture of 32-bit pixels (0x00RRGGBB), the target of all drawing.
// At the root of the core: the state holds the windows' pictures and the device
// screen in it, and the backends are handed the screen in it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/include/types.h"

namespace platform {

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  Surface() = default;
  Surface(int w, int h, std::uint32_t fill = 0xFFFFFF) { Resize(w, h, fill); }

  // Resizes, keeping what lies inside both the old and the new size.
  void Resize(int w, int h, std::uint32_t fill = 0xFFFFFF);
  std::uint32_t Pixel(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * width + x];
  }
  void SetPixel(int x, int y, std::uint32_t value) {
    pixels[static_cast<std::size_t>(y) * width + x] = value;
  }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// 0x00BBGGRR to 0x00RRGGBB and back.
constexpr std::uint32_t PixelFromColor(COLORREF color) {
  return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}
constexpr COLORREF ColorFromPixel(std::uint32_t pixel) {
  return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

}  // namespace platform
