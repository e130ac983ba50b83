// Device contexts, drawing objects and the pixel operations: rectangles,
// fills and bitmap copies into 32-bit surfaces.
#include "platform/core/drawing/gdi.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/core/drawing/fonts.h"
#include "platform/core/system.h"

namespace platform {

namespace {

// The stock objects, made once for the life of the process.
struct StockObjects {
  BrushObject whiteBrush;
  BrushObject blackBrush;
  BrushObject nullBrush;
  PenObject whitePen;
  PenObject blackPen;
  PenObject nullPen;
  FontObject systemFont;
  // The system font in bold, for the platform's own windows; its face is
  // looked for when it is first asked for.
  FontObject boldSystemFont;
  // Set before the search, so a search that finds no face is not repeated on later calls.
  bool boldLookedFor = false;
  // What a fresh memory context holds until a picture is selected into it.
  BitmapObject defaultBitmap;

  // Runs inside the first call of Stock(), so nothing here may call Stock() itself. The search for
  // the system font's face happens here too.
  StockObjects() {
    whiteBrush.pixel = 0xFFFFFF;
    blackBrush.pixel = 0x000000;
    // A hollow brush or pen has no colour to paint: Rectangle and FillRect test this flag before
    // they read pixel.
    nullBrush.hollow = true;
    whitePen.pixel = 0xFFFFFF;
    blackPen.pixel = 0x000000;
    nullPen.hollow = true;
    systemFont.description = SystemFontDescription();
    // May stay null when no face can be opened; GetStockObject and BoldSystemFont test the face
    // before they hand out a font.
    systemFont.face = FaceFor(systemFont.description);
    // One pixel is enough to give a new memory context a surface and a clip list. Contexts share
    // this bitmap, so it is no place to keep a picture.
    defaultBitmap.surface = Surface(1, 1, 0xFFFFFF);
    // The flag exempts these objects from selection counting and makes DeleteObject leave them
    // alone.
    for (GdiObject* object : All()) object->stock = true;
  }

