// Writing a surface as a PNG file with libpng's simplified interface.
#include "platform/headless/png_writer.h"

#include <png.h>

#include <cstdint>
#include <vector>

namespace headless {

// Checks the surface's size, repacks its pixels into three bytes each and hands the rows to
// libpng. An empty surface, or one whose pixel count doesn't match its size, gives false before a
// file is touched.
bool WritePng(const platform::Surface& surface, const std::string& path) {
  if (surface.width <= 0 || surface.height <= 0 ||
      surface.pixels.size() != static_cast<std::size_t>(surface.width) * surface.height) {
    return false;
  }
  std::vector<std::uint8_t> rows(surface.pixels.size() * 3);
  for (std::size_t i = 0; i < surface.pixels.size(); ++i) {
    const std::uint32_t pixel = surface.pixels[i];
    // A pixel of 0x123456 becomes the bytes 0x12, 0x34, 0x56; bits above the low 24 are dropped.
    rows[i * 3] = static_cast<std::uint8_t>(pixel >> 16);
    rows[i * 3 + 1] = static_cast<std::uint8_t>(pixel >> 8);
    rows[i * 3 + 2] = static_cast<std::uint8_t>(pixel);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.width);
  image.height = static_cast<png_uint_32>(surface.height);
  image.format = PNG_FORMAT_RGB;
  // Rows are packed without padding; the positive stride puts the first one at the top.
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, rows.data(),
                                               surface.width * 3, nullptr) != 0;
  png_image_free(&image);
  return written;
}

}  // namespace headless
