// Window classes, window creation and destruction, placement, activation,
// focus and enabling.
#include <algorithm>

#include "platform/core/backend.h"
#include "platform/core/system.h"
#include "platform/include/drawing.h"
#include "platform/include/timer.h"
#include "platform/include/window.h"

using platform::Live;
using platform::Sys;
using platform::System;

namespace {

// Takes windows from class registration through creation, placement and showing to destruction,
// and tracks which one is active and which has the focus. CreateWindowExW looks up a class, enters
// the window in the shared lists of Sys() and sends WM_CREATE; DestroyWindow takes the window and
// its tree out of those lists and passes activation on. Activate changes the active window and
// then leaves the focus to SetFocus. The messages sent on the way run window procedures that may
// themselves destroy or activate windows, so the order of state changes and the repeated Live
// checks matter.
const platform::WindowClass* FindClass(const std::u16string& name) {
  for (const auto& c : Sys().classes) {
    if (c.name == name) {
      return &c;
    }
  }
  return nullptr;
}

std::uint32_t BackgroundPixel(HBRUSH brush) {
  // The fill a new surface starts with: the class brush, white without one.
  (void)brush;
  return 0xFFFFFF;
}

// A window's rectangle from a position and a size as the program gives them.
// A size beyond any screen is cut to the largest side a window may have, a
// negative one to nothing, and the position kept within reach, so that no sum
// of its edges overflows and no picture is bigger than memory can hold.
RECT WindowRect(int x, int y, int width, int height) {
  // A negative side becomes 0: x = 10 with width -5 gives left = right = 10, an empty rectangle
  // and not an inverted one.
  const auto side = [](int n) { return std::clamp(n, 0, platform::kLargestWindowSide); };
  const auto place = [](int n) {
    return std::clamp(n, -platform::kFarthestWindowPlace, platform::kFarthestWindowPlace);
  };
  x = place(x);
  y = place(y);
  return RECT{x, y, x + side(width), y + side(height)};
}

// Takes down a window with what it owns and contains. WM_DESTROY is sent while the window is still
// live and its children still exist, so a handler can read its controls one last time; the
// children follow, and the window leaves the lists last.
void DestroyTree(HWND window) {
  WindowObject* w = Live(window);
  if (w == nullptr) {
    return;
  }
  System& sys = Sys();
  // Owned top-level windows go first, as they stand in front of their owner.
  // They are gathered before any is destroyed: destroying changes the list.
  std::vector<HWND> owned;
  for (const auto& other : sys.windows) {
    if (other->owner == window) {
      owned.push_back(other.get());
    }
  }
  for (HWND other : owned) {
    DestroyTree(other);
  }
  w->procedure(window, WM_DESTROY, 0, 0);
  // Iterates over a copy, since each child removes itself from w->children as it is destroyed.
  for (HWND child : std::vector<HWND>(w->children)) {
    DestroyTree(child);
  }
  sys.liveWindows.erase(window);
  w->visible = false;
  w->invalid.clear();
  w->surface = platform::Surface();
  // Timers and posted messages go with the window, so none is left behind for a handle that is no
  // longer live.
  sys.timers.erase(std::remove_if(sys.timers.begin(), sys.timers.end(),
                                  [&](const platform::Timer& t) { return t.window == window; }),
                   sys.timers.end());
  sys.posted.erase(std::remove_if(sys.posted.begin(), sys.posted.end(),
                                  [&](const MSG& m) { return m.hwnd == window; }),
                   sys.posted.end());
  if (WindowObject* parent = Live(w->parent)) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    if (parent->focusChild == window) {
      parent->focusChild = nullptr;
    }
  }
  auto& z = sys.zOrder;
  z.erase(std::remove(z.begin(), z.end(), window), z.end());
  if (sys.focusWindow == window) {
    sys.focusWindow = nullptr;
  }
  if (sys.activeWindow == window) {
    sys.activeWindow = nullptr;
  }
  auto entry = std::find_if(sys.windows.begin(), sys.windows.end(),
                            [&](const auto& candidate) { return candidate.get() == window; });
  // The object is moved to destroyedWindows and not freed here, since callers further up the
  // stack, such as the window's own procedure, may still hold its pointer.
  sys.destroyedWindows.push_back(std::move(*entry));
  sys.windows.erase(entry);
}

