// make_picture: paints Tirvo's background picture and writes it as a GIF.
//
//   make_picture OUTPUT.gif
//
// The picture is 240 x 294, the size of the main window when it is made, and
// the game draws it over the window's client area at that size. The window
// is then shortened by the menu bar, so the lowest 26 rows are never seen. With no game on, it is
// the title screen; during a game the board, the status line and the banner are drawn over it:
// white cells with black outlines, and white, red, green or orange texts on blue boxes. So the
// picture stays dark and calm where the board goes (a deep-blue gradient with a few soft, faint
// shapes), and carries the name "Tirvo" in large letters along the top, above the status line.
//
// Text is set in DejaVu Sans Bold, found through fontconfig and rendered with
// FreeType. The colours are reduced to a palette of at most 256 entries
// (median cut, then Floyd-Steinberg dithering so the gradient does not band)
// and written with giflib.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gif_lib.h>

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 294;

struct Color {
  double r, g, b;
};

Color Mix(Color a, Color b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

double SmoothStep(double edge0, double edge1, double x) {
  double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// An RGB canvas in floating point, 0..255 a channel.
class Canvas {
 public:
  Canvas() : pixels_(static_cast<std::size_t>(kWidth * kHeight)) {}
  Color& at(int x, int y) { return pixels_[static_cast<std::size_t>(y * kWidth + x)]; }
  const Color& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * kWidth + x)]; }
  void Blend(int x, int y, Color c, double alpha) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || alpha <= 0.0) return;
    Color& p = at(x, y);
    p = Mix(p, c, std::min(alpha, 1.0));
  }

 private:
  std::vector<Color> pixels_;
};

// A coverage mask (0..1) of the size of the picture.
using Mask = std::vector<double>;

Mask EmptyMask() { return Mask(static_cast<std::size_t>(kWidth * kHeight), 0.0); }

// Box blur of the given radius along one axis (dx, dy is 1, 0 or 0, 1); the
// edge pixels stand in for those beyond the picture.
Mask BlurAlong(const Mask& in, int radius, int dx, int dy) {
  Mask out = EmptyMask();
  const double n = 2.0 * radius + 1.0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      double sum = 0.0;
      for (int d = -radius; d <= radius; ++d) {
        int xx = std::clamp(x + d * dx, 0, kWidth - 1);
        int yy = std::clamp(y + d * dy, 0, kHeight - 1);
        sum += in[static_cast<std::size_t>(yy * kWidth + xx)];
      }
      out[static_cast<std::size_t>(y * kWidth + x)] = sum / n;
    }
  return out;
}

// Box blur of the given radius, horizontally then vertically.
Mask Blur(const Mask& in, int radius) {
  return BlurAlong(BlurAlong(in, radius, 1, 0), radius, 0, 1);
}

void Paint(Canvas& canvas, const Mask& mask, Color color, double strength, int dx = 0, int dy = 0) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      int sx = x - dx, sy = y - dy;
      if (sx < 0 || sy < 0 || sx >= kWidth || sy >= kHeight) continue;
      canvas.Blend(x, y, color, strength * mask[static_cast<std::size_t>(sy * kWidth + sx)]);
    }
}

// The font file fontconfig chooses for a pattern such as "DejaVu Sans:bold".
std::string FindFont(const char* name) {
  std::string path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  if (!pattern) return path;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* file = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
    path = reinterpret_cast<const char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return path;
}