  // A new stock object must be added here as well as above. One left out would still pass Holds,
  // but without the stock flag its selections would be counted and DeleteObject would treat it as
  // an ordinary object.
  std::array<GdiObject*, 9> All() {
    return {&whiteBrush, &blackBrush, &nullBrush,      &whitePen,     &blackPen,
            &nullPen,    &systemFont, &boldSystemFont, &defaultBitmap};
  }
  // Whether a handle is one of these: its address lies inside this record
  // (a stale handle is never followed to ask).
  bool Holds(const GdiObject* object) const {
    const auto* at = reinterpret_cast<const unsigned char*>(object);
    const auto* first = reinterpret_cast<const unsigned char*>(this);
    // The function objects give a total order even for pointers into unrelated allocations, which
    // the built-in < does not promise.
    return std::less_equal<>()(first, at) && std::less<>()(at, first + sizeof *this);
  }
};

// Process-wide rather than in Sys(): the stock objects never change, and
// nothing counts which contexts hold them (they are never deleted), so a
// platform reset has nothing to forget of them.
StockObjects& Stock() {
  // Built on the first call and kept, so the addresses used as handles stay the same until the
  // process ends.
  static StockObjects stock;
  return stock;
}

// Turns a handle into a usable object, or null when it is neither stock nor registered. Both tests
// work on the address alone, so kind and the other fields are read after the handle has proved
// live.
GdiObject* Valid(HGDIOBJ object) {
  if (object == nullptr) return nullptr;
  if (Stock().Holds(object)) return object;
  return Sys().drawing.objects.count(object) != 0 ? object : nullptr;
}

// Hands ownership to the drawing state and returns the bare address, which serves as the program's
// handle. The object lives until DeleteObject erases its entry or ResetDrawingObjects drops the
// whole table.
template <typename T>
T* Register(std::unique_ptr<T> object) {
  // Taken before the move, which leaves the unique_ptr empty.
  T* raw = object.get();
  Sys().drawing.objects.emplace(raw, std::move(object));
  return raw;
}

// Mostly used to go from a context's own coordinates to those of its surface, by adding the
// context's origin. Clip lists and FillClipped work in surface coordinates.
RECT Offset(const RECT& r, int dx, int dy) {
  return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Right and bottom are one past the last pixel, as in the other rectangles here.
RECT Bounds(const Surface& surface) { return RECT{0, 0, surface.width, surface.height}; }

// The parts of piece outside cut, as up to four rectangles.
void Subtract(const RECT& piece, const RECT& cut, std::vector<RECT>& out) {
  // For piece {0,0,10,10} and cut {2,3,5,6} this yields {0,0,10,3} above, {0,6,10,10} below,
  // {0,3,2,6} left and {5,3,10,6} right. Above and below take the full width and the sides just
  // the common rows, so the parts do not overlap: 30 + 40 + 6 + 15 is 100 less the 9 cut out.
  const RECT common = Intersect(piece, cut);
  if (IsEmpty(common)) {
    out.push_back(piece);
    return;
  }
  if (piece.top < common.top) out.push_back({piece.left, piece.top, piece.right, common.top});
  if (common.bottom < piece.bottom) {
    out.push_back({piece.left, common.bottom, piece.right, piece.bottom});
  }
  if (piece.left < common.left) out.push_back({piece.left, common.top, common.left, common.bottom});
  if (common.right < piece.right) {
    out.push_back({common.right, common.top, piece.right, common.bottom});
  }
}

// Adds a rectangle to a clip list, keeping the list's rectangles disjoint so
// that no pixel is drawn twice (text blends over what lies beneath it).
void AddToClip(std::vector<RECT>& clip, const RECT& rect) {
  if (IsEmpty(rect)) return;
  bool overlaps = false;
  // The usual case, a rectangle apart from the others, is settled here without building the piece
  // lists.
  for (const RECT& existing : clip) overlaps = overlaps || !IsEmpty(Intersect(existing, rect));
  if (!overlaps) {
    clip.push_back(rect);
    return;
  }
  std::vector<RECT> pieces{rect};
  std::vector<RECT> next;
  // Each existing rectangle is cut out of whatever is left of the new one. With {0,0,10,10} in the
  // list, adding {5,0,15,10} leaves {10,0,15,10}; a rectangle that is wholly covered leaves
  // nothing to add.
  for (const RECT& existing : clip) {
    // Subtract appends, so the pieces of the previous round have to go first.
    next.clear();
    for (const RECT& piece : pieces) Subtract(piece, existing, next);
    pieces.swap(next);
  }
  clip.insert(clip.end(), pieces.begin(), pieces.end());
}

// Gives a context with the default font, brush and pen but no surface and an empty clip list; the
// caller must set both before anything can be drawn. The drawing state owns the context, and the
// returned pointer stays good while the list grows because the list holds shared pointers.
DeviceContext* NewContext(DeviceContext::Kind kind) {
  DrawingState& drawing = Sys().drawing;
  std::shared_ptr<DeviceContext> context;
  if (!drawing.spare.empty()) {
    context = std::move(drawing.spare.back());
    drawing.spare.pop_back();
  } else {
    context = std::make_shared<DeviceContext>();
  }
  // The clip vector is carried across the reset so that a reused context keeps its allocated room,
  // while its other fields go back to their defaults.
  std::vector<RECT> clip = std::move(context->clip);
  clip.clear();
  *context = DeviceContext{};
  context->clip = std::move(clip);
  context->kind = kind;
  StockObjects& stock = Stock();
  context->font = &stock.systemFont;
  context->brush = &stock.whiteBrush;
  context->pen = &stock.blackPen;
  drawing.contexts.push_back(std::move(context));
  return drawing.contexts.back().get();
}

// Points the context at the bitmap's pixels, with the origin at the corner and the whole bitmap as
// clip. It leaves selectedCount alone: SelectObject does the counting, and the default bitmap
// needs none.
void SelectBitmap(DeviceContext& dc, BitmapObject* bitmap) {
  dc.bitmap = bitmap;
  dc.surface = &bitmap->surface;
  dc.originX = 0;
  dc.originY = 0;
  dc.clip.clear();
  dc.clip.push_back(Bounds(bitmap->surface));
}

// Does no clipping of its own: the area must already lie within the surface, or the writes land
// outside the pixel array. Rows are stored one after another, width pixels each.
void FillSpan(Surface& surface, const RECT& area, std::uint32_t pixel) {
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint32_t* row = surface.pixels.data() + static_cast<std::size_t>(y) * surface.width;
    std::fill(row + area.left, row + area.right, pixel);
  }
}

// Copies source (x, y, w, h of the source context) onto the destination
// rectangle, nearest neighbour: each destination pixel takes the source pixel
// under its centre.
bool Copy(DeviceContext& destination, const RECT& target, DeviceContext& source, int sourceX,
          int sourceY, int sourceWidth, int sourceHeight) {
  if (destination.surface == nullptr || source.surface == nullptr) return false;
  const int width = target.right - target.left;
  const int height = target.bottom - target.top;
  // Empty and negative sizes are refused, which also keeps the divisions below from dividing by
  // zero.
  if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return false;
  Surface& to = *destination.surface;
  // Reported with the part of the target on the surface; NoteDrawing narrows it further by the
  // clip list.
  NoteDrawing(destination, Intersect(target, Bounds(to)));
  const Surface* from = source.surface;
  std::optional<Surface> snapshot;
  if (from == &to) {
    snapshot = to;  // copying within one surface reads the picture as it was
    from = &*snapshot;
  }
  const int originX = sourceX + source.originX;
  const int originY = sourceY + source.originY;
  // Source columns for the destination columns; the surfaces are a few
  // hundred pixels wide, so this fits on the stack.
  constexpr int kMaxColumns = 4096;
  std::array<int, kMaxColumns> columns;
  const RECT bounds = Bounds(to);
  for (const RECT& clip : destination.clip) {
    const RECT area = Intersect(Intersect(clip, target), bounds);
    if (IsEmpty(area) || area.right - area.left > kMaxColumns) continue;
    // The source column is worked out once per destination column and reused for each row.
    for (int x = area.left; x < area.right; ++x) {
      // Measured from the target's edge, not the clipped area's, so clipping does not shift the
      // picture. Doubling keeps the half-pixel centre in whole numbers: 2 source columns over 4
      // give 2/8, 6/8, 10/8 and 14/8, that is columns 0, 0, 1, 1, and 4 over 2 give 1 and 3.
      const long long offset = 2LL * (x - target.left) + 1;
      columns[x - area.left] = originX + static_cast<int>(offset * sourceWidth / (2LL * width));
    }
    for (int y = area.top; y < area.bottom; ++y) {
      const long long offset = 2LL * (y - target.top) + 1;
      const int sy = originY + static_cast<int>(offset * sourceHeight / (2LL * height));
      // Destination pixels whose source falls outside the source surface keep what they had; the
      // columns are tested the same way below.
      if (sy < 0 || sy >= from->height) continue;
      const std::uint32_t* sourceRow =
          from->pixels.data() + static_cast<std::size_t>(sy) * from->width;
      std::uint32_t* row = to.pixels.data() + static_cast<std::size_t>(y) * to.width;
      for (int x = area.left; x < area.right; ++x) {
        const int sx = columns[x - area.left];
        if (sx >= 0 && sx < from->width) row[x] = sourceRow[sx];
      }
    }
  }
  return true;
}

}  // namespace

// Compares addresses without following dc, so a handle to a destroyed context can be asked about.
// The public calls pass their handles through here first.
DeviceContext* LiveContext(HDC dc) {
  if (dc == nullptr) return nullptr;
  for (const auto& context : Sys().drawing.contexts) {
    if (context.get() == dc) return dc;
  }
  return nullptr;
}

// Null for a dead handle as well as for a live object of another kind, so callers need one test.
// Valid must come first, since reading kind follows the pointer.
FontObject* AsFont(HGDIOBJ object) {
  GdiObject* valid = Valid(object);
  return valid != nullptr && valid->kind == GdiObject::Kind::Font ? static_cast<FontObject*>(valid)
                                                                  : nullptr;
}

BitmapObject* AsBitmap(HGDIOBJ object) {
  GdiObject* valid = Valid(object);
  return valid != nullptr && valid->kind == GdiObject::Kind::Bitmap
             ? static_cast<BitmapObject*>(valid)
             : nullptr;
}

BrushObject* AsBrush(HGDIOBJ object) {
  GdiObject* valid = Valid(object);
  return valid != nullptr && valid->kind == GdiObject::Kind::Brush
             ? static_cast<BrushObject*>(valid)
             : nullptr;
}

PenObject* AsPen(HGDIOBJ object) {
  GdiObject* valid = Valid(object);
  return valid != nullptr && valid->kind == GdiObject::Kind::Pen ? static_cast<PenObject*>(valid)
                                                                 : nullptr;
}

// Tells the screen which part of a window's surface is about to change. The area is in surface
// coordinates; memory contexts are skipped because they do not draw on a window.
void NoteDrawing(const DeviceContext& dc, const RECT& area) {
  if (dc.kind == DeviceContext::Kind::Memory || IsEmpty(area)) return;
  const HWND top = Live(dc.window) != nullptr ? TopLevelOf(dc.window) : nullptr;
  // Comparing the surfaces catches a context whose window now belongs to a different top-level
  // window than when the context was made.
  if (Live(top) == nullptr || dc.surface != &Live(top)->surface) {
    MarkScreenDirty();  // its window is gone: where it lands is not known
    return;
  }
  RECT bounds{0, 0, 0, 0};
  // The clip list is reduced to its bounding box, so the marked area can be larger than what is
  // painted.
  for (const RECT& rect : dc.clip) bounds = Union(bounds, rect);
  MarkSurfaceDirty(top, Intersect(bounds, area));
}

// A window has no pixels of its own here: it draws on the surface of its top-level window, shifted
// by its client origin and clipped to its client area. Returns null when either window is not
// live.
HDC CreateWindowContext(HWND window, DeviceContext::Kind kind,
                        const std::vector<RECT>* clientClip) {
  if (Live(window) == nullptr) return nullptr;
  WindowObject* top = Live(TopLevelOf(window));
  if (top == nullptr) return nullptr;
  DeviceContext* dc = NewContext(kind);
  dc->window = window;
  dc->surface = &top->surface;
  const POINT origin = ClientOriginInSurface(window);
  const SIZE size = ClientSize(window);
  dc->originX = origin.x;
  dc->originY = origin.y;
  const RECT client = Intersect(RECT{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy},
                                Bounds(top->surface));
  // No list means the whole client area, whereas an empty list leaves the clip empty and nothing
  // is drawn.
  if (clientClip == nullptr) {
    AddToClip(dc->clip, client);
  } else {
    for (const RECT& rect : *clientClip) {
      // The given rectangles are in client coordinates. With the client origin at (8,30),
      // {0,0,10,10} becomes {8,30,18,40} before it is cut to the client area.
      AddToClip(dc->clip, Intersect(Offset(rect, origin.x, origin.y), client));
    }
  }
  return dc;
}

// The handle is looked up before it is followed, so an unknown one is ignored. The counts dropped
// here are those SelectObject raised; without this, DeleteObject would refuse the objects for
// good.
void DestroyContext(HDC dc) {
  DrawingState& drawing = Sys().drawing;
  auto found = std::find_if(drawing.contexts.begin(), drawing.contexts.end(),
                            [dc](const auto& context) { return context.get() == dc; });
  if (found == drawing.contexts.end()) return;
  // An object the program made can't be deleted while a context holds it.
  for (HGDIOBJ object : {dc->font, dc->brush, dc->pen, dc->bitmap}) {
    if (object != nullptr && !object->stock) --object->selectedCount;
  }

  // The last context fills the gap, so removal shifts no others but the list keeps no order. The
  // removed one goes to the spare list for NewContext to reuse.
  std::shared_ptr<DeviceContext> context = std::move(*found);
  *found = std::move(drawing.contexts.back());
  drawing.contexts.pop_back();
  drawing.spare.push_back(std::move(context));
}

// Fills a rectangle given in surface coordinates, so callers add the context's origin first. It
// does not check that the context is live.
void FillClipped(HDC dc, const RECT& rect, std::uint32_t pixel) {
  if (dc == nullptr || dc->surface == nullptr) return;
  // Cutting to the surface here is what keeps FillSpan within the pixel array, whatever the clip
  // list holds.
  const RECT inside = Intersect(rect, Bounds(*dc->surface));
  NoteDrawing(*dc, inside);
  for (const RECT& clip : dc->clip) {
    const RECT area = Intersect(clip, inside);
    if (!IsEmpty(area)) FillSpan(*dc->surface, area, pixel);
  }
}

// Drops contexts, spares and registered objects together, after which their handles are no longer
// found. The stock objects live outside this state and stay.
void ResetDrawingObjects() { Sys().drawing = DrawingState{}; }

HBITMAP CreateBitmapObject(int width, int height, std::uint32_t fill) {
  if (width <= 0 || height <= 0) return nullptr;
  auto bitmap = std::make_unique<BitmapObject>();
  bitmap->surface = Surface(width, height, fill);
  return Register(std::move(bitmap));
}

// Falls back to the system font when the selected one is gone or has no face. The result can still
// be null if no system face was found.
FontFace* SelectedFace(const DeviceContext& dc) {
  if (FontObject* font = AsFont(dc.font); font != nullptr && font->face) return font->face.get();
  return Stock().systemFont.face.get();
}

HGDIOBJ BoldSystemFont() {
  StockObjects& stock = Stock();
  if (!stock.boldLookedFor) {
    stock.boldLookedFor = true;
    stock.boldSystemFont.description = stock.systemFont.description;
    // The same description as the system font apart from the weight, so the height stays equal.
    stock.boldSystemFont.description.lfWeight = FW_BOLD;
    stock.boldSystemFont.face = FaceFor(stock.boldSystemFont.description);
  }
  return stock.boldSystemFont.face ? &stock.boldSystemFont : nullptr;
}

// The surface is borrowed, not owned, and must outlive the context. Being of the memory kind, the
// context marks nothing dirty and is ended with DeleteDC.
HDC CreateSurfaceContext(Surface& surface, const RECT& area) {
  DeviceContext* dc = NewContext(DeviceContext::Kind::Memory);
  dc->surface = &surface;
  dc->originX = area.left;
  dc->originY = area.top;
  AddToClip(dc->clip, Intersect(area, Bounds(surface)));
  return dc;
}

int LiveContextCount() { return static_cast<int>(Sys().drawing.contexts.size()); }
// Counts what the program created and has not deleted; stock objects are not in this table.
int LiveObjectCount() { return static_cast<int>(Sys().drawing.objects.size()); }

}  // namespace platform

