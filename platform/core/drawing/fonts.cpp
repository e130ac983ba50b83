// Font faces over FreeType, found through fontconfig; the system font's size.
#include "platform/core/drawing/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_DRIVER_H
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_SYNTHESIS_H

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/core/backend.h"
#include "platform/core/system.h"

namespace platform {

namespace {

// The character height the system font is sized to.
constexpr int kSystemCellHeight = 13;
// Pixel sizes tried when looking for a character height.
constexpr int kSmallestPixelSize = 4;
constexpr int kLargestPixelSize = 200;

// The FreeType library, shared by every face; it goes when the last face goes,
// whatever order static objects are destroyed in.
struct Library {
  FT_Library ft = nullptr;
  Library() {
    if (FT_Init_FreeType(&ft) != 0) {
      ft = nullptr;
      return;
    }
    // The classic TrueType interpreter applies a face's own hints in both
    // directions, so the stems of a 10-pixel face land on whole pixels and
    // small text stays crisp; the newer one snaps only vertically.
    FT_UInt version = TT_INTERPRETER_VERSION_35;
    FT_Property_Set(ft, "truetype", "interpreter-version", &version);
  }
  ~Library() {
    if (ft != nullptr) FT_Done_FreeType(ft);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
};

// What a font description asks for, as far as choosing a face goes.
struct Request {
  std::array<char16_t, LF_FACESIZE> name{};
  LONG height = 0;
  bool bold = false;
  bool italic = false;
  auto operator<=>(const Request&) const = default;
};

Request RequestFor(const LOGFONTW& description) {
  Request request;
  for (int i = 0; i < LF_FACESIZE && description.lfFaceName[i] != 0; ++i) {
    request.name[i] = description.lfFaceName[i];
  }
  request.height = description.lfHeight;
  request.bold = description.lfWeight >= 600;
  request.italic = description.lfItalic != 0;
  return request;
}

// A file fontconfig chose for a question, with what the file was then.
struct RememberedMatch {
  std::u16string family;  // as asked: empty for the default sans-serif
  bool bold = false;
  bool italic = false;
  FontFace::Source source;
  long long size = 0;
  long long modified = 0;  // nanoseconds since the epoch
};

// The size and modification time of a regular file; false when it is gone
// or something else.
bool FileStamp(const std::string& path, long long* size, long long* modified) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  *size = static_cast<long long>(status.st_size);
  *modified = static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
  return true;
}

struct Registry;
void NoteMatch(Registry& registry, const RememberedMatch& made);

struct Registry {
  std::mutex mutex;
  // Files remembered from an earlier start, and the matches of this one.
  std::vector<RememberedMatch> remembered;
  std::vector<RememberedMatch> matched;
  std::shared_ptr<Library> library = std::make_shared<Library>();
  FcConfig* config = nullptr;
  bool configTried = false;
  std::map<std::string, std::shared_ptr<FontFace>> faces;
  // The face each description was given (null when none could be opened),
  // so that asking again costs a look-up and no fontconfig work.
  std::map<Request, std::shared_ptr<FontFace>> answered;
  std::optional<LOGFONTW> systemDescription;
  int systemPixelSize = 0;
  int matches = 0;
  ~Registry() {
    answered.clear();
    faces.clear();
    if (config != nullptr) FcConfigDestroy(config);
  }
};

// Notes what answered a question, once a question.
void NoteMatch(Registry& registry, const RememberedMatch& made) {
  for (const RememberedMatch& known : registry.matched) {
    if (known.family == made.family && known.bold == made.bold && known.italic == made.italic) {
      return;
    }
  }
  registry.matched.push_back(made);
}

// Process-wide rather than in Sys(): what it holds follows from the font
// descriptions and the fonts installed alone, so a platform reset has
// nothing to forget here, and keeping it spares fontconfig work per test.
Registry& Fonts() {
  static Registry registry;
  return registry;
}

std::u16string FaceName(const LOGFONTW& description) {
  std::u16string name;
  for (int i = 0; i < LF_FACESIZE && description.lfFaceName[i] != 0; ++i) {
    name += description.lfFaceName[i];
  }
  return name;
}

// Asks fontconfig for the file of a family in a weight and slant. Called with
// the registry locked.
std::optional<FontFace::Source> Match(Registry& registry, const std::u16string& family, bool bold,
                                      bool italic) {
  // A file remembered for the same question, unchanged since, is the
  // answer fontconfig would give: its configuration is not read at all.
  for (const RememberedMatch& known : registry.remembered) {
    if (known.family != family || known.bold != bold || known.italic != italic) continue;
    long long size = 0;
    long long modified = 0;
    if (FileStamp(known.source.file, &size, &modified) && size == known.size &&
        modified == known.modified) {
      NoteMatch(registry, known);
      return known.source;
    }
    break;
  }
  if (!registry.configTried) {
    registry.configTried = true;
    registry.config = FcInitLoadConfigAndFonts();
  }
  if (registry.config == nullptr) return std::nullopt;

  ++registry.matches;
  const std::string familyUtf8 = family.empty() ? std::string("sans-serif") : ToUtf8(family);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(registry.config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(registry.config, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;

  std::optional<FontFace::Source> source;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
    source.emplace();
    source->file = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) source->index = index;
    FcChar8* matchedFamily = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch) {
      source->family = FromUtf8(reinterpret_cast<const char*>(matchedFamily));
    }
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    source->bold = bold;
    // A family without a bold style is drawn with thickened outlines.
    source->emboldened = bold && weight < FC_WEIGHT_DEMIBOLD;
    source->italic = italic && slant != FC_SLANT_ROMAN;
  }
  FcPatternDestroy(match);
  if (source) {
    RememberedMatch made{family, bold, italic, *source, 0, 0};
    if (FileStamp(source->file, &made.size, &made.modified)) NoteMatch(registry, made);
  }
  return source;
}

FT_Face OpenFace(FT_Library library, const FontFace::Source& source) {
  if (library == nullptr) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(library, source.file.c_str(), source.index, &face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    return nullptr;
  }
  return face;
}

int CeilPixels(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

// Ascent and descent in whole pixels as FreeType gives them at the size.
std::pair<int, int> VerticalMetrics(FT_Face face) {
  return {CeilPixels(face->size->metrics.ascender), CeilPixels(-face->size->metrics.descender)};
}

// The pixel size whose character height is nearest the wanted one; among
// equally near sizes the one not taller than wanted, then the larger.
int PixelSizeForCellHeight(FT_Face face, int cellHeight) {
  int best = 0;
  int bestDistance = 0;
  int bestHeight = 0;
  for (int size = kSmallestPixelSize; size <= kLargestPixelSize; ++size) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) continue;
    const auto [ascent, descent] = VerticalMetrics(face);
    const int height = ascent + descent;
    const int distance = std::abs(height - cellHeight);
    const bool better =
        best == 0 || distance < bestDistance ||
        (distance == bestDistance && (height <= cellHeight || bestHeight > cellHeight));
    if (better) {
      best = size;
      bestDistance = distance;
      bestHeight = height;
    }
    if (height > cellHeight + bestDistance + 2) break;
  }
  return best;
}

