// The device's loop: what GetMessageW hands out next (posted messages, input,
// paints, timer ticks), where input goes (a window, or the navigation bar),
// the device screen composed from the navigation bar and the retained
// surfaces of the top-level windows and shown before each wait, the nested
// loop of boxes, dialogs and popups, and what a window leaves to the
// platform (help, menu access keys). It sits with the shell services, which
// it draws and hands input to; the queue itself is windows/messages.cpp.
#include "platform/core/ui/message_loop.h"

#include <algorithm>
#include <array>

#include "platform/core/backend.h"
#include "platform/core/screen_query.h"
#include "platform/core/system.h"
#include "platform/core/ui/shell_services.h"
#include "platform/include/timer.h"
#include "platform/include/window.h"

using platform::Live;
using platform::MakeMessage;
using platform::Sys;
using platform::System;

namespace {

LPARAM ClientPoint(HWND window, int screenX, int screenY) {
  RECT r = platform::ScreenRect(window);
  return MAKELPARAM(static_cast<WORD>(screenX - r.left), static_cast<WORD>(screenY - r.top));
}

// Turns one piece of input into a message for the window it goes to.
// False when the input goes nowhere (a disabled window, an empty spot).
bool MessageFromInput(const platform::InputEvent& input, MSG* message) {
  System& sys = Sys();
  using Type = platform::InputEvent::Type;
  switch (input.type) {
    case Type::Key: {
      HWND target = Live(sys.focusWindow) != nullptr ? sys.focusWindow : Live(sys.activeWindow);
      if (target == nullptr || !platform::AcceptsInput(target)) {
        return false;
      }
      // As the handheld's key messages: bit 29 for Alt, bit 30 (the key was
      // down already) for a press of the key's auto-repeat. TranslateMessage
      // hands the same bits on to the character.
      *message = MakeMessage(target, input.alt ? WM_SYSKEYDOWN : WM_KEYDOWN, input.virtualKey,
                             (input.alt ? (1 << 29) : 0) | (input.repeat ? (1 << 30) : 0));
      // The character and the modifiers travel with the message, for
      // TranslateMessage and the accelerators.
      message->lPrivate = ((input.control || input.alt) ? 0 : input.character) |
                          (input.control ? platform::kKeyControl : 0) |
                          (input.alt ? platform::kKeyAlt : 0) |
                          (input.shift ? platform::kKeyShift : 0);
      return true;
    }
    case Type::PointerDown: {
      sys.captureWindow = nullptr;
      if (input.y < platform::kNavigationBar.bottom) {
        platform::TapNavigationBar(input.x, input.y, true);
        return false;
      }
      HWND target = platform::WindowAt(input.x, input.y);
      if (target == nullptr || !platform::AcceptsInput(target)) {
        return false;
      }
      HWND top = platform::TopLevelOf(target);
      if (sys.activeWindow != top) {
        platform::Activate(top);
      }
      if (Live(target) == nullptr) {
        return false;
      }
      sys.captureWindow = target;
      *message = MakeMessage(target, WM_LBUTTONDOWN, 1, ClientPoint(target, input.x, input.y));
      message->pt = POINT{input.x, input.y};
      return true;
    }
    case Type::PointerUp: {
      if (input.y < platform::kNavigationBar.bottom && sys.captureWindow == nullptr) {
        platform::TapNavigationBar(input.x, input.y, false);
        return false;
      }
      HWND target = Live(sys.captureWindow);
      sys.captureWindow = nullptr;
      if (target == nullptr || !platform::AcceptsInput(target)) {
        return false;
      }
      *message = MakeMessage(target, WM_LBUTTONUP, 0, ClientPoint(target, input.x, input.y));
      message->pt = POINT{input.x, input.y};
      return true;
    }
    case Type::CloseRequest: {
      HWND main = Live(sys.mainWindow);
      if (main == nullptr) {
        PostQuitMessage(0);
        return false;
      }
      *message = MakeMessage(main, WM_CLOSE, 0, 0);
      return true;
    }
    case Type::Terminate: {
      // As the device switched off: the main window goes without being
      // asked to close, so no question holds up a session that is ending.
      if (HWND main = Live(sys.mainWindow)) {
        DestroyWindow(main);
      } else {
        PostQuitMessage(0);
      }
      return false;
    }
    case Type::Raise: {
      if (HWND main = Live(sys.mainWindow)) {
        SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(main) | 1));
      }
      return false;
    }
    case Type::Expose:
      platform::MarkScreenDirty();
      return false;
    case Type::Activate: {
      // The player's screen reader pressed a control: a tap on its middle,
      // the stylus lifted at the loop's next turn.
      const std::optional<POINT> at = platform::PressPoint(input.node);
      if (!at) {
        return false;
      }
      platform::InputEvent tap;
      tap.type = Type::PointerUp;
      tap.x = at->x;
      tap.y = at->y;
      sys.pressLift = tap;
      tap.type = Type::PointerDown;
      return MessageFromInput(tap, message);
    }
    case Type::FocusLost:
    case Type::FocusGained: {
      const bool here = input.type == Type::FocusGained;
      HWND main = Live(sys.mainWindow);
      if (sys.desktopFocus == here || main == nullptr) {
        sys.desktopFocus = here;
        return false;  // told twice (lost and minimised), or no window to tell
      }
      sys.desktopFocus = here;
      if (!here && sys.openPopup != nullptr) {
        // A menu closes when its window loses the focus. The loop of the popup
        // gets an empty message so that it ends, and the news waits in the
        // queue for the loop beneath it.
        platform::CloseOpenPopup();
        PostMessageW(main, WM_ACTIVATEAPP, FALSE, 0);
        *message = MakeMessage(nullptr, WM_NULL, 0, 0);
        return true;
      }
      *message = MakeMessage(main, WM_ACTIVATEAPP, here ? TRUE : FALSE, 0);
      return true;
    }
  }
  return false;
}