class Font {
 public:
  Font() = default;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }
  bool Open(const std::string& path) {
    return FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, path.c_str(), 0, &face_) == 0;
  }

  // Adds the coverage of `text` at pixel size `size` to `mask`, its baseline
  // starting at (x, baseline). Returns the advance width in pixels.
  int Draw(Mask* mask, const char* text, int size, int x, int baseline) {
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(size));
    int pen = x;
    FT_UInt previous = 0;
    for (const char* c = text; *c; ++c) {
      FT_UInt glyph =
          FT_Get_Char_Index(face_, static_cast<FT_ULong>(static_cast<unsigned char>(*c)));
      if (previous && glyph && FT_HAS_KERNING(face_)) {
        FT_Vector kern{};
        FT_Get_Kerning(face_, previous, glyph, FT_KERNING_DEFAULT, &kern);
        pen += static_cast<int>(kern.x >> 6);
      }
      if (FT_Load_Glyph(face_, glyph, FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot slot = face_->glyph;
      const FT_Bitmap& bitmap = slot->bitmap;
      if (mask) {
        for (unsigned row = 0; row < bitmap.rows; ++row)
          for (unsigned col = 0; col < bitmap.width; ++col) {
            int px = pen + slot->bitmap_left + static_cast<int>(col);
            int py = baseline - slot->bitmap_top + static_cast<int>(row);
            if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
            double value = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + col] / 255.0;
            double& m = (*mask)[static_cast<std::size_t>(py * kWidth + px)];
            m = std::min(1.0, m + value);
          }
      }
      pen += static_cast<int>(slot->advance.x >> 6);
      previous = glyph;
    }
    return pen - x;
  }

  // Draws `text` centred on x = centre.
  void DrawCentred(Mask* mask, const char* text, int size, int centre, int baseline) {
    int width = Draw(nullptr, text, size, 0, baseline);
    Draw(mask, text, size, centre - width / 2, baseline);
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// The calm backdrop: a deep-blue gradient, a soft light behind the title,
// faint round shapes in the corners and gentle waves along the bottom.
void PaintBackdrop(Canvas& canvas) {
  const Color top{14, 34, 96}, middle{6, 20, 66}, bottom{3, 10, 40};
  for (int y = 0; y < kHeight; ++y) {
    double t = static_cast<double>(y) / (kHeight - 1);
    Color row = t < 0.45 ? Mix(top, middle, t / 0.45) : Mix(middle, bottom, (t - 0.45) / 0.55);
    for (int x = 0; x < kWidth; ++x) canvas.at(x, y) = row;
  }
  // Light behind the title.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      double dx = (x - 120.0) / 110.0, dy = (y - 14.0) / 38.0;
      canvas.Blend(x, y, {40, 90, 190}, 0.45 * std::exp(-(dx * dx + dy * dy)));
    }
  // Soft discs: few, large and faint, kept to the edges.
  struct Disc {
    double x, y, radius, alpha;
  };
  const Disc discs[] = {
      {228, 70, 34, 0.10}, {8, 128, 40, 0.08},   {214, 196, 26, 0.09},
      {30, 246, 30, 0.10}, {196, 262, 44, 0.08}, {110, 288, 20, 0.07},
  };
  for (const Disc& d : discs)
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        double r = std::hypot(x - d.x, y - d.y);
        double inside = 1.0 - SmoothStep(d.radius - 3.0, d.radius + 1.0, r);
        canvas.Blend(x, y, {90, 140, 230}, d.alpha * inside);
      }
  // Two gentle waves near the bottom.
  for (int x = 0; x < kWidth; ++x) {
    double u = x / static_cast<double>(kWidth);
    double wave1 = 250.0 + 7.0 * std::sin(6.2832 * (u * 1.1 + 0.15));
    double wave2 = 264.0 + 6.0 * std::sin(6.2832 * (u * 0.9 + 0.55));
    for (int y = 0; y < kHeight; ++y) {
      if (y > wave1) canvas.Blend(x, y, {20, 60, 150}, 0.18 * SmoothStep(wave1, wave1 + 3.0, y));
      if (y > wave2) canvas.Blend(x, y, {10, 30, 90}, 0.30 * SmoothStep(wave2, wave2 + 3.0, y));
    }
  }
}