std::string CacheKey(const FontFace::Source& source, int pixelSize) {
  return source.file + '#' + std::to_string(source.index) + '@' + std::to_string(pixelSize) +
         (source.bold ? "b" : "") + (source.emboldened ? "e" : "") + (source.italic ? "i" : "");
}

}  // namespace

struct FontFace::FaceHandle {
  std::shared_ptr<Library> library;
  FT_Face face = nullptr;
  ~FaceHandle() {
    if (face != nullptr) FT_Done_Face(face);
  }
};

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Open(const Source& source, int pixelSize) {
  std::shared_ptr<Library> library = Fonts().library;
  FT_Face face = OpenFace(library->ft, source);
  if (face == nullptr) return nullptr;
  std::unique_ptr<FontFace> font(new FontFace());
  font->handle_ = std::make_unique<FaceHandle>();
  font->handle_->library = library;
  font->handle_->face = face;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return nullptr;
  font->source_ = source;
  font->pixelSize_ = pixelSize;
  std::tie(font->ascent_, font->descent_) = VerticalMetrics(face);

  TEXTMETRICW& m = font->metrics_;
  m.tmHeight = font->Height();
  m.tmAscent = font->ascent_;
  m.tmDescent = font->descent_;
  m.tmInternalLeading = std::max(0, m.tmHeight - pixelSize);
  m.tmExternalLeading = 0;
  m.tmAveCharWidth = font->Advance(u'x');
  LONG widest = 0;
  for (char16_t c = 0x20; c <= 0x7E; ++c) widest = std::max<LONG>(widest, font->AdvanceOf(c));
  m.tmMaxCharWidth = widest;
  m.tmWeight = source.bold ? FW_BOLD : FW_NORMAL;
  m.tmOverhang = 0;
  m.tmDigitizedAspectX = 96;
  m.tmDigitizedAspectY = 96;
  m.tmFirstChar = 0x20;
  m.tmLastChar = 0xFFFD;
  m.tmDefaultChar = u'?';
  m.tmBreakChar = u' ';
  m.tmItalic = source.italic ? 1 : 0;
  m.tmUnderlined = 0;
  m.tmStruckOut = 0;
  m.tmPitchAndFamily = 0x22;  // variable pitch, a face without serifs
  m.tmCharSet = 0;
  return font;
}