using platform::AsBitmap;
using platform::AsBrush;
using platform::AsFont;
using platform::AsPen;
using platform::LiveContext;

namespace {

// The colour setters clear the top byte, so no colour they store can be mistaken for this failure
// value.
constexpr COLORREF kInvalidColor = 0xFFFFFFFF;

// The text and background settings of a device context: each Set call puts
// a new value in and returns the one it had, each Get call reads it; on a dead
// context both give the failure value.
template <typename Value>
Value SwapSetting(HDC dc, Value DeviceContext::*setting, Value value, Value failure) {
  DeviceContext* context = LiveContext(dc);
  if (context == nullptr) return failure;
  const Value previous = context->*setting;
  context->*setting = value;
  return previous;
}

template <typename Value>
Value ReadSetting(HDC dc, Value DeviceContext::*setting, Value failure) {
  DeviceContext* context = LiveContext(dc);
  return context != nullptr ? context->*setting : failure;
}

}  // namespace

HDC GetDC(HWND window) {
  return platform::CreateWindowContext(window, DeviceContext::Kind::Window);
}

// Accepts just the kind GetDC makes, so a memory context has to go through DeleteDC. The window
// argument is not looked at.
int ReleaseDC(HWND, HDC dc) {
  DeviceContext* context = LiveContext(dc);
  if (context == nullptr || context->kind != DeviceContext::Kind::Window) return 0;
  platform::DestroyContext(context);
  return 1;
}