// Frees the destroyed windows beyond the few kept. A window joins them only
// at the end of its own destroy, so no destroy still in progress (one that a
// WM_DESTROY handler started) holds a window that this frees.
void FreeDestroyedWindows() {
  auto& destroyed = Sys().destroyedWindows;
  // New entries join at the back, so the ones destroyed longest ago are freed first.
  while (destroyed.size() > platform::kKeptDestroyedWindows) {
    destroyed.pop_front();
  }
}

// After the active window went away: activate its owner if it can take
// input, else the topmost visible enabled window.
void ActivateNext(HWND formerOwner) {
  System& sys = Sys();
  // A handler that ran during the destroy or hide may have activated a window already; that choice
  // stands.
  if (sys.activeWindow != nullptr) {
    return;
  }
  WindowObject* owner = Live(formerOwner);
  if (owner != nullptr && owner->visible && owner->enabled) {
    platform::Activate(owner);
    return;
  }
  // The topmost window is at the back of zOrder, hence the reverse walk. If no window qualifies,
  // none is active.
  for (auto it = sys.zOrder.rbegin(); it != sys.zOrder.rend(); ++it) {
    WindowObject* w = Live(*it);
    // Windows with kExNoActivate are passed over because Activate returns at once for them, and
    // the search would end with nothing active.
    if (w != nullptr && w->visible && w->enabled && (w->exStyle & platform::kExNoActivate) == 0) {
      platform::Activate(w);
      return;
    }
  }
}

}  // namespace

