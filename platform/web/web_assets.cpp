// The atlas of glyphs and the baked picture: writing and reading.
#include "platform/web/web_assets.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <type_traits>

#include "platform/core/backend.h"

namespace web {

namespace {

// Turns the glyph atlas and the picture into flat byte streams and back. Each stream starts with
// four magic bytes, followed by bare fields in a fixed order, so an encoder and its decoder have
// to change together. Values are copied as they lie in memory, which means that the program that
// writes and the one that reads must agree on byte order and struct layout. The decoders check
// counts and sizes before using them, and give nothing at all when a stream is short, out of range
// or has bytes left over.
constexpr char kAtlasMagic[4] = {'T', 'V', 'A', '1'};
constexpr char kPictureMagic[4] = {'T', 'V', 'P', '1'};
// Far beyond any face or picture the game uses: a damaged file can't ask for more.
constexpr std::uint32_t kMostFaces = 64;
// One for each value a char16_t can hold.
constexpr std::uint32_t kMostGlyphs = 0x10000;
// Keeps a single glyph's coverage to 512 * 512 = 262144 bytes.
constexpr int kLargestGlyphSide = 512;
constexpr int kLargestPictureSide = 4096;

// Both structs go into the atlas as raw bytes, which is only valid for types that can be copied
// that way.
static_assert(std::is_trivially_copyable_v<LOGFONTW> && std::is_trivially_copyable_v<TEXTMETRICW>);

// Appends values with no padding or type marks between them. The argument's type decides how many
// bytes are written, hence the casts to fixed-width integers at the calls.
class Writer {
 public:
  template <typename T>
  void Put(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    out_.insert(out_.end(), bytes, bytes + sizeof value);
  }
  void PutBytes(const std::uint8_t* data, std::size_t size) {
    out_.insert(out_.end(), data, data + size);
  }
  // The length counts UTF-16 units, not bytes, and no terminator follows. GetText accepts at most
  // LF_FACESIZE units.
  void PutText(const std::u16string& text) {
    Put(static_cast<std::uint32_t>(text.size()));
    for (char16_t c : text) Put(c);
  }
  // Ten bytes of measures, then the coverage without a length of its own: the reader works it out
  // as width * rows, so the coverage must hold exactly that many bytes. A glyph 8 wide and 12 high
  // takes 10 + 96 = 106 bytes.
  void PutGlyph(const platform::Glyph& glyph) {
    Put(static_cast<std::int16_t>(glyph.left));
    Put(static_cast<std::int16_t>(glyph.top));
    Put(static_cast<std::uint16_t>(glyph.width));
    Put(static_cast<std::uint16_t>(glyph.rows));
    Put(static_cast<std::int16_t>(glyph.advance));
    PutBytes(glyph.coverage.data(), glyph.coverage.size());
  }
  std::vector<std::uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<std::uint8_t> out_;
};

// Walks the bytes from front to back. It keeps a reference, so the vector must outlive the reader.
// A read that doesn't fit returns false and leaves the position where it was.
class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  template <typename T>
  bool Get(T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    // The position never passes the end, so this subtraction can't wrap; adding the size to the
    // position instead could overflow for a huge size.
    if (bytes_.size() - at_ < sizeof value) return false;
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return true;
  }
  bool GetBytes(std::vector<std::uint8_t>& into, std::size_t size) {
    if (bytes_.size() - at_ < size) return false;
    into.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + size));
    at_ += size;
    return true;
  }
  bool GetText(std::u16string& text) {
    std::uint32_t size = 0;
    if (!Get(size) || size > LF_FACESIZE) return false;
    text.resize(size);
    for (char16_t& c : text) {
      if (!Get(c)) return false;
    }
    return true;
  }
  bool GetGlyph(platform::Glyph& glyph) {
    std::int16_t left = 0, top = 0, advance = 0;
    std::uint16_t width = 0, rows = 0;
    if (!Get(left) || !Get(top) || !Get(width) || !Get(rows) || !Get(advance)) return false;
    // Tested before the coverage is read, so that a damaged size can't ask for a large block.
    if (width > kLargestGlyphSide || rows > kLargestGlyphSide) return false;
    glyph.left = left;
    glyph.top = top;
    glyph.width = width;
    glyph.rows = rows;
    glyph.advance = advance;
    return GetBytes(glyph.coverage, static_cast<std::size_t>(width) * rows);
  }
  // The magic is four characters with no terminating zero, so it is compared by length and not as
  // a string.
  bool Magic(const char (&magic)[4]) {
    char seen[4] = {};
    for (char& c : seen) {
      if (!Get(c)) return false;
    }
    return std::memcmp(seen, magic, 4) == 0;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t at_ = 0;
};

}  // namespace

