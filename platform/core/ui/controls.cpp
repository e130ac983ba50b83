// Buttons and static controls.
#include "platform/core/ui/controls.h"

#include <algorithm>
#include <memory>

#include "platform/core/screen_query.h"
#include "platform/core/system.h"
#include "platform/core/ui/chrome.h"
#include "platform/core/ui/shell_services.h"
#include "platform/include/dialogs.h"
#include "platform/include/drawing.h"
#include "platform/include/window.h"

namespace platform {

namespace {

// Draws buttons and static controls and turns a mouse click on a button into a WM_COMMAND for its
// parent. Two window procedures receive the messages, and painting reads a ButtonState that hangs
// on the window as platformData. Press, release, focus and check messages change that state and
// invalidate the window, so the next WM_PAINT shows the change. Mouse clicks and the dialogs'
// keyboard code both change a check through BM_SETCHECK, and the parent is told after the check
// has changed. EnsureControlClasses has to run before a control is created.
struct ButtonState {
  bool pressed = false;
  bool checked = false;
  bool focusMark = false;
};

// Creates the state on first use, so a new button needs no set-up message. The window must be live
// and a button, because platformData is cast without a test of its type.
ButtonState& StateOf(HWND window) {
  WindowObject* w = Live(window);
  if (!w->platformData) {
    w->platformData = std::make_shared<ButtonState>();
  }
  return *static_cast<ButtonState*>(w->platformData.get());
}

DWORD ButtonKind(HWND window) { return Live(window)->style & BS_TYPEMASK; }

// Packs the control's id, cut to 16 bits, with BN_CLICKED in the high word. A button without a
// parent drops the click.
void NotifyParent(HWND button) {
  WindowObject* w = Live(button);
  if (w == nullptr || w->parent == nullptr) {
    return;
  }
  SendMessageW(w->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
}

// A round mark: the pixels of a disc, those on its edge (a side neighbour
// outside the disc) in the frame colour, so that the ring is closed at every
// size; a dot in it when checked.
void PaintRadioMark(HDC dc, int diameter, int top, bool checked) {
  // Pixel centres are whole numbers, so an even diameter puts the centre between two pixels: 5.0
  // for 11, 4.5 for 10. That keeps the disc symmetric.
  const double centre = (diameter - 1) / 2.0;
  // For diameter 11 the radius is 5.2: in the leftmost column, rows 4 to 6 are inside (25 + 1 <=
  // 27.04) and row 3 is not (25 + 4).
  const double radius = diameter / 2.0 - 0.3;
  const auto inside = [&](int x, int y) {
    const double dx = x - centre;
    const double dy = y - centre;
    return x >= 0 && y >= 0 && x < diameter && y < diameter && dx * dx + dy * dy <= radius * radius;
  };
  for (int y = 0; y < diameter; ++y) {
    for (int x = 0; x < diameter; ++x) {
      if (!inside(x, y)) {
        continue;
      }
      const bool edge =
          !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      chrome::Fill(dc, RECT{x, top + y, x + 1, top + y + 1}, edge ? chrome::kFrame : chrome::kBody);
    }
  }
  if (checked) {
    chrome::Fill(
        dc,
        RECT{diameter / 2 - 2, top + diameter / 2 - 2, diameter / 2 + 3, top + diameter / 2 + 3},
        chrome::kFocus);
  }
}

// A square mark in the frame colour; a tick in it when checked: a short
// stroke down to the right, then a long one up to the top right, two
// pixels thick.
void PaintCheckMark(HDC dc, int side, int top, bool checked) {
  chrome::Outline(dc, RECT{0, top, side, top + side}, chrome::kFrame);
  // Below seven pixels there is no room for the tick, so a checked box looks like a clear one.
  if (!checked || side < 7) {
    return;
  }
  const int bottom = top + side - 3;    // lowest row of the tick
  const int turn = 2 + (side - 4) / 3;  // x where the tick turns upwards
  // With side 11 and top 0, bottom is 8 and turn is 4: the tick runs from (2, 6) down to (4, 8)
  // and up to (8, 4). The fill covers rows y - 1 and y.
  for (int x = 2; x <= side - 3; ++x) {
    const int y = x <= turn ? bottom - (turn - x) : bottom - (x - turn);
    chrome::Fill(dc, RECT{x, y - 1, x + 1, y + 1}, chrome::kFocus);
  }
}

void PaintButton(HWND window, HDC dc) {
  WindowObject* w = Live(window);
  const ButtonState& state = StateOf(window);
  RECT client;
  GetClientRect(window, &client);
  const DWORD kind = ButtonKind(window);
  if (kind == BS_GROUPBOX) {
    const int lineHeight = chrome::LineHeight();
    // The frame starts half a line down, so that its top edge runs through the middle of the
    // label. The inside is not filled.
    chrome::Outline(dc, RECT{0, lineHeight / 2, client.right, client.bottom}, chrome::kFrame);
    const std::u16string label = chrome::WithoutMnemonic(w->title);
    const SIZE size = chrome::Measure(label, false);
    // Clears the frame line behind the label, with two pixels to spare on either side of the text,
    // which starts at 8. It must come after the outline and before the text.
    chrome::Fill(dc, RECT{6, 0, 10 + size.cx, lineHeight}, chrome::kBody);
    chrome::Text(dc, label, 8, 0, chrome::kText, false);
    return;
  }
  if (kind == BS_AUTORADIOBUTTON || kind == BS_AUTOCHECKBOX) {
    chrome::Fill(dc, client, chrome::kBody);
    // The mark is at most 11 pixels and shrinks with a lower control. In a height of 20 it starts
    // at row 4.
    const int diameter = std::min<int>(client.bottom, 11);
    const int top = (client.bottom - diameter) / 2;
    if (kind == BS_AUTORADIOBUTTON) {
      PaintRadioMark(dc, diameter, top, state.checked);
    } else {
      PaintCheckMark(dc, diameter, top, state.checked);
    }
    const std::u16string label = chrome::WithoutMnemonic(w->title);
    const SIZE size = chrome::Measure(label, false);
    chrome::Text(dc, label, diameter + 5, (client.bottom - size.cy) / 2, chrome::kText, false);
    if (state.focusMark) {
      chrome::Fill(dc, RECT{diameter + 5, client.bottom - 1, diameter + 5 + size.cx, client.bottom},
                   chrome::kFocus);
    }
    return;
  }
  chrome::ButtonFace(dc, client, w->title, kind == BS_DEFPUSHBUTTON, state.focusMark,
                     state.pressed);
}

LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      chrome::PaintWindow(window, PaintButton);
      return 0;
    case WM_LBUTTONDOWN:
      // A group box never becomes pressed, so the release that follows finds nothing to do and
      // sends no click.
      if (ButtonKind(window) != BS_GROUPBOX) {
        StateOf(window).pressed = true;
        InvalidateRect(window, nullptr, FALSE);
      }
      if (ButtonKind(window) == BS_AUTORADIOBUTTON || ButtonKind(window) == BS_AUTOCHECKBOX) {
        SetFocus(window);  // the keys go on from the button clicked
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      SetButtonFocusMark(window, message == WM_SETFOCUS);
      return 0;
    case WM_LBUTTONUP: {
      ButtonState& state = StateOf(window);
      // A release counts only when the press began on this button.
      if (!state.pressed) {
        return 0;
      }
      state.pressed = false;
      InvalidateRect(window, nullptr, FALSE);
      RECT client;
      GetClientRect(window, &client);
      // The cast through short keeps the sign: a release left of the button arrives as 0xFFFF and
      // must read as -1, not 65535, to fall outside the client area.
      const int x = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
      const int y = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
      if (Contains(client, x, y)) {
        // The check changes before the parent is told, so a handler that asks for BM_GETCHECK gets
        // the new value.
        if (ButtonKind(window) == BS_AUTORADIOBUTTON) {
          SelectRadioButton(window);
        } else if (ButtonKind(window) == BS_AUTOCHECKBOX) {
          ToggleCheckBox(window);
        }
        // Nothing of the button is touched after this call, since the parent's handler may destroy
        // it.
        NotifyParent(window);
      }
      return 0;
    }
    case BM_GETCHECK:
      return StateOf(window).checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      // Any value but BST_CHECKED clears the mark. The parent gets no message from here; whoever
      // acts for the user sends it.
      if (StateOf(window).checked != (wParam == BST_CHECKED)) {
        StateOf(window).checked = wParam == BST_CHECKED;
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  WindowObject* w = Live(window);
  RECT client;
  GetClientRect(window, &client);
  chrome::Fill(dc, client, chrome::kBody);
  if ((w->style & SS_TYPEMASK) == SS_ICON) {
    DrawStaticIcon(window, dc);
  } else {
    const bool centred = (w->style & SS_TYPEMASK) == SS_CENTER;
    // SS_NOPREFIX shows the title as it is, for texts in which an ampersand is meant literally.
    const std::u16string text =
        (w->style & SS_NOPREFIX) != 0 ? w->title : chrome::WithoutMnemonic(w->title);
    int y = 0;
    const int lineHeight = chrome::LineHeight();
    for (const std::u16string& line : chrome::Wrap(text, client.right, false)) {
      const SIZE size = chrome::Measure(line, false);
      const int x = centred ? (client.right - size.cx) / 2 : 0;
      chrome::Text(dc, line, x, y, chrome::kText, false);
      y += lineHeight;
    }
  }
  EndPaint(window, &paint);
  return 0;
}

}  // namespace

void EnsureControlClasses() {
  RegisterPlatformClass(kButtonClass, ButtonProcedure);
  RegisterPlatformClass(kStaticClass, StaticProcedure);
}

// Returns an empty list for a control that is gone or has no parent. Hidden and disabled radio
// buttons stay in the list, so callers that move the focus must filter it.
std::vector<HWND> RadioGroupOf(HWND control) {
  WindowObject* c = Live(control);
  WindowObject* parent = Live(c != nullptr ? c->parent : nullptr);
  if (parent == nullptr) {
    return {};
  }
  const std::vector<HWND>& siblings = parent->children;
  auto at = std::find(siblings.begin(), siblings.end(), control);
  if (at == siblings.end()) {
    return {};
  }
  auto first = at;
  // Stops on the control itself when it carries WS_GROUP, or on the first sibling when no control
  // before it does.
  while (first != siblings.begin() && (Live(*first)->style & WS_GROUP) == 0) {
    --first;
  }
  // Starts one past the control, because its own WS_GROUP opens the group and must not end it. For
  // A (WS_GROUP), B, C, D (WS_GROUP) and control B, the range is A to C.
  auto last = at + 1;
  while (last != siblings.end() && (Live(*last)->style & WS_GROUP) == 0) {
    ++last;
  }
  std::vector<HWND> group;
  for (auto it = first; it != last; ++it) {
    const WindowObject* sibling = Live(*it);
    if (sibling != nullptr && sibling->className == kButtonClass &&
        (sibling->style & 0x0F) == BS_AUTORADIOBUTTON) {
      group.push_back(*it);
    }
  }
  return group;
}

// Sets the whole group by messages and does not notify the parent. A radio button without a parent
// has an empty group, so nothing changes.
void SelectRadioButton(HWND radio) {
  for (HWND member : RadioGroupOf(radio)) {
    SendMessageW(member, BM_SETCHECK, member == radio ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

void ToggleCheckBox(HWND checkBox) {
  SendMessageW(checkBox, BM_SETCHECK, StateOf(checkBox).checked ? BST_UNCHECKED : BST_CHECKED, 0);
}

void SetButtonFocusMark(HWND button, bool focused) {
  if (Live(button) == nullptr) {
    return;
  }
  ButtonState& state = StateOf(button);
  if (state.focusMark != focused) {
    state.focusMark = focused;
    InvalidateRect(button, nullptr, FALSE);
  }
}

// Walks zOrder from its end and looks at direct children of visible windows. The label is compared
// with the title stripped of its mnemonic; the answer is the button's centre in screen
// coordinates.
std::optional<POINT> FindButtonOnScreen(const std::u16string& label) {
  const System& sys = Sys();
  for (auto it = sys.zOrder.rbegin(); it != sys.zOrder.rend(); ++it) {
    WindowObject* top = Live(*it);
    if (top == nullptr || !top->visible) {
      continue;
    }
    for (HWND child : top->children) {
      WindowObject* c = Live(child);
      if (c != nullptr && c->visible && c->className == kButtonClass &&
          chrome::WithoutMnemonic(c->title) == label) {
        const RECT r = ScreenRect(child);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      }
    }
  }
  return std::nullopt;
}

}  // namespace platform