// The five little tiles under the name, in the colours a judged row takes.
void PaintTiles(Canvas& canvas, int left, int top) {
  const Color colors[] = {{0, 206, 0}, {255, 146, 17}, {255, 26, 1}, {0, 206, 0}, {0, 206, 0}};
  const int size = 5, gap = 3;
  for (int i = 0; i < 5; ++i) {
    int x0 = left + i * (size + gap);
    for (int y = top; y < top + size; ++y)
      for (int x = x0; x < x0 + size; ++x) {
        bool corner = (x == x0 || x == x0 + size - 1) && (y == top || y == top + size - 1);
        canvas.Blend(x, y, colors[i], corner ? 0.45 : 0.9);
      }
  }
}

// Median cut: splits the colour cloud into at most `count` boxes and returns
// the mean colour of each.
std::vector<std::array<std::uint8_t, 3>> MedianCut(
    const std::vector<std::array<std::uint8_t, 3>>& pixels, std::size_t count) {
  using Pixel = std::array<std::uint8_t, 3>;
  std::vector<std::vector<Pixel>> boxes{pixels};
  auto spread = [](const std::vector<Pixel>& box, int* channel) {
    int best = -1;
    for (int c = 0; c < 3; ++c) {
      auto [lo, hi] = std::minmax_element(
          box.begin(), box.end(), [c](const Pixel& a, const Pixel& b) { return a[c] < b[c]; });
      int range = (*hi)[c] - (*lo)[c];
      if (range > best) {
        best = range;
        *channel = c;
      }
    }
    return best;
  };
  while (boxes.size() < count) {
    std::size_t widest = boxes.size();
    int widestRange = 0, widestChannel = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      int channel = 0;
      int range = spread(boxes[i], &channel);
      if (range > widestRange) {
        widestRange = range;
        widest = i;
        widestChannel = channel;
      }
    }
    if (widest == boxes.size()) break;  // every box holds a single colour
    std::vector<Pixel>& box = boxes[widest];
    const int c = widestChannel;
    std::sort(box.begin(), box.end(), [c](const Pixel& a, const Pixel& b) { return a[c] < b[c]; });
    std::size_t half = box.size() / 2;
    // Never cut between equal values, so both halves differ.
    while (half > 0 && box[half - 1][c] == box[half][c]) --half;
    if (half == 0) {
      half = box.size() / 2;
      while (half < box.size() && box[half - 1][c] == box[half][c]) ++half;
    }
    std::vector<Pixel> upper(box.begin() + static_cast<std::ptrdiff_t>(half), box.end());
    box.resize(half);
    boxes.push_back(std::move(upper));
  }
  std::vector<Pixel> palette;
  for (const auto& box : boxes) {
    double sum[3] = {0, 0, 0};
    for (const Pixel& p : box)
      for (int c = 0; c < 3; ++c) sum[c] += p[c];
    Pixel mean{};
    for (int c = 0; c < 3; ++c)
      mean[c] = static_cast<std::uint8_t>(std::lround(sum[c] / static_cast<double>(box.size())));
    palette.push_back(mean);
  }
  return palette;
}