// Gives 95 + 96 = 191 characters; the control codes from 0x7F to 0x9F between the two ranges are
// left out.
std::vector<char16_t> AtlasCharacters() {
  std::vector<char16_t> characters;
  for (char16_t c = 0x20; c <= 0x7E; ++c) characters.push_back(c);
  for (char16_t c = 0xA0; c <= 0xFF; ++c) characters.push_back(c);
  return characters;
}

// The faces come in a fixed order, the system description first and then its copy with only the
// weight changed. One face that can't be opened drops the whole atlas.
std::optional<Atlas> AtlasOfTheGamesFaces() {
  Atlas atlas;
  atlas.system = platform::SystemFontDescription();
  LOGFONTW bold = atlas.system;
  bold.lfWeight = FW_BOLD;
  for (const LOGFONTW& description : {atlas.system, bold}) {
    std::shared_ptr<platform::FontFace> face = platform::FaceFor(description);
    if (!face) return std::nullopt;
    AtlasFace& out = atlas.faces.emplace_back();
    out.request = description;
    out.family = face->Origin().family;
    out.bold = face->Origin().bold;
    out.emboldened = face->Origin().emboldened;
    out.italic = face->Origin().italic;
    out.pixelSize = face->PixelSize();
    out.ascent = face->Ascent();
    out.descent = face->Descent();
    out.metrics = face->Metrics();
    for (char16_t c : AtlasCharacters()) out.glyphs.emplace_back(c, face->GlyphFor(c));
    // U+FFFF is no character: every face draws its glyph for the missing.
    out.missing = face->GlyphFor(0xFFFF);
  }
  return atlas;
}

std::vector<std::uint8_t> EncodeAtlas(const Atlas& atlas) {
  Writer out;
  for (char c : kAtlasMagic) out.Put(c);
  out.Put(atlas.system);
  out.Put(static_cast<std::uint32_t>(atlas.faces.size()));
  for (const AtlasFace& face : atlas.faces) {
    out.Put(face.request);
    out.PutText(face.family);
    // One bit for each style, so a bold italic face that isn't emboldened gives 1 + 4 = 5.
    // DecodeAtlas tests the same bits.
    const std::uint8_t flags =
        (face.bold ? 1 : 0) | (face.emboldened ? 2 : 0) | (face.italic ? 4 : 0);
    out.Put(flags);
    out.Put(static_cast<std::int32_t>(face.pixelSize));
    out.Put(static_cast<std::int32_t>(face.ascent));
    out.Put(static_cast<std::int32_t>(face.descent));
    out.Put(face.metrics);
    out.PutGlyph(face.missing);
    out.Put(static_cast<std::uint32_t>(face.glyphs.size()));
    for (const auto& [character, glyph] : face.glyphs) {
      out.Put(character);
      out.PutGlyph(glyph);
    }
  }
  return out.Take();
}

std::optional<Atlas> DecodeAtlas(const std::vector<std::uint8_t>& bytes) {
  Reader in(bytes);
  Atlas atlas;
  std::uint32_t faceCount = 0;
  if (!in.Magic(kAtlasMagic) || !in.Get(atlas.system) || !in.Get(faceCount) ||
      faceCount > kMostFaces) {
    return std::nullopt;
  }
  // The count has passed its limit by now, so a damaged file can't make this allocate without
  // bound; the glyph count below is treated the same way.
  atlas.faces.resize(faceCount);
  for (AtlasFace& face : atlas.faces) {
    std::uint8_t flags = 0;
    std::int32_t pixelSize = 0, ascent = 0, descent = 0;
    std::uint32_t glyphCount = 0;
    if (!in.Get(face.request) || !in.GetText(face.family) || !in.Get(flags) || !in.Get(pixelSize) ||
        !in.Get(ascent) || !in.Get(descent) || !in.Get(face.metrics) ||
        !in.GetGlyph(face.missing) || !in.Get(glyphCount) || glyphCount > kMostGlyphs) {
      return std::nullopt;
    }
    face.bold = (flags & 1) != 0;
    face.emboldened = (flags & 2) != 0;
    face.italic = (flags & 4) != 0;
    face.pixelSize = pixelSize;
    face.ascent = ascent;
    face.descent = descent;
    face.glyphs.resize(glyphCount);
    for (auto& [character, glyph] : face.glyphs) {
      if (!in.Get(character) || !in.GetGlyph(glyph)) return std::nullopt;
    }
  }
  // Bytes left over mean that the stream isn't what the encoder wrote, even if every field could
  // be read.
  if (!in.AtEnd()) return std::nullopt;
  return atlas;
}

