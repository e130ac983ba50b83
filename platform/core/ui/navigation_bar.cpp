// The navigation bar across the top of the device screen: the active
// window's title, and the Done button ("ok") of a dialog that asked for one.
#include <algorithm>

#include "platform/core/drawing/gdi.h"
#include "platform/core/screen_query.h"
#include "platform/core/system.h"
#include "platform/core/ui/chrome.h"
#include "platform/core/ui/shell_services.h"
#include "platform/include/dialogs.h"
#include "platform/include/window.h"

namespace platform {

namespace {

constexpr int kBarWidth = kNavigationBar.right - kNavigationBar.left;
constexpr int kBarHeight = kNavigationBar.bottom - kNavigationBar.top;
constexpr int kTitleIndent = 6;
constexpr RECT kDoneButton{196, 3, 236, 23};

HWND ActiveTopLevel() { return TopLevelOf(Sys().activeWindow); }

// A window without a title of its own shows its owner's.
const std::u16string& TitleOf(HWND window) {
  static const std::u16string none;
  for (WindowObject* w = Live(window); w != nullptr; w = Live(w->owner)) {
    if (!w->title.empty()) {
      return w->title;
    }
  }
  return none;
}

// The title cut to the width, with an ellipsis when it does not fit.
std::u16string Fitted(std::u16string title, int width) {
  if (chrome::Measure(title, true).cx <= width) {
    return title;
  }
  while (!title.empty() && chrome::Measure(title + u"\u2026", true).cx > width) {
    title.pop_back();
  }
  return title + u"\u2026";
}

}  // namespace

bool RefreshNavigationBar() {
  NavigationBarState& drawn = Sys().navigationBar;
  HWND active = ActiveTopLevel();
  const bool done = WantsDoneButton(active);
  const bool pressed = done && drawn.donePressed && drawn.donePressedFor == active;
  const std::u16string& wholeTitle = TitleOf(active);
  if (!drawn.valid || drawn.title != wholeTitle || drawn.done != done || drawn.pressed != pressed) {
    drawn.valid = true;
    drawn.title = wholeTitle;
    drawn.done = done;
    drawn.pressed = pressed;
    HDC dc = CreateSurfaceContext(drawn.picture, RECT{0, 0, kBarWidth, kBarHeight});
    chrome::Fill(dc, RECT{0, 0, kBarWidth, kBarHeight}, chrome::kTitleBackground);
    // A lighter edge keeps the bar apart from a dark picture below it.
    chrome::Fill(dc, RECT{0, kBarHeight - 1, kBarWidth, kBarHeight}, kBarEdge);
    const int titleRight = (done ? kDoneButton.left : kBarWidth) - kTitleIndent;
    const std::u16string title = Fitted(wholeTitle, titleRight - kTitleIndent);
    if (!title.empty()) {
      const SIZE size = chrome::Measure(title, true);
      chrome::Text(dc, title, kTitleIndent, (kBarHeight - size.cy) / 2, chrome::kTitleText, true);
    }
    if (done) {
      if (pressed) {
        chrome::Fill(dc, kDoneButton, chrome::kTitleText);
      }
      chrome::Outline(dc, kDoneButton, chrome::kTitleText);
      chrome::CenteredText(dc, u"ok", kDoneButton,
                           pressed ? chrome::kTitleBackground : chrome::kTitleText, true);
    }
    DeleteDC(dc);
    return true;
  }
  return false;
}

void DrawNavigationBar(Surface& screen, const RECT& area) {
  const NavigationBarState& drawn = Sys().navigationBar;
  const RECT copy =
      Intersect(Intersect(kNavigationBar, area),
                RECT{0, 0, static_cast<LONG>(screen.width), static_cast<LONG>(screen.height)});
  for (int y = copy.top; y < copy.bottom; ++y) {
    const std::uint32_t* from = drawn.picture.pixels.data() +
                                static_cast<std::size_t>(y - kNavigationBar.top) * kBarWidth -
                                kNavigationBar.left;
    std::uint32_t* to = screen.pixels.data() + static_cast<std::size_t>(y) * screen.width;
    std::copy(from + copy.left, from + copy.right, to + copy.left);
  }
}

// Taps on the bar: a tap anywhere closes an open popup; a tap that goes
// down and up on the Done button sends IDOK to the dialog.
void TapNavigationBar(int x, int y, bool down) {
  NavigationBarState& bar = Sys().navigationBar;
  HWND active = ActiveTopLevel();
  const bool onDone =
      WantsDoneButton(active) && AcceptsInput(active) && Contains(kDoneButton, x, y);
  if (down) {
    CloseOpenPopup();
    bar.donePressed = onDone;
    bar.donePressedFor = onDone ? active : nullptr;
  } else {
    const bool press = bar.donePressed && bar.donePressedFor == active && onDone;
    bar.donePressed = false;
    bar.donePressedFor = nullptr;
    if (press) {
      SendMessageW(active, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
    }
  }
  MarkScreenDirty(kNavigationBar);
  // The tap makes no message of its own; this one lets a loop that waits
  // (a dialog that just ended, a popup just closed) look at its state again.
  PostMessageW(nullptr, WM_NULL, 0, 0);
}

RECT DoneButtonPlace() {
  return RECT{kDoneButton.left, kNavigationBar.top + kDoneButton.top, kDoneButton.right,
              kNavigationBar.top + kDoneButton.bottom};
}

std::optional<POINT> DoneButtonCentre() {
  if (!WantsDoneButton(ActiveTopLevel())) {
    return std::nullopt;
  }
  return POINT{(kDoneButton.left + kDoneButton.right) / 2,
               kNavigationBar.top + (kDoneButton.top + kDoneButton.bottom) / 2};
}

bool WantsDoneButton(HWND window) {
  const WindowObject* w = Live(window);
  return w != nullptr && (w->exStyle & WS_EX_CAPTIONOKBTN) != 0;
}

}  // namespace platform
