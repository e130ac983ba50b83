// make_icon_png: writes the game's icon as PNG files for the desktop.
//
//   make_icon_png OUTPUT_DIR [SIZE...]
//
// Writes OUTPUT_DIR/NxN/apps/tirvo.png in the layout of the hicolor icon theme,
// at the sizes the window icon carries, with the same pixels: 16 x 16 and
// 32 x 32 from the two images of the icon resource, and 48 x 48, 64 x 64 and
// 128 x 128 from the 32 x 32 image scaled up nearest-neighbour (48 is 1.5
// times 32, so some pixels come out wider than others there). Palette index 0
// is transparent; every other pixel is opaque. With sizes given, writes those
// instead (the browser game's icons), each from the largest image scaled up.

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/icon_images.h"
#include "resources/icon.h"

namespace {

// The icon at size x size as rows of RGBA bytes, drawn as the window icon is.
std::vector<png_byte> Rgba(int size) {
  const std::vector<std::uint32_t> pixels = sdl::IconPixels(TirvoIconGroup, size);
  std::vector<png_byte> out;
  out.reserve(pixels.size() * 4);
  for (std::uint32_t argb : pixels) {
    out.push_back(static_cast<png_byte>(argb >> 16));
    out.push_back(static_cast<png_byte>(argb >> 8));
    out.push_back(static_cast<png_byte>(argb));
    out.push_back(static_cast<png_byte>(argb >> 24));
  }
  return out;
}

bool WritePng(const std::filesystem::path& path, const std::vector<png_byte>& rgba, int size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y)
      png_write_row(png, &rgba[static_cast<std::size_t>(y * size * 4)]);
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_icon_png OUTPUT_DIR [SIZE...]\n");
    return 2;
  }
  if (TirvoIconGroup.imageCount < 2) {
    std::fprintf(stderr, "make_icon_png: the icon needs a 32 x 32 and a 16 x 16 image\n");
    return 1;
  }
  std::vector<int> sizes(std::begin(sdl::kIconSizes), std::end(sdl::kIconSizes));
  if (argc > 2) {
    sizes.clear();
    for (int i = 2; i < argc; ++i) {
      const int size = std::atoi(argv[i]);
      if (size < 1 || size > 1024) {
        std::fprintf(stderr, "make_icon_png: %s is no icon size (1 to 1024)\n", argv[i]);
        return 2;
      }
      sizes.push_back(size);
    }
  }
  for (int size : sizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / name / "apps";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (!WritePng(dir / "tirvo.png", Rgba(size), size)) {
      std::fprintf(stderr, "make_icon_png: cannot write the %s icon\n", name.c_str());
      return 1;
    }
  }
  return 0;
}
