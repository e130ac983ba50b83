// Device contexts and drawing objects as the core holds them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/surface.h"
#include "platform/include/drawing.h"

namespace platform {
class FontFace;  // a rasterizing face at one size and weight (fonts.h)
}

namespace platform {

struct FontObject : GdiFont {
  LOGFONTW description{};
  std::shared_ptr<FontFace> face;
};

struct BitmapObject : GdiBitmap {
  Surface surface;
};

struct BrushObject : GdiBrush {
  std::uint32_t pixel = 0xFFFFFF;
  bool hollow = false;
};

struct PenObject : GdiPen {
  std::uint32_t pixel = 0;
  bool hollow = false;
};

}  // namespace platform

// A surface to draw on, with a clip region and the selected objects.
struct DeviceContext {
  enum class Kind { Window, Paint, Memory };
  Kind kind = Kind::Window;
  HWND window = nullptr;
  platform::Surface* surface = nullptr;  // null for a memory context without a bitmap
  int originX = 0;                       // client (0, 0) within the surface
  int originY = 0;
  std::vector<RECT> clip;  // surface coordinates; drawing lands only inside these
  HGDIOBJ font = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ pen = nullptr;
  HGDIOBJ bitmap = nullptr;
  COLORREF textColor = 0x000000;
  COLORREF backgroundColor = 0xFFFFFF;
  int backgroundMode = OPAQUE;
};

namespace platform {

// A context over the client area of a window's retained surface, clipped to
// the given client-coordinate rectangles (none given: the whole client area).
HDC CreateWindowContext(HWND window, DeviceContext::Kind kind,
                        const std::vector<RECT>* clientClip = nullptr);
void DestroyContext(HDC dc);

// The context behind a handle, null when it is not alive.
DeviceContext* LiveContext(HDC dc);

// Typed views of a handle, null when the handle is of another kind.
FontObject* AsFont(HGDIOBJ object);
BitmapObject* AsBitmap(HGDIOBJ object);
BrushObject* AsBrush(HGDIOBJ object);
PenObject* AsPen(HGDIOBJ object);

// Notes that drawing lands on an area of the context's surface (surface
// coordinates): a window context marks that area, within its clip, on its
// window's place for the next picture shown.
void NoteDrawing(const DeviceContext& dc, const RECT& area);
// Fills the part of the rectangle (surface coordinates) that lies inside the clip.
void FillClipped(HDC dc, const RECT& rect, std::uint32_t pixel);

// Forgets every non-stock drawing object (between tests).
void ResetDrawingObjects();

// A bitmap of the given size filled with one pixel value; pictures and tests
// make their bitmaps through it.
HBITMAP CreateBitmapObject(int width, int height, std::uint32_t fill = 0xFFFFFF);

// Decodes the first frame of a GIF file (a path of the desktop's file system)
// into a bitmap; null when the file is missing or broken.
HBITMAP LoadGifPicture(const std::string& file);

// The face of the context's font (the system font when none is selected).
FontFace* SelectedFace(const DeviceContext& dc);

// The system font in bold, kept for the life of the process like the stock
// objects; null when no bold face can be opened.
HGDIOBJ BoldSystemFont();

// A memory context that draws straight onto a part of a surface (surface
// coordinates): client (0, 0) is the area's top-left, and nothing lands
// outside it. Deleted with DeleteDC.
HDC CreateSurfaceContext(Surface& surface, const RECT& area);

// Draws text as ExtTextOutW does, on any context, also one the core makes for
// itself on the stack (the navigation bar). Coordinates are the context's.
bool DrawTextLine(DeviceContext& dc, int x, int y, UINT options, const RECT* rect,
                  const char16_t* text, int count, const int* dx);

// Contexts and non-stock objects alive now; tests check that drawing gives
// back what it takes.
int LiveContextCount();
int LiveObjectCount();

}  // namespace platform