HWND WindowToPaint() {
  for (const auto& w : Sys().windows) {
    if (w->visible && !w->invalid.empty()) {
      return w.get();
    }
  }
  return nullptr;
}

platform::Timer* EarliestTimer() {
  platform::Timer* earliest = nullptr;
  for (auto& t : Sys().timers) {
    if (earliest == nullptr || static_cast<std::int32_t>(t.due - earliest->due) < 0) {
      earliest = &t;
    }
  }
  return earliest;
}

}  // namespace

namespace platform {

namespace {

constexpr std::uint32_t kDesktop = 0x000000;
// Copies a window's picture onto the screen at its rectangle, within `box`,
// clipped to the screen, the rectangle and the picture alike. Summed in 64
// bits: a rectangle of any size or place, inverted or negative, draws only
// what lies inside all of them, or nothing.
void Place(Surface& screen, const Surface& picture, const RECT& at, const RECT& box) {
  using Wide = long long;
  if (picture.width < 0 || picture.height < 0 ||
      picture.pixels.size() !=
          static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
    return;
  }
  const Wide left = std::max({Wide{0}, Wide{at.left}, Wide{box.left}});
  const Wide top = std::max({Wide{0}, Wide{at.top}, Wide{box.top}});
  const Wide right = std::min(
      {Wide{screen.width}, Wide{at.right}, Wide{at.left} + picture.width, Wide{box.right}});
  const Wide bottom = std::min(
      {Wide{screen.height}, Wide{at.bottom}, Wide{at.top} + picture.height, Wide{box.bottom}});
  if (left >= right || top >= bottom) {
    return;
  }
  for (Wide y = top; y < bottom; ++y) {
    const std::uint32_t* from =
        picture.pixels.data() + static_cast<std::size_t>(y - at.top) * picture.width;
    std::uint32_t* to = screen.pixels.data() + static_cast<std::size_t>(y) * screen.width;
    std::copy(from + (left - at.left), from + (right - at.left), to + left);
  }
}

}  // namespace

const Surface& ComposedScreen() {
  ComposeScreen();
  return Sys().screen;
}

void ComposeScreen() { ComposeScreen(RECT{0, 0, kScreenWidth, kScreenHeight}); }

RECT ComposeScreen(const RECT& area) {
  System& system = Sys();
  Surface& screen = system.screen;
  if (screen.width != kScreenWidth || screen.height != kScreenHeight) {
    screen.Resize(kScreenWidth, kScreenHeight, kDesktop);
  }
  RECT box = area;
  if (RefreshNavigationBar()) {
    // Shown at the next present too, should this compose be a test's look.
    MarkScreenDirty(kNavigationBar);
    box = Union(box, kNavigationBar);
  }
  box = Intersect(box, RECT{0, 0, kScreenWidth, kScreenHeight});
  if (IsEmpty(box)) {
    return box;
  }
  // The desktop shows only on rows that no window covers from side to side:
  // the others are filled by the windows placed over them.
  std::array<bool, kScreenHeight> covered{};
  for (HWND handle : system.zOrder) {
    const WindowObject* window = Live(handle);
    if (window == nullptr || !window->visible || window->parent != nullptr) continue;
    using Wide = long long;
    const RECT& at = window->rect;
    if (at.left > 0 ||
        std::min<Wide>(at.right, Wide{at.left} + window->surface.width) < screen.width) {
      continue;
    }
    const Wide bottom =
        std::min({Wide{screen.height}, Wide{at.bottom}, Wide{at.top} + window->surface.height});
    for (Wide y = std::max<Wide>(0, at.top); y < bottom; ++y) covered[y] = true;
  }
  for (int y = box.top; y < box.bottom; ++y) {
    if (covered[y]) continue;
    std::uint32_t* row = screen.pixels.data() + static_cast<std::size_t>(y) * screen.width;
    std::fill(row + box.left, row + box.right, kDesktop);
  }
  DrawNavigationBar(screen, box);
  for (HWND handle : system.zOrder) {
    const WindowObject* window = Live(handle);
    if (window == nullptr || !window->visible || window->parent != nullptr) continue;
    Place(screen, window->surface, window->rect, box);
  }
  return box;
}

// Shows the device screen when anything changed since it was last shown:
// only the box that changed is composed again, and the display is told it.
void PresentScreen() {
  System& sys = Sys();
  if (IsEmpty(sys.screenDamage)) {
    return;
  }
  const RECT changed = ComposeScreen(sys.screenDamage);
  sys.screenDamage = RECT{0, 0, 0, 0};
  if (CurrentBackend().display != nullptr && !IsEmpty(changed)) {
    CurrentBackend().display->Present(sys.screen, changed);
  }
}

}  // namespace platform

