// Surface resizing.
#include "platform/core/surface.h"

#include <algorithm>

namespace platform {

// Fills a new picture, copies the shared top-left part row by row because the old and new rows
// differ in length, then replaces the old one; negative sides count as zero.
void Surface::Resize(int w, int h, std::uint32_t fill) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  std::vector<std::uint32_t> resized(static_cast<std::size_t>(w) * h, fill);
  const int keepWidth = std::min(w, width);
  const int keepHeight = std::min(h, height);
  for (int y = 0; y < keepHeight; ++y) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width, keepWidth,
                resized.begin() + static_cast<std::ptrdiff_t>(y) * w);
  }
  pixels = std::move(resized);
  width = w;
  height = h;
}

}  // namespace platform