const Glyph& FontFace::GlyphFor(char16_t character) {
  if (character < latin_.size()) {
    std::optional<Glyph>& slot = latin_[character];
    if (!slot) slot = Render(character);
    return *slot;
  }
  auto found = others_.find(character);
  if (found == others_.end()) found = others_.emplace(character, Render(character)).first;
  return found->second;
}

int FontFace::AdvanceOf(char16_t character) {
  if (character < latin_.size() && latin_[character]) return latin_[character]->advance;
  // Loaded and hinted as Render loads it, thickened as it thickens it (which
  // widens the advance), but not rendered.
  FT_Face face = handle_->face;
  if (FT_Load_Char(face, character, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0 &&
      FT_Load_Glyph(face, 0, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) {
    return 0;
  }
  FT_GlyphSlot slot = face->glyph;
  if (source_.emboldened) FT_GlyphSlot_Embolden(slot);
  return static_cast<int>((slot->advance.x + 32) >> 6);
}

Glyph FontFace::Render(char16_t character) {
  Glyph glyph;
  FT_Face face = handle_->face;
  // Full hinting keeps the stems of a 10-pixel face on whole pixels.
  if (FT_Load_Char(face, character, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0 &&
      FT_Load_Glyph(face, 0, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) {
    return glyph;
  }
  FT_GlyphSlot slot = face->glyph;
  if (source_.emboldened) FT_GlyphSlot_Embolden(slot);
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
    return glyph;
  }
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
    return glyph;
  }
  glyph.width = static_cast<int>(bitmap.width);
  glyph.rows = static_cast<int>(bitmap.rows);
  glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
  const int pitch = bitmap.pitch;
  for (int row = 0; row < glyph.rows; ++row) {
    const unsigned char* source =
        pitch >= 0 ? bitmap.buffer + row * pitch : bitmap.buffer + (glyph.rows - 1 - row) * -pitch;
    std::uint8_t* target = glyph.coverage.data() + static_cast<std::size_t>(row) * glyph.width;
    for (int column = 0; column < glyph.width; ++column) {
      if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        const unsigned levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
        target[column] = static_cast<std::uint8_t>(source[column] * 255u / levels);
      } else {
        target[column] = (source[column >> 3] & (0x80 >> (column & 7))) != 0 ? 255 : 0;
      }
    }
  }
  return glyph;
}

const LOGFONTW& SystemFontDescription() {
  Registry& registry = Fonts();
  std::lock_guard lock(registry.mutex);
  if (!registry.systemDescription) {
    LOGFONTW description{};
    description.lfHeight = kSystemCellHeight;
    description.lfWeight = FW_NORMAL;
    description.lfPitchAndFamily = 0x22;
    if (std::optional<FontFace::Source> source = Match(registry, u"", false, false)) {
      if (FT_Face face = OpenFace(registry.library->ft, *source)) {
        registry.systemPixelSize = PixelSizeForCellHeight(face, kSystemCellHeight);
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(registry.systemPixelSize)) == 0) {
          const auto [ascent, descent] = VerticalMetrics(face);
          description.lfHeight = ascent + descent;
        }
        FT_Done_Face(face);
      }
      for (std::size_t i = 0; i < source->family.size() && i + 1 < LF_FACESIZE; ++i) {
        description.lfFaceName[i] = source->family[i];
      }
    }
    registry.systemDescription = description;
  }
  return *registry.systemDescription;
}