// Palette indexes are given out in the order the colours first appear, so the same pixels always
// give the same bytes.
std::optional<std::vector<std::uint8_t>> EncodePicture(const platform::Surface& picture) {
  std::map<std::uint32_t, std::uint8_t> indexOf;
  std::vector<std::uint32_t> palette;
  for (std::uint32_t pixel : picture.pixels) {
    if (indexOf.contains(pixel)) continue;
    // Reached only for a colour not seen before: exactly 256 colours pass, with indexes 0 to 255
    // that fit a byte, and the 257th fails.
    if (palette.size() == 256) return std::nullopt;
    indexOf.emplace(pixel, static_cast<std::uint8_t>(palette.size()));
    palette.push_back(pixel);
  }
  Writer out;
  for (char c : kPictureMagic) out.Put(c);
  out.Put(static_cast<std::uint16_t>(picture.width));
  out.Put(static_cast<std::uint16_t>(picture.height));
  // Two bytes, since a full palette's count of 256 doesn't fit in one.
  out.Put(static_cast<std::uint16_t>(palette.size()));
  for (std::uint32_t color : palette) out.Put(color);
  // Runs of up to 255 pixels of one colour, row after row as one stream.
  for (std::size_t i = 0; i < picture.pixels.size();) {
    std::size_t run = 1;
    // The limit keeps the length within its byte. 600 equal pixels become runs of 255, 255 and 90,
    // six bytes in all, and a run may go on past the end of a row.
    while (run < 255 && i + run < picture.pixels.size() &&
           picture.pixels[i + run] == picture.pixels[i]) {
      ++run;
    }
    out.Put(static_cast<std::uint8_t>(run));
    out.Put(indexOf[picture.pixels[i]]);
    i += run;
  }
  return out.Take();
}

std::optional<platform::Surface> DecodePicture(const std::vector<std::uint8_t>& bytes) {
  Reader in(bytes);
  std::uint16_t width = 0, height = 0, colors = 0;
  if (!in.Magic(kPictureMagic) || !in.Get(width) || !in.Get(height) || !in.Get(colors) ||
      width == 0 || height == 0 || width > kLargestPictureSide || height > kLargestPictureSide ||
      colors == 0 || colors > 256) {
    return std::nullopt;
  }
  std::vector<std::uint32_t> palette(colors);
  for (std::uint32_t& color : palette) {
    if (!in.Get(color)) return std::nullopt;
  }
  platform::Surface picture(width, height, 0);
  std::size_t at = 0;
  while (at < picture.pixels.size()) {
    std::uint8_t run = 0, index = 0;
    // A run of zero would never move the loop forward, one longer than the pixels left would write
    // past the end, and an index beyond the palette would read outside it.
    if (!in.Get(run) || !in.Get(index) || run == 0 || index >= colors ||
        run > picture.pixels.size() - at) {
      return std::nullopt;
    }
    std::fill_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(at), run, palette[index]);
    at += run;
  }
  if (!in.AtEnd()) return std::nullopt;
  return picture;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
  // The atlas is the largest, a few megabytes; anything far larger is not ours.
  constexpr std::size_t kLargestAsset = 64 * 1024 * 1024;
  std::string bytes;
  // Any result other than a complete read counts as failure, so callers never get part of a file.
  if (platform::CurrentStorage().ReadWhole(path, kLargestAsset, &bytes) !=
      platform::Storage::ReadResult::Read) {
    return std::nullopt;
  }
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace web
