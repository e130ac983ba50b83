// The navigation bar across the top of the device screen: the active
// window's title, and the Done button ("ok") of a dialog that asked for one.
#include <algorithm>

#include "platform/core/chrome.h"
#include "platform/core/gdi.h"
#include "platform/core/shell_services.h"
#include "platform/core/system.h"
#include "platform/include/dialogs.h"
#include "platform/include/window.h"

namespace platform {

namespace {

constexpr int kBarWidth = kNavigationBar.right - kNavigationBar.left;
constexpr int kBarHeight = kNavigationBar.bottom - kNavigationBar.top;
constexpr int kTitleIndent = 6;
constexpr RECT kDoneButton{196, 3, 236, 23};

// The Done button held down by the stylus, and for which window.
bool donePressed = false;
HWND donePressedFor = nullptr;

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

// The bar as it was last drawn, and what it showed, so that composing the
// screen again only copies it.
struct DrawnBar {
  Surface picture{kBarWidth, kBarHeight, 0};
  bool valid = false;
  std::u16string title;
  bool done = false;
  bool pressed = false;
};

DrawnBar& Drawn() {
  static DrawnBar drawn;
  return drawn;
}

void DrawBar(Surface& screen) {
  DrawnBar& drawn = Drawn();
  HWND active = ActiveTopLevel();
  const bool done = WantsDoneButton(active);
  const bool pressed = done && donePressed && donePressedFor == active;
  const std::u16string& wholeTitle = TitleOf(active);
  if (!drawn.valid || drawn.title != wholeTitle || drawn.done != done ||
      drawn.pressed != pressed) {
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
  }
  for (int y = 0; y < kBarHeight && y + kNavigationBar.top < screen.height; ++y) {
    const std::uint32_t* from =
        drawn.picture.pixels.data() + static_cast<std::size_t>(y) * kBarWidth;
    std::uint32_t* to = screen.pixels.data() +
                        static_cast<std::size_t>(y + kNavigationBar.top) * screen.width +
                        kNavigationBar.left;
    std::copy(from, from + std::min(kBarWidth, screen.width - kNavigationBar.left), to);
  }
}

// Taps on the bar: a tap anywhere closes an open popup; a tap that goes
// down and up on the Done button sends IDOK to the dialog.
bool TapBar(int x, int y, bool down) {
  HWND active = ActiveTopLevel();
  const bool onDone =
      WantsDoneButton(active) && AcceptsInput(active) && Contains(kDoneButton, x, y);
  if (down) {
    CloseOpenPopup();
    donePressed = onDone;
    donePressedFor = onDone ? active : nullptr;
  } else {
    const bool press = donePressed && donePressedFor == active && onDone;
    donePressed = false;
    donePressedFor = nullptr;
    if (press) {
      SendMessageW(active, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
    }
  }
  MarkScreenDirty();
  // The tap makes no message of its own; this one lets a loop that waits
  // (a dialog that just ended, a popup just closed) look at its state again.
  PostMessageW(nullptr, WM_NULL, 0, 0);
  return true;
}

std::optional<POINT> DoneButtonCentre() {
  if (!WantsDoneButton(ActiveTopLevel())) {
    return std::nullopt;
  }
  return POINT{(kDoneButton.left + kDoneButton.right) / 2,
               kNavigationBar.top + (kDoneButton.top + kDoneButton.bottom) / 2};
}

}  // namespace

bool WantsDoneButton(HWND window) {
  const WindowObject* w = Live(window);
  return w != nullptr && (w->exStyle & WS_EX_CAPTIONOKBTN) != 0;
}

void EnsureShellHooks() {
  System& sys = Sys();
  if (!sys.drawNavigationBar) {
    // A reset platform: nothing is held down any more, and the bar is
    // drawn afresh.
    donePressed = false;
    donePressedFor = nullptr;
    Drawn().valid = false;
    sys.drawNavigationBar = DrawBar;
  }
  if (!sys.navigationBarTap) {
    sys.navigationBarTap = TapBar;
  }
  if (!sys.doneButtonCentre) {
    sys.doneButtonCentre = DoneButtonCentre;
  }
  if (!sys.menuAccessKey) {
    sys.menuAccessKey = OpenMenuByAccessKey;
  }
  if (!sys.drawStaticIcon) {
    sys.drawStaticIcon = DrawStaticIcon;
  }
  if (!sys.menuButtonCentre) {
    sys.menuButtonCentre = MenuButtonCentre;
  }
  if (!sys.menuItemCentre) {
    sys.menuItemCentre = MenuItemCentre;
  }
  MarkScreenDirty();
}

}  // namespace platform