HDC CreateCompatibleDC(HDC) {
  DeviceContext* dc = platform::NewContext(DeviceContext::Kind::Memory);
  platform::BitmapObject* bitmap = &platform::Stock().defaultBitmap;
  platform::SelectBitmap(*dc, bitmap);
  return dc;
}

// The counterpart of CreateCompatibleDC. A bitmap still selected is released by DestroyContext and
// can then be deleted.
BOOL DeleteDC(HDC dc) {
  DeviceContext* context = LiveContext(dc);
  if (context == nullptr || context->kind != DeviceContext::Kind::Memory) return FALSE;
  platform::DestroyContext(context);
  return TRUE;
}

// Puts an object in the slot for its kind and returns the one it replaces, which the program
// passes back later to restore it. Null means a dead handle, a bitmap for a window context, or a
// slot that was empty.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* context = LiveContext(dc);
  GdiObject* valid = platform::Valid(object);
  if (context == nullptr || valid == nullptr) return nullptr;
  HGDIOBJ* slot = nullptr;
  switch (valid->kind) {
    case GdiObject::Kind::Font:
      slot = &context->font;
      break;
    case GdiObject::Kind::Brush:
      slot = &context->brush;
      break;
    case GdiObject::Kind::Pen:
      slot = &context->pen;
      break;
    case GdiObject::Kind::Bitmap:
      // Only a memory surface draws on a bitmap of its own.
      if (context->kind != DeviceContext::Kind::Memory) return nullptr;
      slot = &context->bitmap;
      break;
  }
  HGDIOBJ previous = *slot;
  // Selecting the same object again must not touch the counts, and for a bitmap it leaves origin
  // and clip as they are.
  if (previous == valid) return previous;
  if (previous != nullptr && !previous->stock) --previous->selectedCount;
  if (!valid->stock) ++valid->selectedCount;
  *slot = valid;
  // A bitmap also changes where the context draws, so surface, origin and clip must follow the
  // slot.
  if (valid->kind == GdiObject::Kind::Bitmap) {
    platform::SelectBitmap(*context, static_cast<platform::BitmapObject*>(valid));
  }
  return previous;
}

