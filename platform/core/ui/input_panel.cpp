// The input panel: an on-screen keyboard above the menu bar that types into
// the window it was raised for, and the shell's activation bookkeeping.
#include <algorithm>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/system.h"
#include "platform/core/ui/chrome.h"
#include "platform/core/ui/shell_services.h"
#include "platform/include/drawing.h"
#include "platform/include/shell.h"
#include "platform/include/window.h"

namespace platform {

namespace {

constexpr char16_t kPanelClass[] = u"#InputPanel";
constexpr int kPanelWidth = kInputPanelArea.right - kInputPanelArea.left;
constexpr int kPanelHeight = kInputPanelArea.bottom - kInputPanelArea.top;
constexpr int kRowHeight = kPanelHeight / 4;
constexpr int kKeyWidth = 24;
constexpr COLORREF kPanelBackground = RGB(150, 160, 180);

struct PanelKey {
  std::u16string label;
  char16_t character = 0;  // what a tap types
  RECT rect{};
  SIPKEYCOLOR look{};  // custom false: the panel's own look
};

struct PanelState {
  bool raised = false;
  bool up = false;        // raised, and no active dialog wants it lowered
  HWND served = nullptr;  // the top-level window the panel types into
  std::vector<PanelKey> keys;
  int pressed = -1;
};

// Three rows of letters, each row shifted half a key further right, and a
// row with Backspace and Enter.
std::vector<PanelKey> Layout() {
  std::vector<PanelKey> keys;
  const char16_t* rows[] = {u"QWERTYUIOP", u"ASDFGHJKL", u"ZXCVBNM"};
  for (int row = 0; row < 3; ++row) {
    const std::u16string letters = rows[row];
    const int indent = row * kKeyWidth / 2 + (row == 2 ? kKeyWidth / 2 : 0);
    for (std::size_t i = 0; i < letters.size(); ++i) {
      const int left = indent + static_cast<int>(i) * kKeyWidth;
      keys.push_back(
          PanelKey{std::u16string(1, letters[i]), static_cast<char16_t>(letters[i] - u'A' + u'a'),
                   RECT{left, row * kRowHeight, left + kKeyWidth, (row + 1) * kRowHeight}});
    }
  }
  keys.push_back(PanelKey{u"Backspace", 8, RECT{0, 3 * kRowHeight, kPanelWidth / 2, kPanelHeight}});
  keys.push_back(
      PanelKey{u"Enter", 13, RECT{kPanelWidth / 2, 3 * kRowHeight, kPanelWidth, kPanelHeight}});
  return keys;
}

// A key in the look the game gave it: its fill, its outline one or two
// pixels wide, and its letter.
void PaintColouredKey(HDC dc, const RECT& face, const PanelKey& key) {
  chrome::Fill(dc, face, key.look.face);
  const int width = std::clamp(key.look.frameWidth, 1, 2);
  for (int i = 0; i < width; ++i) {
    chrome::Outline(dc, RECT{face.left + i, face.top + i, face.right - i, face.bottom - i},
                    key.look.frame);
  }
  chrome::CenteredText(dc, key.label, face, key.look.text, false);
}

bool SameLook(const SIPKEYCOLOR& a, const SIPKEYCOLOR& b) {
  if (!a.custom || !b.custom) {
    return !a.custom && !b.custom;
  }
  return a.face == b.face && a.text == b.text && a.frame == b.frame &&
         std::clamp(a.frameWidth, 1, 2) == std::clamp(b.frameWidth, 1, 2);
}

// Whether the raised panel is drawn on the device screen. Only a backend
// with a keyboard of its own in the panel's place clears it, for the life of
// the program.
bool panelOnScreen = true;

HWND FindPanel() {
  for (const auto& w : Sys().windows) {
    if (w->className == kPanelClass) {
      return w.get();
    }
  }
  return nullptr;
}

PanelState* StateOf(HWND panel) {
  WindowObject* w = Live(panel);
  if (w == nullptr || w->className != kPanelClass) {
    return nullptr;
  }
  return static_cast<PanelState*>(w->platformData.get());
}

int KeyAt(const PanelState& state, LPARAM lParam) {
  const int x = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
  const int y = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
  for (std::size_t i = 0; i < state.keys.size(); ++i) {
    if (Contains(state.keys[i].rect, x, y)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The window a key typed on the panel goes to: the focus, when it lies in
// the served window, else the served window itself.
HWND TypingTarget(HWND served) {
  HWND focus = Live(Sys().focusWindow);
  if (focus != nullptr && TopLevelOf(focus) == served) {
    return focus;
  }
  WindowObject* w = Live(served);
  return w != nullptr && Live(w->focusChild) != nullptr ? w->focusChild : served;
}

LRESULT PanelProcedure(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  PanelState* state = StateOf(panel);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(panel, &paint);
      chrome::Fill(dc, RECT{0, 0, kPanelWidth, kPanelHeight}, kPanelBackground);
      if (state != nullptr) {
        for (std::size_t i = 0; i < state->keys.size(); ++i) {
          const PanelKey& key = state->keys[i];
          const RECT face{key.rect.left + 1, key.rect.top + 1, key.rect.right - 1,
                          key.rect.bottom - 1};
          const bool pressed = state->pressed == static_cast<int>(i);
          if (key.look.custom && !pressed) {
            PaintColouredKey(dc, face, key);
          } else {
            chrome::ButtonFace(dc, face, key.label, false, false, pressed);
          }
        }
      }
      EndPaint(panel, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN:
      // A key does nothing while the served window has a box or dialog open.
      if (state != nullptr && IsWindowEnabled(state->served)) {
        state->pressed = KeyAt(*state, lParam);
        InvalidateRect(panel, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (state == nullptr || state->pressed < 0) {
        return 0;
      }
      const int pressed = state->pressed;
      state->pressed = -1;
      InvalidateRect(panel, nullptr, FALSE);
      if (KeyAt(*state, lParam) == pressed && IsWindowEnabled(state->served)) {
        PostMessageW(TypingTarget(state->served), WM_CHAR,
                     state->keys[static_cast<std::size_t>(pressed)].character, 0);
      }
      return 0;
    }
    default:
      return DefWindowProcW(panel, message, wParam, lParam);
  }
}

HWND EnsurePanel(HWND owner) {
  if (HWND panel = FindPanel()) {
    return panel;
  }
  RegisterPlatformClass(kPanelClass, PanelProcedure);
  HWND panel = CreateWindowExW(kExNoActivate, kPanelClass, nullptr, WS_POPUP, kInputPanelArea.left,
                               kInputPanelArea.top, kPanelWidth, kPanelHeight, owner, nullptr,
                               nullptr, nullptr);
  if (panel != nullptr) {
    auto state = std::make_shared<PanelState>();
    state->keys = Layout();
    Live(panel)->platformData = state;
  }
  return panel;
}

// Whether the active window, or a window it stands for (its owners), is a
// dialog that wants the panel lowered.
bool ActiveWantsPanelDown() {
  for (WindowObject* w = Live(TopLevelOf(Sys().activeWindow)); w != nullptr; w = Live(w->owner)) {
    if (DialogWantsPanelDown(w)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void RefreshInputPanel() {
  HWND panel = FindPanel();
  PanelState* state = StateOf(panel);
  if (state == nullptr) {
    return;
  }
  const bool up = state->raised && Live(state->served) != nullptr && !ActiveWantsPanelDown();
  const bool show = up && panelOnScreen;
  if (show != (Live(panel)->visible)) {
    ShowWindow(panel, show ? SW_SHOW : SW_HIDE);
  }
  if (up != state->up) {
    state->up = up;
    RefreshMenuBars();
  }
}

bool InputPanelShown() {
  const PanelState* state = StateOf(FindPanel());
  return state != nullptr && state->up;
}

InputPanelView CurrentInputPanel() {
  InputPanelView view;
  const PanelState* state = StateOf(FindPanel());
  if (state == nullptr) {
    return view;
  }
  // A panel under a box types nothing: for the backend it is not up.
  view.up = state->up && IsWindowEnabled(state->served);
  for (const PanelKey& key : state->keys) {
    if (key.character >= u'a' && key.character <= u'z') {
      view.keys[key.character - u'a'] = key.look;
    }
  }
  return view;
}

void ShowInputPanelOnScreen(bool shown) {
  panelOnScreen = shown;
  RefreshInputPanel();
}

std::optional<POINT> InputPanelKeyCentre(char16_t character) {
  HWND panel = FindPanel();
  const PanelState* state = StateOf(panel);
  if (state == nullptr || !Live(panel)->visible) {
    return std::nullopt;
  }
  const RECT r = ScreenRect(panel);
  for (const PanelKey& key : state->keys) {
    if (key.character == std::towlower(character)) {
      return POINT{r.left + (key.rect.left + key.rect.right) / 2,
                   r.top + (key.rect.top + key.rect.bottom) / 2};
    }
  }
  return std::nullopt;
}

void ToggleInputPanel(HWND window) {
  SHSipPreference(window, InputPanelShown() ? SIP_DOWN : SIP_UP);
}

}  // namespace platform

BOOL SHSipPreference(HWND window, SIPSTATE state) {
  using namespace platform;
  HWND top = TopLevelOf(window);
  if (top == nullptr) {
    return FALSE;
  }
  switch (state) {
    case SIP_UP: {
      HWND panel = EnsurePanel(top);
      PanelState* panelState = StateOf(panel);
      if (panelState == nullptr) {
        return FALSE;
      }
      panelState->raised = true;
      panelState->served = top;
      Live(panel)->owner = top;
      break;
    }
    case SIP_DOWN:
    case SIP_FORCEDOWN:
      // A dialog lowers the panel while it is active; any other window
      // lowers it until it is raised again.
      if (!LowerPanelForDialog(top)) {
        if (PanelState* panelState = StateOf(FindPanel())) {
          panelState->raised = false;
        }
      }
      break;
    default:
      break;
  }
  RefreshInputPanel();
  return TRUE;
}

BOOL SipSetKeyColors(const SIPKEYCOLOR* keys) {
  using namespace platform;
  HWND panel = FindPanel();
  PanelState* state = StateOf(panel);
  if (state == nullptr) {
    return FALSE;
  }
  for (PanelKey& key : state->keys) {
    if (key.character < u'a' || key.character > u'z') {
      continue;
    }
    const SIPKEYCOLOR look = keys != nullptr ? keys[key.character - u'a'] : SIPKEYCOLOR{};
    if (!SameLook(look, key.look)) {
      key.look = look;
      InvalidateRect(panel, &key.rect, FALSE);
    }
  }
  return TRUE;
}

BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM, SHACTIVATEINFO* info, DWORD) {
  using namespace platform;
  const bool active = LOWORD(wParam) != WA_INACTIVE;
  if (info != nullptr) {
    info->fActive = active ? 1 : 0;
    if (!active) {
      // Remembered as the window leaves, for when it comes back.
      info->fSipUp = InputPanelShown() ? 1 : 0;
      HWND focus = GetFocus();
      info->hwndLastFocus = TopLevelOf(focus) == TopLevelOf(window) ? focus : nullptr;
    }
  }
  RefreshInputPanel();
  return TRUE;
}

BOOL SHHandleWMSettingChange(HWND, WPARAM, LPARAM, SHACTIVATEINFO*) { return TRUE; }
