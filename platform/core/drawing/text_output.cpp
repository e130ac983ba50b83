// Text: metrics, measuring, and drawing antialiased glyphs over an opaque box.
#include <algorithm>

#include "platform/core/drawing/fonts.h"
#include "platform/core/drawing/gdi.h"
#include "platform/core/system.h"

namespace platform {

namespace {

// Mixes the ink into the pixel by the glyph's coverage of it.
std::uint32_t Blend(std::uint32_t under, std::uint32_t ink, unsigned coverage) {
  // The three colour channels are mixed one by one. Adding 127 rounds the division by 255 to the
  // nearest value: 200 under black ink at coverage 100 gives (200 * 155 + 127) / 255 = 122, where
  // plain truncation gives 121. A channel cannot exceed 255, so nothing carries into its
  // neighbour.
  const unsigned rest = 255 - coverage;
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned a = (under >> shift) & 0xFF;
    const unsigned b = (ink >> shift) & 0xFF;
    out |= ((a * rest + b * coverage + 127) / 255) << shift;
  }
  return out;
}

// Pixels are addressed without a bounds check, so the area must lie within the surface;
// DrawTextLine ensures this by starting its limit from the surface's bounds.
void BlendGlyph(Surface& surface, const Glyph& glyph, int glyphX, int glyphY, const RECT& area,
                std::uint32_t ink) {
  const RECT box = Intersect(RECT{glyphX, glyphY, glyphX + glyph.width, glyphY + glyph.rows}, area);
  for (int y = box.top; y < box.bottom; ++y) {
    // Offsets count from the glyph's own corner, not the clipped box, so a glyph at y -3 starts
    // with its row 3 at surface row 0.
    const std::uint8_t* coverage =
        glyph.coverage.data() + static_cast<std::size_t>(y - glyphY) * glyph.width;
    std::uint32_t* row = surface.pixels.data() + static_cast<std::size_t>(y) * surface.width;
    for (int x = box.left; x < box.right; ++x) {
      const unsigned amount = coverage[x - glyphX];
      if (amount == 255) {
        row[x] = ink;
      } else if (amount != 0) {
        row[x] = Blend(row[x], ink, amount);
      }
    }
  }
}

// A given dx must hold count entries; they replace the face's advances, as they do for the pen in
// DrawTextLine.
int TextWidth(FontFace& face, const char16_t* text, int count, const int* dx) {
  int width = 0;
  for (int i = 0; i < count; ++i) width += dx != nullptr ? dx[i] : face.Advance(text[i]);
  return width;
}

}  // namespace

bool DrawTextLine(DeviceContext& dc, int x, int y, UINT options, const RECT* rect,
                  const char16_t* text, int count, const int* dx) {
  // Null text is accepted with a count of 0, which still lets ETO_OPAQUE fill the rectangle.
  if (dc.surface == nullptr || count < 0 || (text == nullptr && count > 0)) return false;
  FontFace* face = SelectedFace(dc);
  if (face == nullptr) return false;
  Surface& surface = *dc.surface;

  RECT limit = RECT{0, 0, surface.width, surface.height};
  RECT given{};
  if (rect != nullptr) {
    given = RECT{rect->left + dc.originX, rect->top + dc.originY, rect->right + dc.originX,
                 rect->bottom + dc.originY};
  }
  // Without ETO_CLIPPED the rectangle limits nothing and only serves the opaque fill.
  if ((options & ETO_CLIPPED) != 0 && rect != nullptr) limit = Intersect(limit, given);

  const int left = x + dc.originX;
  const int top = y + dc.originY;
  const std::uint32_t background = PixelFromColor(dc.backgroundColor);
  if ((options & ETO_OPAQUE) != 0 && rect != nullptr)
    FillClipped(&dc, Intersect(given, limit), background);
  // This box spans the advances and the face's height, whatever the rectangle is. It is painted
  // before the glyphs, since their edges blend with the pixels already there.
  if (dc.backgroundMode == OPAQUE) {
    const RECT box{left, top, left + TextWidth(*face, text, count, dx), top + face->Height()};
    FillClipped(&dc, Intersect(box, limit), background);
  }

  const std::uint32_t ink = PixelFromColor(dc.textColor);
  // The given y is the top of the line, while glyph.top counts upwards from the baseline. With top
  // 10, ascent 12 and glyph.top 9, the baseline is 22 and the glyph starts at row 13.
  const int baseline = top + face->Ascent();
  RECT inked{0, 0, 0, 0};
  // The whole line is walked again for each clip rectangle, with the pen back at the start. The
  // rectangles must not overlap, or partly covered pixels would be blended twice.
  for (const RECT& clip : dc.clip) {
    const RECT area = Intersect(clip, limit);
    if (IsEmpty(area)) continue;
    int pen = left;
    for (int i = 0; i < count; ++i) {
      const Glyph& glyph = face->GlyphFor(text[i]);
      if (glyph.width > 0) {
        const int glyphX = pen + glyph.left;
        const int glyphY = baseline - glyph.top;
        BlendGlyph(surface, glyph, glyphX, glyphY, area, ink);
        inked =
            Union(inked,
                  Intersect(RECT{glyphX, glyphY, glyphX + glyph.width, glyphY + glyph.rows}, area));
      }
      // Glyphs without pixels still move the pen.
      pen += dx != nullptr ? dx[i] : glyph.advance;
    }
  }
  // Only the bounds of the glyph boxes are noted here; the background fills are not part of them.
  NoteDrawing(dc, inked);
  return true;
}

}  // namespace platform

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
  DeviceContext* context = platform::LiveContext(dc);
  if (context == nullptr || metrics == nullptr) return FALSE;
  platform::FontFace* face = platform::SelectedFace(*context);
  if (face == nullptr) return FALSE;
  *metrics = face->Metrics();
  return TRUE;
}

BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, int* fit, int* dx,
                           SIZE* size) {
  DeviceContext* context = platform::LiveContext(dc);
  if (context == nullptr || count < 0 || (text == nullptr && count > 0)) return FALSE;
  platform::FontFace* face = platform::SelectedFace(*context);
  if (face == nullptr) return FALSE;
  int extent = 0;
  int fitting = 0;
  // Once false this stays false, so dx gets running extents for the fitting characters only, while
  // size covers the whole text. Advances of 6, 6, 6 with a maximum of 13 give fit 2, dx 6 and 12,
  // and cx 18.
  bool fits = true;
  for (int i = 0; i < count; ++i) {
    extent += face->Advance(text[i]);
    // Without a fit count every character counts; with one, those up to the
    // first that ends beyond the maximum extent.
    fits = fits && (fit == nullptr || extent <= maxExtent);
    if (fits) {
      fitting = i + 1;
      if (dx != nullptr) dx[i] = extent;
    }
  }
  if (fit != nullptr) *fit = fitting;
  if (size != nullptr) {
    size->cx = extent;
    size->cy = face->Height();
  }
  return TRUE;
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const int* dx) {
  DeviceContext* context = platform::LiveContext(dc);
  if (context == nullptr) return FALSE;
  // A count too large for int turns negative in the cast, and DrawTextLine refuses it.
  return platform::DrawTextLine(*context, x, y, options, rect, text, static_cast<int>(count), dx)
             ? TRUE
             : FALSE;
}
