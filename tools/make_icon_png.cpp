// make_icon_png: writes the game's icon as PNG files for the desktop.
//
//   make_icon_png OUTPUT_DIR
//
// Writes OUTPUT_DIR/NxN/apps/tirvo.png in the layout of the hicolor icon theme:
// 16 x 16 and 32 x 32 from the two images of the icon resource, and 48 x 48,
// 64 x 64 and 128 x 128 from the 32 x 32 image scaled up nearest-neighbour
// (48 is 1.5 times 32, so some pixels come out wider than others there).
// Palette index 0 is transparent; every other pixel is opaque.

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/icon.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The image as rows of RGBA bytes, scaled to size x size. Fails (empty) when a
// row is shorter than the image or holds something other than hex digits.
std::vector<png_byte> Rgba(const ICONIMAGE& image, int size) {
  std::vector<png_byte> out(static_cast<std::size_t>(size * size * 4));
  for (int y = 0; y < size; ++y) {
    const char* row = image.rows[y * image.height / size];
    for (int x = 0; x < size; ++x) {
      int sx = x * image.width / size;
      for (int i = 0; i <= sx; ++i)
        if (row[i] == '\0') return {};
      int index = HexDigit(row[sx]);
      if (index < 0) return {};
      COLORREF color = image.palette[index];
      png_byte* p = &out[static_cast<std::size_t>((y * size + x) * 4)];
      p[0] = GetRValue(color);
      p[1] = GetGValue(color);
      p[2] = GetBValue(color);
      p[3] = index == 0 ? 0 : 255;
    }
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
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon_png OUTPUT_DIR\n");
    return 2;
  }
  if (TirvoIconGroup.imageCount < 2) {
    std::fprintf(stderr, "make_icon_png: the icon needs a 32 x 32 and a 16 x 16 image\n");
    return 1;
  }
  const ICONIMAGE& large = TirvoIconGroup.images[0];
  const ICONIMAGE& small = TirvoIconGroup.images[1];
  struct Output {
    int size;
    const ICONIMAGE* image;
  };
  const Output outputs[] = {{16, &small}, {32, &large}, {48, &large}, {64, &large}, {128, &large}};
  for (const Output& output : outputs) {
    const std::string name = std::to_string(output.size) + "x" + std::to_string(output.size);
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / name / "apps";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    std::vector<png_byte> rgba = Rgba(*output.image, output.size);
    if (rgba.empty() || !WritePng(dir / "tirvo.png", rgba, output.size)) {
      std::fprintf(stderr, "make_icon_png: cannot write the %s icon\n", name.c_str());
      return 1;
    }
  }
  return 0;
}