HGDIOBJ GetStockObject(int which) {
  platform::StockObjects& stock = platform::Stock();
  // The system font is there only when a face was found for it.
  const std::pair<int, HGDIOBJ> numbered[] = {
      {WHITE_BRUSH, &stock.whiteBrush},
      {BLACK_BRUSH, &stock.blackBrush},
      {NULL_BRUSH, &stock.nullBrush},
      {WHITE_PEN, &stock.whitePen},
      {BLACK_PEN, &stock.blackPen},
      {NULL_PEN, &stock.nullPen},
      {SYSTEM_FONT, stock.systemFont.face ? &stock.systemFont : nullptr},
  };
  for (const auto& [number, object] : numbered) {
    if (number == which) return object;
  }
  return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* valid = platform::Valid(object);
  if (valid == nullptr) return FALSE;
  if (valid->stock) return TRUE;  // stock objects live for ever
  // An object still selected into a surface stays until it is put back.
  if (valid->selectedCount > 0) return FALSE;
  // The table owns the object, so this destroys it. From here on Valid rejects the handle.
  platform::Sys().drawing.objects.erase(valid);
  return TRUE;
}

// Copies as much of the description as fits in size bytes and returns the number copied; a null
// buffer asks for the full size instead. Brushes and pens give 0.
int GetObjectW(HGDIOBJ object, int size, void* buffer) {
  if (const platform::FontObject* font = AsFont(object)) {
    if (buffer == nullptr) return sizeof(LOGFONTW);
    // A negative size becomes 0, and a larger one than the structure copies no more than the
    // structure.
    const int count = std::clamp(size, 0, static_cast<int>(sizeof(LOGFONTW)));
    std::memcpy(buffer, &font->description, static_cast<std::size_t>(count));
    return count;
  }
  if (const platform::BitmapObject* bitmap = AsBitmap(object)) {
    if (buffer == nullptr) return sizeof(BITMAP);
    BITMAP description{};
    description.bmType = 0;
    description.bmWidth = bitmap->surface.width;
    description.bmHeight = bitmap->surface.height;
    // Four bytes per pixel with no padding between rows: a bitmap 100 pixels wide has rows of 400
    // bytes.
    description.bmWidthBytes = bitmap->surface.width * 4;
    description.bmPlanes = 1;
    description.bmBitsPixel = 32;
    description.bmBits = nullptr;
    const int count = std::clamp(size, 0, static_cast<int>(sizeof(BITMAP)));
    std::memcpy(buffer, &description, static_cast<std::size_t>(count));
    return count;
  }
  return 0;
}

