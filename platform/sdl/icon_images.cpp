// The game's icon, drawn at any size from its pixel art.
#include "platform/sdl/icon_images.h"

#include "platform/core/backend.h"

namespace sdl {

namespace {

// Returns on an exact match of both width and height; otherwise the widest image wins, the earlier
// one on a tie. Null only for a group with no images.
const ICONIMAGE* ImageFor(const ICONGROUP& group, int size) {
  const ICONIMAGE* largest = nullptr;
  for (int i = 0; i < group.imageCount; ++i) {
    const ICONIMAGE& image = group.images[i];
    if (image.width == size && image.height == size) {
      return &image;
    }
    if (largest == nullptr || image.width > largest->width) {
      largest = &image;
    }
  }
  return largest;
}

}  // namespace

std::vector<std::uint32_t> IconPixels(const ICONGROUP& group, int size) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size),
                                    0);
  const ICONIMAGE* image = ImageFor(group, size);
  if (image == nullptr || size <= 0) {
    return pixels;
  }
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Multiplying before dividing keeps the fraction, since x / size alone would be 0. A 32-wide
      // image at size 48 maps x = 47 to 47 * 32 / 48 = 31, its last column.
      const int index =
          platform::IconPaletteIndex(*image, x * image->width / size, y * image->height / size);
      if (index == 0) {
        continue;  // transparent
      }
      const COLORREF color = image->palette[index];
      // COLORREF keeps red in its low byte, so red and blue trade places: 0x000000FF becomes
      // 0xFFFF0000.
      pixels[static_cast<std::size_t>(y * size + x)] =
          0xFF000000u | (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
          (static_cast<std::uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
    }
  }
  return pixels;
}

}  // namespace sdl
