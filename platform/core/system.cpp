// The core's state and the window-manager helpers shared by its services.
#include "platform/core/system.h"

#include <algorithm>
#include <utility>

#include "platform/core/backend.h"

namespace platform {

namespace {
// The one state. It lives for the whole process (never destroyed, so that
// nothing depends on the order in which static objects go at exit).
System* systemState = new System();
}  // namespace

System& Sys() { return *systemState; }

HINSTANCE ProgramInstance() {
  // Only its address matters: the one handle of the program, the same
  // across resets of the platform.
  static ModuleObject instance;
  return &instance;
}

void ResetSystem() {
  // The whole state is made anew in one piece, so that no part of it can be
  // left out. The old state goes only once the new one is in place: whatever
  // its windows free on the way out finds a consistent system.
  System old = std::exchange(Sys(), System{});
}

WindowObject* Live(HWND window) {
  if (window == nullptr) {
    return nullptr;
  }
  // Every message, paint and send looks its window up: a hash lookup, not a
  // walk over the windows.
  return Sys().liveWindows.count(window) != 0 ? window : nullptr;
}

HWND TopLevelOf(HWND window) {
  WindowObject* w = Live(window);
  while (w != nullptr && w->parent != nullptr) {
    w = Live(w->parent);
  }
  return w;
}

POINT ClientOriginInSurface(HWND window) {
  POINT origin{0, 0};
  WindowObject* w = Live(window);
  while (w != nullptr && w->parent != nullptr) {
    origin.x += w->rect.left;
    origin.y += w->rect.top;
    w = Live(w->parent);
  }
  return origin;
}

SIZE ClientSize(HWND window) {
  WindowObject* w = Live(window);
  if (w == nullptr) {
    return SIZE{0, 0};
  }
  return SIZE{std::max(0, w->rect.right - w->rect.left), std::max(0, w->rect.bottom - w->rect.top)};
}

RECT ScreenRect(HWND window) {
  WindowObject* w = Live(window);
  if (w == nullptr) {
    return RECT{0, 0, 0, 0};
  }
  RECT r = w->rect;
  HWND top = TopLevelOf(window);
  if (top != window) {
    POINT origin = ClientOriginInSurface(window);
    const RECT& topRect = top->rect;
    r = RECT{topRect.left + origin.x, topRect.top + origin.y,
             topRect.left + origin.x + (w->rect.right - w->rect.left),
             topRect.top + origin.y + (w->rect.bottom - w->rect.top)};
  }
  return r;
}

namespace {

HWND ChildAt(HWND parent, int x, int y) {
  WindowObject* p = Live(parent);
  if (p == nullptr) {
    return parent;
  }
  // Later children lie on top.
  for (auto it = p->children.rbegin(); it != p->children.rend(); ++it) {
    WindowObject* c = Live(*it);
    if (c != nullptr && c->visible && Contains(ScreenRect(c), x, y)) {
      return ChildAt(c, x, y);
    }
  }
  return parent;
}

}  // namespace

HWND WindowAt(int x, int y) {
  const System& sys = Sys();
  for (auto it = sys.zOrder.rbegin(); it != sys.zOrder.rend(); ++it) {
    WindowObject* w = Live(*it);
    if (w != nullptr && w->visible && Contains(w->rect, x, y)) {
      return ChildAt(w, x, y);
    }
  }
  return nullptr;
}

bool AcceptsInput(HWND window) {
  for (WindowObject* w = Live(window); w != nullptr; w = Live(w->parent)) {
    if (!w->enabled || !w->visible) {
      return false;
    }
  }
  return window != nullptr;
}

void BringToTop(HWND window) {
  auto& z = Sys().zOrder;
  auto it = std::find(z.begin(), z.end(), window);
  if (it != z.end()) {
    z.erase(it);
  }
  z.push_back(window);
  MarkScreenDirty();
}

std::u16string MainWindowTitle() {
  const WindowObject* main = Live(Sys().mainWindow);
  return main != nullptr ? main->title : std::u16string();
}

void MarkScreenDirty() { MarkScreenDirty(RECT{0, 0, kScreenWidth, kScreenHeight}); }

void MarkScreenDirty(const RECT& area) {
  RECT& damage = Sys().screenDamage;
  damage = Union(damage, Intersect(area, RECT{0, 0, kScreenWidth, kScreenHeight}));
}

void MarkSurfaceDirty(HWND topLevel, const RECT& surfaceArea) {
  const WindowObject* w = Live(topLevel);
  if (w == nullptr || !w->visible) {
    return;  // a hidden window shows nothing; showing it marks its place
  }
  const RECT onScreen{w->rect.left + surfaceArea.left, w->rect.top + surfaceArea.top,
                      w->rect.left + surfaceArea.right, w->rect.top + surfaceArea.bottom};
  MarkScreenDirty(Intersect(onScreen, w->rect));
}

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (IsEmpty(r)) {
    return RECT{0, 0, 0, 0};
  }
  return r;
}

RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) {
    return b;
  }
  if (IsEmpty(b)) {
    return a;
  }
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

bool Contains(const RECT& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

std::string ToUtf8(const std::u16string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string FromUtf8(const std::string& text) {
  std::u16string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::uint32_t c = 0xFFFD;
    std::size_t length = 1;
    if (byte < 0x80) {
      c = byte;
    } else if ((byte & 0xE0) == 0xC0 && i + 1 < text.size()) {
      c = ((byte & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
      length = 2;
    } else if ((byte & 0xF0) == 0xE0 && i + 2 < text.size()) {
      c = ((byte & 0x0F) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
          (static_cast<unsigned char>(text[i + 2]) & 0x3F);
      length = 3;
    } else if ((byte & 0xF8) == 0xF0 && i + 3 < text.size()) {
      c = ((byte & 0x07) << 18) | ((static_cast<unsigned char>(text[i + 1]) & 0x3F) << 12) |
          ((static_cast<unsigned char>(text[i + 2]) & 0x3F) << 6) |
          (static_cast<unsigned char>(text[i + 3]) & 0x3F);
      length = 4;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += length;
  }
  return out;
}

std::u16string ToU16(LPCWSTR text) {
  return text == nullptr ? std::u16string() : std::u16string(text);
}

}  // namespace platform
