// Font faces: FreeType faces found through fontconfig, at one pixel size and
// weight each, with their glyphs rasterized once and kept.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/include/drawing.h"

namespace platform {

// One rasterized glyph: an 8-bit coverage bitmap placed relative to the pen
// position on the baseline, and the advance to the next pen position.
struct Glyph {
  int left = 0;  // pixels from the pen to the bitmap's first column
  int top = 0;   // pixels from the baseline up to the bitmap's first row
  int width = 0;
  int rows = 0;
  int advance = 0;                     // whole pixels
  std::vector<std::uint8_t> coverage;  // rows * width, 0 (none) to 255 (full)
};

// A face at one size. Glyphs are rendered on first use and cached for the
// life of the face, so drawing text a second time allocates nothing.
class FontFace {
 public:
  struct Source {
    std::string file;
    int index = 0;
    std::u16string family;
    bool bold = false;        // drawn bold (by its own style or emboldened)
    bool emboldened = false;  // the family has no bold style: thicken the outlines
    bool italic = false;
  };

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Opens the face at the pixel size (em height); null when FreeType can't.
  static std::unique_ptr<FontFace> Open(const Source& source, int pixelSize);

  const Glyph& GlyphFor(char16_t character);
  int Advance(char16_t character) { return GlyphFor(character).advance; }
  // The advance that GlyphFor(character) has, found without rendering it.
  int AdvanceOf(char16_t character);

  int PixelSize() const { return pixelSize_; }
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  // The character height: ascent plus descent.
  int Height() const { return ascent_ + descent_; }
  const Source& Origin() const { return source_; }
  const TEXTMETRICW& Metrics() const { return metrics_; }

 private:
  FontFace() = default;
  Glyph Render(char16_t character);

  struct FaceHandle;
  std::unique_ptr<FaceHandle> handle_;
  Source source_;
  int pixelSize_ = 0;
  int ascent_ = 0;
  int descent_ = 0;
  TEXTMETRICW metrics_{};
  std::array<std::optional<Glyph>, 256> latin_;  // the codes the game draws
  std::unordered_map<char16_t, Glyph> others_;
};

// The description of the system font: the desktop's default sans-serif face
// at the pixel size whose character height is nearest 13, normal weight.
// lfHeight holds that character height.
const LOGFONTW& SystemFontDescription();

// The face for a font description: lfFaceName (empty: the default sans-serif),
// lfWeight >= 600 bold, lfItalic, and lfHeight (> 0: character height,
// < 0: em height in pixels, 0: the system font's size). Faces are shared and
// live until the process ends. Null when no face can be opened.
std::shared_ptr<FontFace> FaceFor(const LOGFONTW& description);

// How many times fontconfig has been asked for a face since the start; a
// description asked for again is answered without asking it.
int FontMatchCount();

}  // namespace platform