HFONT CreateFontIndirectW(const LOGFONTW* description) {
  if (description == nullptr) return nullptr;
  std::shared_ptr<platform::FontFace> face = platform::FaceFor(*description);
  // Tested before anything is registered, so a font made here has a face.
  if (!face) return nullptr;
  auto font = std::make_unique<platform::FontObject>();
  font->description = *description;
  font->face = std::move(face);
  return platform::Register(std::move(font));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto brush = std::make_unique<platform::BrushObject>();
  brush->pixel = platform::PixelFromColor(color & 0x00FFFFFF);
  return platform::Register(std::move(brush));
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  return SwapSetting(dc, &DeviceContext::textColor, color & 0x00FFFFFF, kInvalidColor);
}

COLORREF GetTextColor(HDC dc) { return ReadSetting(dc, &DeviceContext::textColor, kInvalidColor); }

COLORREF SetBkColor(HDC dc, COLORREF color) {
  return SwapSetting(dc, &DeviceContext::backgroundColor, color & 0x00FFFFFF, kInvalidColor);
}

COLORREF GetBkColor(HDC dc) {
  return ReadSetting(dc, &DeviceContext::backgroundColor, kInvalidColor);
}

// Returns the previous mode, or 0 for an unknown mode or a dead context; an unknown mode changes
// nothing.
int SetBkMode(HDC dc, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return SwapSetting(dc, &DeviceContext::backgroundMode, mode, 0);
}

