// Font faces in the browser: the glyphs the desktop's FreeType rendered at
// build time (make_web_assets), read from the atlas in the game's data
// folder. Same faces, same sizes, same pixels as on the desktop.
#include <cstdio>
#include <map>
#include <string>

#include "platform/core/drawing/fonts.h"
#include "platform/core/os/folders.h"
#include "platform/web/web_assets.h"

namespace platform {

namespace {

// Serves the game's fonts from glyphs rendered beforehand, with no font library. FaceFor picks the
// atlas face nearest to a description, has FontFace::Open copy its glyphs and metrics, and keeps
// the opened face for later calls. GlyphFor then only looks glyphs up. The atlas and the opened
// faces live in one registry, filled when first needed.
constexpr char kAtlasName[] = "/tirvo-fonts.atlas";
// The key under which each opened face keeps its glyph for characters it lacks.
constexpr char16_t kMissing = 0xFFFF;

struct Registry {
  bool read = false;
  std::optional<web::Atlas> atlas;
  std::map<std::size_t, std::shared_ptr<FontFace>> opened;
  bool warned = false;
};

Registry& Fonts() {
  static Registry registry;
  return registry;
}

const web::Atlas* LoadedAtlas() {
  Registry& registry = Fonts();
  if (!registry.read) {
    // Set before the attempt, so a failed read is neither tried nor reported again.
    registry.read = true;
    const std::string path = DataFolder() + kAtlasName;
    if (const auto bytes = web::ReadWholeFile(path)) registry.atlas = web::DecodeAtlas(*bytes);
    if (!registry.atlas)
      std::fprintf(stderr, "tirvo: the glyphs in %s can't be read\n", path.c_str());
  }
  // The pointer stays good for later callers, as the atlas isn't replaced after this first read.
  return registry.atlas ? &*registry.atlas : nullptr;
}

std::u16string FaceName(const LOGFONTW& description) {
  std::u16string name;
  // A name that fills the whole array has no terminating zero, so the length bounds the loop too.
  for (int i = 0; i < LF_FACESIZE && description.lfFaceName[i] != 0; ++i) {
    name += description.lfFaceName[i];
  }
  return name;
}

// Weights count only as below 600 or not: 400 matches 500, but not 700. Fields not compared here
// don't affect the choice.
bool SameRequest(const LOGFONTW& a, const LOGFONTW& b) {
  return FaceName(a) == FaceName(b) && a.lfHeight == b.lfHeight &&
         (a.lfWeight >= 600) == (b.lfWeight >= 600) && (a.lfItalic != 0) == (b.lfItalic != 0);
}

// The atlas face for a description: the one made for it, else (with a word
// on the console, once) the one of the same weight.
std::optional<std::size_t> FaceIndexFor(const web::Atlas& atlas, const LOGFONTW& description) {
  for (std::size_t i = 0; i < atlas.faces.size(); ++i) {
    if (SameRequest(atlas.faces[i].request, description)) return i;
  }
  Registry& registry = Fonts();
  if (!registry.warned) {
    registry.warned = true;
    std::fprintf(stderr, "tirvo: a font the glyph atlas lacks was asked for; a near one is used\n");
  }
  for (std::size_t i = 0; i < atlas.faces.size(); ++i) {
    if (atlas.faces[i].bold == (description.lfWeight >= 600)) return i;
  }
  if (atlas.faces.empty()) return std::nullopt;
  // No face has the wanted weight, so the first one serves.
  return 0;
}

}  // namespace

struct FontFace::FaceHandle {
  std::size_t index = 0;
};

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Open(const Source& source, int pixelSize) {
  const web::Atlas* atlas = LoadedAtlas();
  if (atlas == nullptr || source.index < 0 ||
      static_cast<std::size_t>(source.index) >= atlas->faces.size()) {
    return nullptr;
  }
  const web::AtlasFace& from = atlas->faces[static_cast<std::size_t>(source.index)];
  std::unique_ptr<FontFace> font(new FontFace());
  font->handle_ = std::make_unique<FaceHandle>();
  font->handle_->index = static_cast<std::size_t>(source.index);
  font->source_ = source;
  // Only recorded: the glyphs are copied at the size they were rendered, so FaceFor passes the
  // atlas face's own size.
  font->pixelSize_ = pixelSize;
  font->ascent_ = from.ascent;
  font->descent_ = from.descent;
  font->metrics_ = from.metrics;
  for (const auto& [character, glyph] : from.glyphs) {
    if (character < font->latin_.size()) {
      font->latin_[character] = glyph;
    } else {
      font->others_.emplace(character, glyph);
    }
  }
  // GlyphFor's last lookup throws if this entry is absent, so every opened face gets one.
  font->others_.emplace(kMissing, from.missing);
  return font;
}

const Glyph& FontFace::GlyphFor(char16_t character) {
  if (character < latin_.size() && latin_[character]) return *latin_[character];
  if (auto found = others_.find(character); found != others_.end()) return found->second;
  return others_.at(kMissing);
}

const LOGFONTW& SystemFontDescription() {
  // Stays all zeros and is returned when the atlas can't be read, so callers still get a valid
  // reference.
  static LOGFONTW fallback{};
  const web::Atlas* atlas = LoadedAtlas();
  return atlas != nullptr ? atlas->system : fallback;
}

std::shared_ptr<FontFace> FaceFor(const LOGFONTW& description) {
  const web::Atlas* atlas = LoadedAtlas();
  if (atlas == nullptr) return nullptr;
  const std::optional<std::size_t> index = FaceIndexFor(*atlas, description);
  if (!index) return nullptr;
  Registry& registry = Fonts();
  // Keyed by atlas index and not by description, so different descriptions that end at the same
  // face share one object.
  if (auto known = registry.opened.find(*index); known != registry.opened.end()) {
    return known->second;
  }
  const web::AtlasFace& face = atlas->faces[*index];
  FontFace::Source source;
  source.file = "atlas";
  source.index = static_cast<int>(*index);
  source.family = face.family;
  source.bold = face.bold;
  source.emboldened = face.emboldened;
  source.italic = face.italic;
  std::shared_ptr<FontFace> opened = FontFace::Open(source, face.pixelSize);
  registry.opened.emplace(*index, opened);
  return opened;
}

bool SystemFontAvailable() { return FaceFor(SystemFontDescription()) != nullptr; }

// Called for its side effect: it reads the atlas and opens the system face ahead of the first
// text.
void PrepareFonts() { SystemFontAvailable(); }

int FontMatchCount() { return 0; }

}  // namespace platform
