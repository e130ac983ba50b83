// Repaint bookkeeping: invalid regions, UpdateWindow and the paint pass.
#include <algorithm>

#include "platform/core/drawing/gdi.h"
#include "platform/core/system.h"
#include "platform/include/window.h"

using platform::Live;

namespace {

RECT ClientRect(HWND window) {
  SIZE size = platform::ClientSize(window);
  return RECT{0, 0, size.cx, size.cy};
}

bool Covers(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

// Rectangles are kept as given, so a region of two far-apart rectangles
// repaints only those two. A rectangle that an existing one covers adds
// nothing; one that covers existing ones replaces them.
void AddToRegion(std::vector<RECT>& region, const RECT& rect) {
  for (const RECT& r : region) {
    if (Covers(r, rect)) {
      return;
    }
  }
  region.erase(
      std::remove_if(region.begin(), region.end(), [&](const RECT& r) { return Covers(rect, r); }),
      region.end());
  region.push_back(rect);
}

}  // namespace

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL) {
  WindowObject* w = Live(window);
  if (w == nullptr) {
    return FALSE;
  }
  const RECT client = ClientRect(window);
  const RECT area = rect == nullptr ? client : platform::Intersect(*rect, client);
  if (!platform::IsEmpty(area)) {
    AddToRegion(w->invalid, area);
    // Children draw into the same surface: what the parent repaints under
    // them they paint again afterwards.
    for (HWND child : w->children) {
      WindowObject* c = Live(child);
      if (c == nullptr || !c->visible) {
        continue;
      }
      const RECT overlap = platform::Intersect(area, c->rect);
      if (!platform::IsEmpty(overlap)) {
        const RECT inChild{overlap.left - c->rect.left, overlap.top - c->rect.top,
                           overlap.right - c->rect.left, overlap.bottom - c->rect.top};
        InvalidateRect(child, &inChild, FALSE);
      }
    }
  }
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  WindowObject* w = Live(window);
  if (w == nullptr) {
    return FALSE;
  }
  if (rect == nullptr) {
    w->invalid.clear();
    return TRUE;
  }
  w->invalid.erase(std::remove_if(w->invalid.begin(), w->invalid.end(),
                                  [&](const RECT& r) { return Covers(*rect, r); }),
                   w->invalid.end());
  return TRUE;
}

BOOL UpdateWindow(HWND window) {
  WindowObject* w = Live(window);
  if (w == nullptr) {
    return FALSE;
  }
  if (w->visible && !w->invalid.empty()) {
    SendMessageW(window, WM_PAINT, 0, 0);
  }
  return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  WindowObject* w = Live(window);
  if (w == nullptr || paint == nullptr) {
    return nullptr;
  }
  RECT bounds{0, 0, 0, 0};
  for (const RECT& r : w->invalid) {
    bounds = platform::Union(bounds, r);
  }
  *paint = PAINTSTRUCT{};
  paint->rcPaint = bounds;
  // The context copies the region; clearing the list keeps its storage, so a
  // paint allocates nothing once the game has run a little.
  paint->hdc = platform::CreateWindowContext(window, DeviceContext::Kind::Paint, &w->invalid);
  w->invalid.clear();
  w->painting = true;
  return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (WindowObject* w = Live(window)) {
    w->painting = false;
  }
  if (paint != nullptr && paint->hdc != nullptr) {
    platform::DestroyContext(paint->hdc);
  }
  // What the paint drew marked its own boxes for showing as it landed.
  return TRUE;
}