bool WriteGif(const char* path, const Canvas& canvas) {
  using Pixel = std::array<std::uint8_t, 3>;
  std::vector<Pixel> pixels;
  pixels.reserve(static_cast<std::size_t>(kWidth * kHeight));
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Color& c = canvas.at(x, y);
      pixels.push_back({static_cast<std::uint8_t>(std::clamp(std::lround(c.r), 0L, 255L)),
                        static_cast<std::uint8_t>(std::clamp(std::lround(c.g), 0L, 255L)),
                        static_cast<std::uint8_t>(std::clamp(std::lround(c.b), 0L, 255L))});
    }
  std::vector<Pixel> palette = MedianCut(pixels, 256);

  // Map to the palette with Floyd-Steinberg error diffusion.
  std::vector<GifByteType> indices(pixels.size());
  std::vector<std::array<double, 3>> error(pixels.size(), {0.0, 0.0, 0.0});
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::size_t i = static_cast<std::size_t>(y * kWidth + x);
      double want[3];
      for (int c = 0; c < 3; ++c) want[c] = std::clamp(pixels[i][c] + error[i][c], 0.0, 255.0);
      std::size_t best = 0;
      double bestDistance = 1e30;
      for (std::size_t p = 0; p < palette.size(); ++p) {
        double d = 0.0;
        for (int c = 0; c < 3; ++c) d += (want[c] - palette[p][c]) * (want[c] - palette[p][c]);
        if (d < bestDistance) {
          bestDistance = d;
          best = p;
        }
      }
      indices[i] = static_cast<GifByteType>(best);
      auto spread = [&](int dx, int dy, double weight) {
        int nx = x + dx, ny = y + dy;
        if (nx < 0 || nx >= kWidth || ny >= kHeight) return;
        std::size_t j = static_cast<std::size_t>(ny * kWidth + nx);
        for (int c = 0; c < 3; ++c) error[j][c] += (want[c] - palette[best][c]) * weight;
      };
      spread(1, 0, 7.0 / 16.0);
      spread(-1, 1, 3.0 / 16.0);
      spread(0, 1, 5.0 / 16.0);
      spread(1, 1, 1.0 / 16.0);
    }

  // giflib wants a power of two for the colour table.
  int tableSize = 2;
  while (tableSize < static_cast<int>(palette.size())) tableSize *= 2;
  std::vector<GifColorType> colors(static_cast<std::size_t>(tableSize), GifColorType{0, 0, 0});
  for (std::size_t p = 0; p < palette.size(); ++p)
    colors[p] = {palette[p][0], palette[p][1], palette[p][2]};

  int status = 0;
  GifFileType* gif = EGifOpenFileName(path, false, &status);
  if (!gif) return false;
  ColorMapObject* map = GifMakeMapObject(tableSize, colors.data());
  bool ok = map && EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < kHeight; ++y)
    ok = EGifPutLine(gif, indices.data() + static_cast<std::ptrdiff_t>(y * kWidth), kWidth) ==
         GIF_OK;
  if (map) GifFreeMapObject(map);
  if (EGifCloseFile(gif, &status) != GIF_OK) ok = false;
  if (ok) std::printf("%s: %d x %d, %zu colours\n", path, kWidth, kHeight, palette.size());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_picture OUTPUT.gif\n");
    return 2;
  }
  if (!FcInit()) {
    std::fprintf(stderr, "make_picture: fontconfig failed to start\n");
    return 1;
  }
  std::string fontPath = FindFont("DejaVu Sans:bold");
  FcFini();
  Font font;
  if (fontPath.empty() || !font.Open(fontPath)) {
    std::fprintf(stderr, "make_picture: cannot open the font DejaVu Sans Bold\n");
    return 1;
  }

  Canvas canvas;
  PaintBackdrop(canvas);

  // The name: white, with a soft shadow below and a faint glow around it.
  Mask title = EmptyMask();
  font.DrawCentred(&title, "Tirvo", 32, kWidth / 2, 26);
  Paint(canvas, Blur(title, 3), {120, 170, 255}, 0.55);
  Paint(canvas, Blur(title, 1), {0, 4, 24}, 0.75, 1, 2);
  Paint(canvas, title, {255, 255, 255}, 1.0);
  // Between the name and the status line, which starts at row 34.
  PaintTiles(canvas, kWidth / 2 - 18, 28);

  // A quiet line at the foot of the title screen, above the menu bar.
  Mask tagline = EmptyMask();
  font.DrawCentred(&tagline, "guess the word against the clock", 10, kWidth / 2, 258);
  Paint(canvas, tagline, {150, 185, 245}, 0.8);

  if (!WriteGif(argv[1], canvas)) {
    std::fprintf(stderr, "make_picture: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