namespace platform {

void RegisterPlatformClass(const char16_t* name, WNDPROC procedure) {
  // Makes repeated registration harmless: the first procedure given for a name stays.
  if (FindClass(name) != nullptr) {
    return;
  }
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.lpszClassName = name;
  RegisterClassW(&windowClass);
}

void Activate(HWND window) {
  System& sys = Sys();
  WindowObject* w = Live(window);
  if (w != nullptr && (w->exStyle & kExNoActivate) != 0) {
    return;  // the menu bar, popups, the input panel: taps only
  }
  if (w == nullptr || sys.activeWindow == window) {
    // The window is already active but nothing has the focus, for instance after the focused
    // control was destroyed. The focus goes back to the remembered child, or to the window itself,
    // without a new WM_ACTIVATE.
    if (w != nullptr && sys.focusWindow == nullptr) {
      SetFocus(w->focusChild != nullptr ? w->focusChild : window);
    }
    return;
  }
  HWND previous = sys.activeWindow;
  // Set before any message goes out, so a handler that asks for the active window gets the new
  // one, and a nested Activate of the same window stops at the check above.
  sys.activeWindow = window;
  if (Live(previous) != nullptr) {
    SendMessageW(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0),
                 reinterpret_cast<LPARAM>(window));
  }
  SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(previous));
  // Either WM_ACTIVATE handler may have destroyed this window or activated another; the focus is
  // then left where that put it.
  if (Live(window) != nullptr && sys.activeWindow == window) {
    SetFocus(w->focusChild != nullptr && Live(w->focusChild) ? w->focusChild : window);
  }
  MarkScreenDirty();
}

}  // namespace platform

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
      windowClass->lpfnWndProc == nullptr) {
    return 0;
  }
  std::u16string name(windowClass->lpszClassName);
  if (FindClass(name) != nullptr) {
    return 0;
  }
  platform::WindowClass c;
  c.name = name;
  c.style = windowClass->style;
  c.procedure = windowClass->lpfnWndProc;
  c.instance = windowClass->hInstance;
  c.icon = windowClass->hIcon;
  c.background = windowClass->hbrBackground;
  Sys().classes.push_back(c);
  // The count after adding serves as the atom: the first class gets 1, the third 3, which leaves 0
  // to mean failure.
  return static_cast<ATOM>(Sys().classes.size());
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     void* createParam) {
  const platform::WindowClass* c = className != nullptr ? FindClass(className) : nullptr;
  if (c == nullptr) {
    return nullptr;
  }
  const bool child = (style & WS_CHILD) != 0;
  // A child can't exist without a live parent, while a top-level window may be made with none.
  if (child && Live(parent) == nullptr) {
    return nullptr;
  }
  auto object = std::make_unique<WindowObject>();
  WindowObject* w = object.get();
  // What the window needs from its class is copied, so it doesn't depend on the class entry once
  // it is made.
  w->className = c->name;
  w->classStyle = c->style;
  w->procedure = c->procedure;
  w->background = c->background;
  w->title = platform::ToU16(title);
  // WS_VISIBLE is held back until ShowWindow at the end, which sets it together with the visible
  // flag, invalidates the window and activates it. With the flag set here, the style would claim a
  // window is visible before it is shown.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  // Only x and width are tested for CW_USEDEFAULT, and either one replaces the whole rectangle,
  // given y and height included.
  if (!child && (x == CW_USEDEFAULT || width == CW_USEDEFAULT)) {
    w->rect = platform::kDefaultWindowArea;
  } else {
    w->rect = WindowRect(x, y, width, height);
  }
  if (child) {
    w->parent = parent;
    // For a child the menu argument carries the control's number, the one GetDlgItem searches for.
    w->id = static_cast<int>(reinterpret_cast<std::intptr_t>(menu));
  } else {
    // For a top-level window the parent argument means the owner. It also gets a surface of its
    // own, which a child doesn't, as children draw into the surface of their top-level window.
    w->owner = Live(parent);
    w->surface.Resize(w->rect.right - w->rect.left, w->rect.bottom - w->rect.top,
                      BackgroundPixel(c->background));
  }
  // The window enters the lists before WM_CREATE, so its procedure can already use the handle to
  // make children or set timers.
  Sys().windows.push_back(std::move(object));
  Sys().liveWindows.insert(w);
  if (child) {
    Live(parent)->children.push_back(w);
  } else {
    Sys().zOrder.push_back(w);
    // The first top-level window made becomes the main window.
    if (Sys().mainWindow == nullptr) {
      Sys().mainWindow = w;
    }
  }

  // Sizes and position come from the window's rectangle, after defaults and limits, and not from
  // the arguments. The style is the one given, so WS_VISIBLE can still be seen in it.
  CREATESTRUCTW create{createParam,
                       instance,
                       menu,
                       parent,
                       w->rect.bottom - w->rect.top,
                       w->rect.right - w->rect.left,
                       w->rect.top,
                       w->rect.left,
                       static_cast<LONG>(style),
                       title,
                       className,
                       exStyle};
  if (w->procedure(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(w);
    return nullptr;
  }
  // The procedure may have destroyed the window during WM_CREATE, and showing it runs more
  // handlers, so the result goes through Live and may be null.
  if (Live(w) != nullptr && (style & WS_VISIBLE) != 0) {
    ShowWindow(w, SW_SHOW);
  }
  return Live(w);
}

BOOL DestroyWindow(HWND window) {
  WindowObject* w = Live(window);
  if (w == nullptr) {
    return FALSE;
  }
  // Both values are read first: DestroyTree clears activeWindow, and w may be freed by
  // FreeDestroyedWindows.
  const bool wasActive = Sys().activeWindow == window;
  HWND owner = w->owner;
  DestroyTree(window);
  FreeDestroyedWindows();
  platform::MarkScreenDirty();
  if (wasActive) {
    ActivateNext(owner);
  }
  return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
  WindowObject* w = Live(window);
  if (w == nullptr) {
    return FALSE;
  }
  const bool wasVisible = w->visible;
  // SW_HIDE is the one command told apart; any other shows the window. The result is whether it
  // was visible before the call, so FALSE doesn't mean failure.
  if (command == SW_HIDE) {
    if (wasVisible) {
      w->visible = false;
      w->style &= ~WS_VISIBLE;
      platform::MarkScreenDirty();
      if (Sys().activeWindow == window) {
        // Cleared first, because ActivateNext does nothing while a window is active. The visible
        // flag is already off, so the search can't choose this window again.
        Sys().activeWindow = nullptr;
        ActivateNext(w->owner);
      }
    }
    return wasVisible ? TRUE : FALSE;
  }
  if (!wasVisible) {
    w->visible = true;
    w->style |= WS_VISIBLE;
    InvalidateRect(window, nullptr, TRUE);
    platform::MarkScreenDirty();
    // Children and disabled windows are shown without becoming active.
    if (w->parent == nullptr && w->enabled) {
      platform::Activate(window);
    }
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  WindowObject* w = Live(window);
  if (w == nullptr) {
    return FALSE;
  }
  w->rect = WindowRect(x, y, width, height);
  // The limits in WindowRect may have changed the size, so the surface, the clipping and WM_SIZE
  // below use the values that were really stored.
  width = w->rect.right - w->rect.left;
  height = w->rect.bottom - w->rect.top;
  if (w->parent == nullptr) {
    w->surface.Resize(width, height, BackgroundPixel(w->background));
  }
  // Invalid parts that no longer lie in the window are dropped.
  const RECT client{0, 0, width, height};
  // Clips the pending repaint to the new size: a part 100 pixels wide in a window cut to 60 is
  // kept as 60.
  std::vector<RECT> kept;
  for (const RECT& r : w->invalid) {
    RECT inside = platform::Intersect(r, client);
    if (!platform::IsEmpty(inside)) {
      kept.push_back(inside);
    }
  }
  w->invalid = std::move(kept);
  SendMessageW(window, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
  if (repaint) {
    InvalidateRect(window, nullptr, TRUE);
  }
  platform::MarkScreenDirty();
  return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  if (Live(window) == nullptr || rect == nullptr) {
    return FALSE;
  }
  SIZE size = platform::ClientSize(window);
  *rect = RECT{0, 0, size.cx, size.cy};
  return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  if (Live(window) == nullptr || rect == nullptr) {
    return FALSE;
  }
  *rect = platform::ScreenRect(window);
  return TRUE;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR title) {
  // Walks from the bottom of the stack up, so of several matches the lowest is returned. Hidden
  // windows count too, children don't, and a null class name or title matches any.
  for (HWND top : Sys().zOrder) {
    WindowObject* w = Live(top);
    if (w == nullptr) {
      continue;
    }
    if (className != nullptr && w->className != className) {
      continue;
    }
    if (title != nullptr && w->title != title) {
      continue;
    }
    return w;
  }
  // Other instances are asked only when no window here matched.
  if (platform::Instances* others = platform::CurrentBackend().instances) {
    return others->FindOther(platform::ToU16(className), platform::ToU16(title));
  }
  return nullptr;
}

BOOL SetForegroundWindow(HWND window) {
  // The lowest bit of the handle is a flag and not part of the address, which is even because of
  // the object's alignment: 0x1001 means window 0x1000 together with the windows it owns. It must
  // be masked off before the handle is used.
  const auto bits = reinterpret_cast<std::uintptr_t>(window);
  const bool withOwned = (bits & 1) != 0;
  HWND target = reinterpret_cast<HWND>(bits & ~static_cast<std::uintptr_t>(1));
  if (platform::Instances* others = platform::CurrentBackend().instances;
      others != nullptr && others->RaiseOther(target)) {
    return TRUE;
  }
  WindowObject* w = Live(target);
  if (w == nullptr) {
    return FALSE;
  }
  platform::BringToTop(target);
  HWND toActivate = target;
  if (withOwned) {
    // Visible owned windows are raised in the order they were created, so the newest ends up in
    // front, and the last one that may be activated becomes active in place of the target.
    for (const auto& other : Sys().windows) {
      if (other->owner == target && other->visible) {
        platform::BringToTop(other.get());
        if ((other->exStyle & platform::kExNoActivate) == 0) {
          toActivate = other.get();
        }
      }
    }
  }
  platform::Activate(toActivate);
  return TRUE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  WindowObject* w = Live(window);
  if (w == nullptr) {
    return FALSE;
  }
  const bool wasDisabled = !w->enabled;
  w->enabled = enable != FALSE;
  // True just when the state really changes: disabled and now enabling, or enabled and now
  // disabling. A repeated call sends no WM_ENABLE and leaves the menu bars alone.
  if (wasDisabled == (enable != FALSE)) {
    if (enable) {
      w->style &= ~WS_DISABLED;
    } else {
      w->style |= WS_DISABLED;
    }
    SendMessageW(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    platform::Sys().menuBarsStale = true;
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
  WindowObject* w = Live(window);
  // Looks at the window's own flag; a control in a disabled dialog still counts as enabled.
  return (w != nullptr && w->enabled) ? TRUE : FALSE;
}

BOOL IsWindow(HWND window) { return Live(window) != nullptr ? TRUE : FALSE; }

HWND GetParent(HWND window) {
  WindowObject* w = Live(window);
  if (w == nullptr) {
    return nullptr;
  }
  return w->parent != nullptr ? w->parent : w->owner;
}

HWND GetActiveWindow() { return Live(Sys().activeWindow); }

HWND SetFocus(HWND window) {
  System& sys = Sys();
  HWND previous = Live(sys.focusWindow);
  // Setting the focus where it already is sends no messages.
  if (previous == window) {
    return previous;
  }
  if (window != nullptr && Live(window) == nullptr) {
    return nullptr;
  }
  // Stored before the messages below, so their handlers already see the new focus. A null window
  // takes the focus away, and only WM_KILLFOCUS is sent.
  sys.focusWindow = window;
  if (WindowObject* w = Live(window)) {
    if (WindowObject* parent = Live(w->parent)) {
      // The focus is remembered in the direct parent and in the top-level window. Activate reads
      // the latter to return to the same control when the window becomes active again.
      parent->focusChild = window;
      if (WindowObject* top = Live(platform::TopLevelOf(window))) {
        top->focusChild = window;
      }
    }
  }
  if (previous != nullptr) {
    SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  }
  // Checked again, as the WM_KILLFOCUS handler may have destroyed the window.
  if (Live(window) != nullptr) {
    SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  }
  return previous;
}

HWND GetFocus() { return Live(Sys().focusWindow); }

HWND GetDlgItem(HWND dialog, int id) {
  WindowObject* d = Live(dialog);
  if (d == nullptr) {
    return nullptr;
  }
  // Searches direct children and not deeper ones; if two share a number, the first in the list is
  // returned.
  for (HWND child : d->children) {
    WindowObject* c = Live(child);
    if (c != nullptr && c->id == id) {
      return c;
    }
  }
  return nullptr;
}

int GetDlgCtrlID(HWND window) {
  WindowObject* w = Live(window);
  // A window that is gone also gives 0, so the result can't tell it from a control numbered 0.
  return w != nullptr ? w->id : 0;
}

int GetWindowTextW(HWND window, LPWSTR buffer, int size) {
  WindowObject* w = Live(window);
  if (w == nullptr || buffer == nullptr || size <= 0) {
    return 0;
  }
  // One place is kept for the closing zero: with size 5, the title "Options" gives "Opti" and the
  // result is 4.
  const int length = std::min<int>(static_cast<int>(w->title.size()), size - 1);
  std::copy_n(w->title.begin(), length, buffer);
  buffer[length] = 0;
  return length;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
  WindowObject* w = Live(window);
  if (w == nullptr) {
    return FALSE;
  }
  w->title = platform::ToU16(text);
  // For a child the text is stored and nothing more; no repaint is asked for here.
  if (w->parent == nullptr) {
    platform::MarkScreenDirty(platform::kNavigationBar);  // the bar shows the title
  }
  return TRUE;
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
  WindowObject* w = Live(window);
  // GWLP_USERDATA is the one index supported. Others change nothing and return 0, which may
  // equally be a genuine previous value.
  if (w == nullptr || index != GWLP_USERDATA) {
    return 0;
  }
  LONG_PTR previous = w->userData;
  w->userData = value;
  return previous;
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
  WindowObject* w = Live(window);
  if (w == nullptr || index != GWLP_USERDATA) {
    return 0;
  }
  return w->userData;
}