namespace {

// The face for a description, found through fontconfig. Called with the
// registry locked.
std::shared_ptr<FontFace> Find(Registry& registry, const LOGFONTW& system,
                               const LOGFONTW& description) {
  const std::optional<FontFace::Source> source = Match(
      registry, FaceName(description), description.lfWeight >= 600, description.lfItalic != 0);
  if (!source) return nullptr;

  int pixelSize = 0;
  if (description.lfHeight < 0) {
    pixelSize = std::min(-description.lfHeight, kLargestPixelSize);
  } else if (description.lfHeight == 0 ||
             (description.lfHeight == system.lfHeight &&
              (FaceName(description).empty() || FaceName(description) == FaceName(system)))) {
    // The system font's own height keeps the system pixel size, so that its
    // bold variant is exactly as high as it.
    pixelSize = registry.systemPixelSize;
  }
  if (pixelSize == 0) {
    FT_Face face = OpenFace(registry.library->ft, *source);
    if (face == nullptr) return nullptr;
    pixelSize = PixelSizeForCellHeight(face, description.lfHeight);
    FT_Done_Face(face);
  }
  if (pixelSize <= 0) return nullptr;

  const std::string key = CacheKey(*source, pixelSize);
  auto found = registry.faces.find(key);
  if (found != registry.faces.end()) return found->second;
  std::shared_ptr<FontFace> face = FontFace::Open(*source, pixelSize);
  if (face) registry.faces.emplace(key, face);
  return face;
}

}  // namespace

std::shared_ptr<FontFace> FaceFor(const LOGFONTW& description) {
  const LOGFONTW& system = SystemFontDescription();
  Registry& registry = Fonts();
  std::lock_guard lock(registry.mutex);
  const Request request = RequestFor(description);
  if (auto known = registry.answered.find(request); known != registry.answered.end()) {
    return known->second;
  }
  std::shared_ptr<FontFace> face = Find(registry, system, description);
  registry.answered.emplace(request, face);
  return face;
}

bool SystemFontAvailable() { return FaceFor(SystemFontDescription()) != nullptr; }

void PrepareFonts() {
  LOGFONTW description = SystemFontDescription();
  FaceFor(description);
  description.lfWeight = FW_BOLD;
  FaceFor(description);
}

namespace {

constexpr char kRememberedHeader[] = "tirvo-fonts 1";

// A field of a remembered line: no tab, no line end.
bool Plain(const std::string& text) { return text.find_first_of("\t\r\n") == std::string::npos; }

}  // namespace

std::string FormatRememberedFonts() {
  Registry& registry = Fonts();
  std::lock_guard lock(registry.mutex);
  std::string text = std::string(kRememberedHeader) + "\n";
  for (const RememberedMatch& made : registry.matched) {
    const std::string family = ToUtf8(made.family);
    const std::string found = ToUtf8(made.source.family);
    if (!Plain(family) || !Plain(found) || !Plain(made.source.file)) continue;
    std::ostringstream line;
    line << family << '\t' << made.bold << '\t' << made.italic << '\t' << made.source.file << '\t'
         << made.source.index << '\t' << found << '\t' << made.source.bold << '\t'
         << made.source.emboldened << '\t' << made.source.italic << '\t' << made.size << '\t'
         << made.modified << '\n';
    text += line.str();
  }
  return text;
}

bool UseRememberedFonts(const std::string& text) {
  std::vector<RememberedMatch> read;
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kRememberedHeader) return false;
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
      const std::size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (fields.size() != 11) return false;
    const auto flag = [](const std::string& field, bool* value) {
      if (field != "0" && field != "1") return false;
      *value = field == "1";
      return true;
    };
    const auto number = [](const std::string& field, long long* value) {
      if (field.empty() || field.size() > 19 ||
          field.find_first_not_of("0123456789") != std::string::npos) {
        return false;
      }
      *value = std::stoll(field);
      return true;
    };
    RememberedMatch made;
    long long index = 0;
    made.family = FromUtf8(fields[0]);
    made.source.file = fields[3];
    made.source.family = FromUtf8(fields[5]);
    if (!flag(fields[1], &made.bold) || !flag(fields[2], &made.italic) ||
        made.source.file.empty() || made.source.file[0] != '/' || !number(fields[4], &index) ||
        index > 0xFFFF || !flag(fields[6], &made.source.bold) ||
        !flag(fields[7], &made.source.emboldened) || !flag(fields[8], &made.source.italic) ||
        !number(fields[9], &made.size) || !number(fields[10], &made.modified)) {
      return false;
    }
    made.source.index = static_cast<int>(index);
    read.push_back(std::move(made));
  }
  Registry& registry = Fonts();
  std::lock_guard lock(registry.mutex);
  registry.remembered = std::move(read);
  return true;
}

int FontMatchCount() {
  Registry& registry = Fonts();
  std::lock_guard lock(registry.mutex);
  return registry.matches;
}

}  // namespace platform