BOOL GetMessageW(MSG* message, HWND, UINT, UINT) {
  System& sys = Sys();
  platform::EventSource* events = platform::CurrentBackend().events;
  for (;;) {
    if (!sys.posted.empty()) {
      *message = sys.posted.front();
      sys.posted.pop_front();
      return TRUE;
    }
    if (sys.quitPosted) {
      sys.quitPosted = false;
      *message = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(sys.quitCode), 0);
      return FALSE;
    }
    platform::InputEvent input;
    if (sys.pressLift) {
      input = *sys.pressLift;
      sys.pressLift.reset();
      if (MessageFromInput(input, message)) {
        return TRUE;
      }
      continue;
    }
    if (events != nullptr && events->PollInput(input)) {
      if (MessageFromInput(input, message)) {
        return TRUE;
      }
      continue;
    }
    if (!sys.posted.empty() || sys.quitPosted) {
      continue;  // something that ran while polling posted a message
    }
    if (sys.menuBarsStale) {
      // A window was enabled or disabled: the bars' buttons are painted
      // anew (grey while a box is open over their window) before the wait.
      sys.menuBarsStale = false;
      platform::RefreshMenuBars();
    }
    if (HWND window = WindowToPaint()) {
      *message = MakeMessage(window, WM_PAINT, 0, 0);
      return TRUE;
    }
    const DWORD now = GetTickCount();
    if (platform::Timer* timer = EarliestTimer();
        timer != nullptr && static_cast<std::int32_t>(now - timer->due) >= 0) {
      *message = MakeMessage(timer->window, WM_TIMER, timer->id, 0);
      // Ticks that were missed are coalesced into this one.
      timer->due += timer->period;
      if (static_cast<std::int32_t>(now - timer->due) >= 0) {
        timer->due = now + timer->period;
      }
      return TRUE;
    }
    platform::AnnounceWindowChanges();
    platform::PresentScreen();
    if (events == nullptr) {
      // Nothing can ever arrive: end the loop rather than wait for ever.
      *message = MakeMessage(nullptr, WM_QUIT, 0, 0);
      return FALSE;
    }
    std::optional<DWORD> deadline;
    if (platform::Timer* timer = EarliestTimer()) {
      deadline = timer->due;
    }
    if (events->WaitForInput(input, deadline) && MessageFromInput(input, message)) {
      return TRUE;
    }
  }
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_F1) {
        if (HWND active = GetActiveWindow()) {
          SendMessageW(active, WM_HELP, 0, 0);
        }
      }
      return 0;
    case WM_HELP:
      // A control asks its parent, a box or dialog its owner: help reaches
      // the window that knows what to show, even from under a box.
      if (const WindowObject* w = Live(window)) {
        if (HWND next = w->parent != nullptr ? w->parent : w->owner) {
          return SendMessageW(next, WM_HELP, wParam, lParam);
        }
      }
      return 0;
    case WM_SYSKEYDOWN:
      platform::OpenMenuByAccessKey(window, static_cast<WORD>(wParam));
      return 0;
    default:
      (void)lParam;
      return 0;
  }
}