// Right and bottom are exclusive. With a visible pen {0,0,10,5} gets its outline on columns 0 and
// 9 and rows 0 and 4, and its fill in {1,1,9,4}; without one the fill is {0,0,9,4}.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* context = LiveContext(dc);
  if (context == nullptr || context->surface == nullptr) return FALSE;
  // Corners may come in either order; the one-pixel insets below rely on left and top being the
  // smaller.
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const RECT figure =
      platform::Offset(RECT{left, top, right, bottom}, context->originX, context->originY);
  const platform::PenObject* pen = AsPen(context->pen);
  const platform::BrushObject* brush = AsBrush(context->brush);
  const bool outlined = pen != nullptr && !pen->hollow;
  if (!outlined) {
    // Without an outline the fill covers what the outline would have ended on.
    if (brush != nullptr && !brush->hollow) {
      platform::FillClipped(context,
                            RECT{figure.left, figure.top, figure.right - 1, figure.bottom - 1},
                            brush->pixel);
    }
    return TRUE;
  }
  if (brush != nullptr && !brush->hollow) {
    platform::FillClipped(
        context, RECT{figure.left + 1, figure.top + 1, figure.right - 1, figure.bottom - 1},
        brush->pixel);
  }
  const std::uint32_t ink = pen->pixel;
  // The outline is four strips one pixel thick. They share the corner pixels, which does no harm
  // since they are painted in one solid colour.
  platform::FillClipped(context, RECT{figure.left, figure.top, figure.right, figure.top + 1}, ink);
  platform::FillClipped(context, RECT{figure.left, figure.bottom - 1, figure.right, figure.bottom},
                        ink);
  platform::FillClipped(context, RECT{figure.left, figure.top, figure.left + 1, figure.bottom},
                        ink);
  platform::FillClipped(context, RECT{figure.right - 1, figure.top, figure.right, figure.bottom},
                        ink);
  return TRUE;
}

// Uses the brush it is given, not the selected one, and takes the rectangle in the context's
// coordinates. A hollow brush paints nothing but still counts as success.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DeviceContext* context = LiveContext(dc);
  const platform::BrushObject* fill = AsBrush(brush);
  if (context == nullptr || rect == nullptr || fill == nullptr) return 0;
  if (!fill->hollow) {
    platform::FillClipped(context, platform::Offset(*rect, context->originX, context->originY),
                          fill->pixel);
  }
  return 1;
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD operation) {
  // With equal sizes the scaling in Copy maps each pixel to its own counterpart: column 3 of 10
  // gives 7 * 10 / 20, which rounds down to 3.
  return StretchBlt(destination, x, y, width, height, source, sourceX, sourceY, width, height,
                    operation);
}

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD operation) {
  DeviceContext* to = LiveContext(destination);
  DeviceContext* from = LiveContext(source);
  // Plain copying is the one operation supported; other codes fail without drawing.
  if (to == nullptr || from == nullptr || operation != SRCCOPY) return FALSE;
  // The destination is shifted to surface coordinates here, while Copy adds the source's origin
  // itself.
  const RECT target = platform::Offset(RECT{x, y, x + width, y + height}, to->originX, to->originY);
  return platform::Copy(*to, target, *from, sourceX, sourceY, sourceWidth, sourceHeight) ? TRUE
                                                                                         : FALSE;
}
