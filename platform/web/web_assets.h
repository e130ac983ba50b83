// What the browser build reads instead of FreeType and giflib: the glyphs of
// the game's faces and the background picture, made at build time on the
// desktop by make_web_assets with the desktop's own font and picture code, so
// that the browser draws the very same pixels. Plain bytes, no library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/drawing/fonts.h"
#include "platform/core/surface.h"
#include "platform/include/drawing.h"

namespace web {

// One face at one size, as the desktop opened it for a font description.
struct AtlasFace {
  LOGFONTW request{};  // the description the game asks for it with
  std::u16string family;
  bool bold = false;
  bool emboldened = false;
  bool italic = false;
  int pixelSize = 0;
  int ascent = 0;
  int descent = 0;
  TEXTMETRICW metrics{};
  std::vector<std::pair<char16_t, platform::Glyph>> glyphs;
  // What the face draws for a character it has no glyph for.
  platform::Glyph missing;
};

struct Atlas {
  LOGFONTW system{};  // the system font's description on the desktop that made it
  std::vector<AtlasFace> faces;
};

// The characters an atlas carries: printable ASCII and the rest of Latin-1.
std::vector<char16_t> AtlasCharacters();

// The atlas of the faces the game draws with, the system font and its bold,
// as the font code in use opens them; nothing when a face can't be opened.
std::optional<Atlas> AtlasOfTheGamesFaces();

std::vector<std::uint8_t> EncodeAtlas(const Atlas& atlas);
// Nothing when the bytes are not a whole atlas of this version.
std::optional<Atlas> DecodeAtlas(const std::vector<std::uint8_t>& bytes);

// A picture as a palette of at most 256 colours and runs of one index.
// Nothing from EncodePicture when the picture has more colours.
std::optional<std::vector<std::uint8_t>> EncodePicture(const platform::Surface& picture);
std::optional<platform::Surface> DecodePicture(const std::vector<std::uint8_t>& bytes);

// A whole file's bytes, read through the player's storage; nothing when it
// can't be read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path);

}  // namespace web