HHOOK SetWindowsHookExW(int kind, HOOKPROC procedure, HINSTANCE, DWORD) {
  if (kind != WH_MSGFILTER || procedure == nullptr) {
    return nullptr;
  }
  auto& filters = Sys().messageFilters;
  filters.insert(filters.begin(), std::make_unique<HookObject>(HookObject{procedure}));
  return filters.front().get();
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto& filters = Sys().messageFilters;
  const auto found = std::find_if(filters.begin(), filters.end(),
                                  [&](const auto& filter) { return filter.get() == hook; });
  if (found == filters.end()) {
    return FALSE;
  }
  filters.erase(found);
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  auto& filters = Sys().messageFilters;
  auto next = std::find_if(filters.begin(), filters.end(),
                           [&](const auto& filter) { return filter.get() == hook; });
  if (next == filters.end() || ++next == filters.end()) {
    return 0;
  }
  return (*next)->procedure(code, wParam, lParam);
}

DWORD GetCurrentThreadId() { return 1; }  // the game has one thread

namespace platform {

namespace {

// Offers a message of a nested loop to the newest message filter, which
// hands it on down the chain as it sees fit. True when it was dealt with.
bool CallMessageFilters(MSG& message) {
  auto& filters = Sys().messageFilters;
  if (filters.empty()) {
    return false;
  }
  return filters.front()->procedure(MSGF_DIALOGBOX, 0, reinterpret_cast<LPARAM>(&message)) != 0;
}

}  // namespace

bool RunModalLoop(const std::function<bool()>& done, const ModalFilter& filter) {
  MSG message;
  while (!done()) {
    if (!GetMessageW(&message, nullptr, 0, 0)) {
      // The outer loop must see the quit message too.
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    if (CallMessageFilters(message) || (filter && filter(message))) {
      continue;  // a key it took types nothing: its message is not translated
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return true;
}

}  // namespace platform
