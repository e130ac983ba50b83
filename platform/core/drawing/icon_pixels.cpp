// The pixels of the game's icons: one reading of the pixel art for the
// static icon control and for the desktop's window icon alike.
#include <cstring>

#include "platform/core/backend.h"

namespace platform {

int IconPaletteIndex(const ICONIMAGE& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height || image.rows[y] == nullptr ||
      strnlen(image.rows[y], static_cast<std::size_t>(x) + 1) <= static_cast<std::size_t>(x)) {
    return 0;
  }
  const char digit = image.rows[y][x];
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return 0;
}

}  // namespace platform
