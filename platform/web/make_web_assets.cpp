// make_web_assets: what the browser build draws text and the picture from.
//
//   make_web_assets PICTURE.gif OUTPUT_DIR
//
// Opens the faces the game draws with (the system font and its bold) through
// the desktop's own font code, FreeType over fontconfig, and writes their
// glyphs and metrics to OUTPUT_DIR/tirvo-fonts.atlas; decodes the picture
// with the desktop's own picture loader and writes it to
// OUTPUT_DIR/tirvo.gif.pixels. The browser build reads these two files in
// place of FreeType and giflib, so its text and picture are the desktop's,
// pixel for pixel.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/drawing/gdi.h"
#include "platform/web/web_assets.h"

namespace {

// Writes one file of the output folder, making the folder when it is missing.
bool WriteAsset(const std::filesystem::path& folder, const char* name,
                const std::vector<std::uint8_t>& bytes) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path path = folder / name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool written =
      file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (file != nullptr && std::fclose(file) != 0) written = false;
  if (!written) std::fprintf(stderr, "make_web_assets: cannot write %s\n", path.c_str());
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  const bool wellFormed = argc == 3;
  if (!wellFormed) {
    std::fprintf(stderr, "usage: make_web_assets PICTURE.gif OUTPUT_DIR\n");
    return 2;
  }
  const char* gifFile = argv[1];
  const std::filesystem::path folder = argv[2];

  const std::optional<web::Atlas> atlas = web::AtlasOfTheGamesFaces();
  if (!atlas) {
    std::fprintf(stderr,
                 "make_web_assets: no font to draw text with: fontconfig finds no face. "
                 "Install the Debian package fonts-dejavu-core.\n");
    return 1;
  }
  if (!WriteAsset(folder, "tirvo-fonts.atlas", web::EncodeAtlas(*atlas))) return 1;

  const platform::BitmapObject* picture = platform::AsBitmap(platform::LoadGifPicture(gifFile));
  if (picture == nullptr) {
    std::fprintf(stderr, "make_web_assets: cannot read the picture %s\n", gifFile);
    return 1;
  }
  const auto baked = web::EncodePicture(picture->surface);
  if (!baked) {
    std::fprintf(stderr, "make_web_assets: the picture has more than 256 colours\n");
    return 1;
  }
  return WriteAsset(folder, "tirvo.gif.pixels", *baked) ? 0 : 1;
}
