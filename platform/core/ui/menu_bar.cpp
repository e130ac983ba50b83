// The menu bar at the foot of the screen, made from a menu bar description,
// and the popups its buttons open upwards.
#include <algorithm>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/screen_query.h"
#include "platform/core/system.h"
#include "platform/core/ui/chrome.h"
#include "platform/core/ui/message_loop.h"
#include "platform/core/ui/shell_services.h"
#include "platform/include/dialogs.h"
#include "platform/include/drawing.h"
#include "platform/include/resources.h"
#include "platform/include/shell.h"
#include "platform/include/window.h"

namespace platform {

namespace {

// Builds a menu bar window from a resource and runs the popups that its buttons open. A tap
// reaches RunMenus through BarProcedure, and Alt with a letter reaches it through
// OpenMenuByAccessKey. RunMenus has RunPopup show one popup in a modal loop, then reads the
// PopupOutcome to post a command, go on to another button or stop. Input code just fills in the
// outcome and sets finished; RunPopup destroys the window. State hangs on each window's
// platformData, attached after creation and before showing, and Sys().openPopup points at the
// running popup for the functions outside the loop.
constexpr char16_t kMenuBarClass[] = u"#MenuBar";
constexpr char16_t kPopupClass[] = u"#MenuPopup";

constexpr int kBarHeight = kMenuBarArea.bottom - kMenuBarArea.top;
constexpr int kButtonPadding = 10;
constexpr int kKeyboardButtonWidth = 36;
constexpr int kItemPaddingTop = 4;
constexpr int kSeparatorHeight = 7;
// Item text starts this far in whether or not the item is checked, so the texts line up.
constexpr int kCheckColumn = 20;
constexpr int kRightPadding = 14;

// Words of the menu bar description.
constexpr int kHeaderWords = 2;
// The stride from one button record to the next. ReadMenuBarDescription uses words 1 to 4 and 6 of
// each record.
constexpr int kButtonWords = 7;
constexpr WORD kButtonEnabled = 0x04;
constexpr WORD kButtonDropDown = 0x08;

constexpr COLORREF kBarOpen = RGB(72, 104, 176);

// A button of the description, placed on the bar.
struct BarButton : MenuBarDescription::Button {
  // In the bar's own coordinates; ButtonAt takes the bar's screen origin off a point before
  // comparing.
  RECT rect{};
};

// Shared between the bar window's platformData and the functions at work on it, so it outlives the
// window while a popup loop runs.
struct MenuBarState {
  // Owns the menus. A button's popup number is an index here, so the order must stay that of the
  // menu template.
  std::vector<std::unique_ptr<MenuObject>> popups;
  std::vector<BarButton> buttons;
  RECT keyboardButton{};
  int pressed = -1;  // the button under the stylus; kKeyboard for the keyboard button
  int open = -1;     // the button whose popup is open
};
// Must differ from -1, which means no button, and from the button indexes, which start at 0.
constexpr int kKeyboard = -2;

// How a popup ended.
struct PopupOutcome {
  WORD command = 0;   // the item chosen, 0 when none
  int switchTo = -1;  // another button of the bar to open next
  // Makes the next popup open with its first selectable item highlighted.
  bool byKeyboard = false;
};

}  // namespace

// Sits outside the unnamed namespace because Sys().openPopup points to this type. RunPopup and the
// popup window share ownership of it.
struct PopupState {
  // Borrowed from MenuBarState::popups, which is why its users outside the loop ask IsLiveMenu
  // first.
  HMENU menu = nullptr;
  HWND window = nullptr;
  HWND bar = nullptr;
  int button = 0;
  int highlighted = -1;
  // One rectangle per menu item, separators included, so the same index serves both lists. They
  // are in popup coordinates.
  std::vector<RECT> itemRects;
  // Ends RunPopup's loop. Fill in the outcome along with it: an untouched outcome means that
  // nothing was chosen.
  bool finished = false;
  PopupOutcome outcome;
};

namespace {

// Publishes the popup for the length of a scope and puts the former pointer back on every way out.
// Copying is barred, since a second destructor would restore the pointer again at the wrong time.
class OpenPopupScope {
 public:
  explicit OpenPopupScope(PopupState* popup) : previous_(Sys().openPopup) {
    Sys().openPopup = popup;
  }
  ~OpenPopupScope() { Sys().openPopup = previous_; }
  OpenPopupScope(const OpenPopupScope&) = delete;
  OpenPopupScope& operator=(const OpenPopupScope&) = delete;

 private:
  PopupState* previous_;
};

// The class name is checked before the cast because platformData does not carry its type. Null
// comes back for a dead window, one of another class, or a bar whose state is not yet attached or
// already released.
std::shared_ptr<MenuBarState> BarStateOf(HWND bar) {
  WindowObject* w = Live(bar);
  if (w == nullptr || w->className != kMenuBarClass) {
    return nullptr;
  }
  return std::static_pointer_cast<MenuBarState>(w->platformData);
}

// Returns a bare pointer, good only while the window or RunPopup still holds the state. It is null
// for messages that arrive during creation, before the state is attached.
PopupState* PopupStateOf(HWND popup) {
  WindowObject* w = Live(popup);
  if (w == nullptr || w->className != kPopupClass) {
    return nullptr;
  }
  return static_cast<PopupState*>(w->platformData.get());
}

int ItemHeight() { return chrome::LineHeight() + 2 * kItemPaddingTop; }

// The letter that picks a text: the one after &, else the first.
char16_t AccessLetter(const std::u16string& text, bool firstWhenNone) {
  const chrome::MnemonicLabel label = chrome::ParseMnemonic(text);
  if (label.letter != std::u16string::npos) {
    // Virtual key codes of letters and digits equal their upper-case characters, so callers can
    // compare the result with a key directly.
    return static_cast<char16_t>(std::towupper(label.plain[label.letter]));
  }
  // 0 stands for no letter and matches none of the keys the callers look up.
  return firstWhenNone && !text.empty() ? static_cast<char16_t>(std::towupper(text[0])) : 0;
}

bool Selectable(const MenuObject::Item& item) { return !item.separator; }

// --- the popup -------------------------------------------------------------

void DrawCheckMark(HDC dc, int left, int middle, COLORREF ink) {
  // A tick: a short stroke down to the right, then a long one up.
  for (int i = 0; i < 3; ++i) {
    // With left 5 and middle 11 the squares start at (5,10), (6,11) and (7,12). The second stroke
    // starts at (8,12), on the same row, and climbs to (13,7).
    chrome::Fill(dc, RECT{left + i, middle + i - 1, left + i + 2, middle + i + 1}, ink);
  }
  for (int i = 0; i < 6; ++i) {
    chrome::Fill(dc, RECT{left + 3 + i, middle + 1 - i, left + 5 + i, middle + 3 - i}, ink);
  }
}

void PaintPopup(HWND popup, HDC dc) {
  const PopupState* state = PopupStateOf(popup);
  RECT client;
  GetClientRect(popup, &client);
  chrome::Fill(dc, client, chrome::kBody);
  chrome::Outline(dc, client, chrome::kFrame);
  // The empty frame is already drawn by now, so a popup without state or with a dead menu still
  // shows as a blank box.
  if (state == nullptr || !IsLiveMenu(state->menu)) {
    return;
  }
  const int ascent = chrome::SystemFontMetrics().tmAscent;
  for (std::size_t i = 0; i < state->menu->items.size(); ++i) {
    const MenuObject::Item& item = state->menu->items[i];
    const RECT& r = state->itemRects[i];
    if (item.separator) {
      const int y = (r.top + r.bottom) / 2;
      chrome::Fill(dc, RECT{r.left + 4, y, r.right - 4, y + 1}, chrome::kDisabledText);
      continue;
    }
    const bool highlighted = static_cast<int>(i) == state->highlighted;
    if (highlighted) {
      chrome::Fill(dc, r, chrome::kFocus);
    }
    const COLORREF ink = highlighted ? chrome::kTitleText : chrome::kText;
    if (item.checked) {
      DrawCheckMark(dc, r.left + 5, (r.top + r.bottom) / 2, ink);
    }
    const int x = r.left + kCheckColumn;
    const int y = r.top + kItemPaddingTop;
    const chrome::MnemonicLabel label = chrome::ParseMnemonic(item.text);
    chrome::Text(dc, label.plain, x, y, ink, false);
    // The mnemonic letter is underlined.
    if (label.letter != std::u16string::npos) {
      // The underline is placed by measuring the text before the letter: for "E&xit" it starts
      // after the width of "E" and is as wide as "x".
      const int before = chrome::Measure(label.plain.substr(0, label.letter), false).cx;
      const int width = chrome::Measure(label.plain.substr(label.letter, 1), false).cx;
      chrome::Fill(dc, RECT{x + before, y + ascent + 1, x + before + width, y + ascent + 2}, ink);
    }
  }
}

// Gives -1 for the frame, a separator or a point outside, so callers treat all three as no item.
int ItemAt(const PopupState& state, int x, int y) {
  for (std::size_t i = 0; i < state.itemRects.size(); ++i) {
    if (Contains(state.itemRects[i], x, y) && Selectable(state.menu->items[i])) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void Highlight(HWND popup, PopupState& state, int index) {
  // Repaints only on a change, so pressing the same item again costs nothing.
  if (state.highlighted != index) {
    state.highlighted = index;
    InvalidateRect(popup, nullptr, FALSE);
  }
}

// The index must be that of a selectable item. The command is only noted here; RunMenus posts it
// after the popup is gone.
void Choose(PopupState& state, int index) {
  state.outcome.command = state.menu->items[static_cast<std::size_t>(index)].command;
  state.finished = true;
}

LRESULT PopupProcedure(HWND popup, UINT message, WPARAM wParam, LPARAM lParam) {
  PopupState* state = PopupStateOf(popup);
  // The cast to short keeps the sign: 0xFFFF becomes -1, a point just left of the window, and not
  // 65535.
  const int x = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
  const int y = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
  switch (message) {
    case WM_PAINT:
      chrome::PaintWindow(popup, PaintPopup);
      return 0;
    case WM_LBUTTONDOWN:
      if (state != nullptr) {
        Highlight(popup, *state, ItemAt(*state, x, y));
      }
      return 0;
    case WM_LBUTTONUP:
      if (state != nullptr) {
        const int item = ItemAt(*state, x, y);
        // The point of release decides, so sliding to another item before lifting picks that one.
        // Lifting on a separator leaves the popup open.
        if (item >= 0) {
          Choose(*state, item);
        }
      }
      return 0;
    default:
      return DefWindowProcW(popup, message, wParam, lParam);
  }
}

// Moves the highlight by step among the items that can be chosen.
void MoveHighlight(HWND popup, PopupState& state, int step) {
  const int count = static_cast<int>(state.menu->items.size());
  int index = state.highlighted;
  if (index < 0) {
    // With nothing highlighted, start just outside the list, so that a step down lands on item 0
    // and a step up on the last one.
    index = step > 0 ? -1 : count;
  }
  // At most one full round, so a menu of separators alone ends with no change. An empty menu never
  // reaches the division by count.
  for (int tries = 0; tries < count; ++tries) {
    // Adding count keeps the result from going negative: of 5 items, up from 0 gives -1 % 5 = -1,
    // then 4.
    index = ((index + step) % count + count) % count;
    if (Selectable(state.menu->items[static_cast<std::size_t>(index)])) {
      Highlight(popup, state, index);
      return;
    }
  }
}

// Expects an upper-case letter. Disabled buttons are passed over, and the leftmost match wins when
// two share a letter.
int ButtonByLetter(const MenuBarState& bar, char16_t letter) {
  for (std::size_t i = 0; i < bar.buttons.size(); ++i) {
    if (bar.buttons[i].enabled && AccessLetter(bar.buttons[i].label, true) == letter) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Never closes the window itself: it sets finished, and the loop in RunPopup sees that on its next
// test.
void HandlePopupKey(HWND popup, PopupState& state, const MenuBarState& bar, const MSG& message) {
  const WORD key = static_cast<WORD>(message.wParam);
  if (message.message == WM_SYSKEYDOWN) {
    // Alt and a letter: another button's popup, or the same one closed.
    const int other = key >= 'A' && key <= 'Z' ? ButtonByLetter(bar, key) : -1;
    if (other >= 0) {
      // The popup's own letter leaves -1, which stops RunMenus and so closes the menu. A letter
      // that matches no button changes nothing.
      state.outcome.switchTo = other == state.button ? -1 : other;
      state.outcome.byKeyboard = true;
      state.finished = true;
    }
    return;
  }
  if (message.message != WM_KEYDOWN) {
    return;
  }
  const int buttons = static_cast<int>(bar.buttons.size());
  switch (key) {
    case VK_UP:
      MoveHighlight(popup, state, -1);
      return;
    case VK_DOWN:
      MoveHighlight(popup, state, 1);
      return;
    case VK_LEFT:
    case VK_RIGHT:
      // With a single button the step would lead back to the same popup, so the arrows are
      // ignored.
      if (buttons > 1) {
        const int step = key == VK_LEFT ? -1 : 1;
        // Wraps at both ends: of 3 buttons, left from 0 gives -1 % 3 = -1, then 2.
        state.outcome.switchTo = ((state.button + step) % buttons + buttons) % buttons;
        state.outcome.byKeyboard = true;
        state.finished = true;
      }
      return;
    case VK_RETURN:
    case VK_SPACE:
      if (state.highlighted >= 0) {
        Choose(state, state.highlighted);
      }
      return;
    case VK_ESCAPE:
      // The outcome stays empty, so RunMenus neither posts a command nor opens another popup.
      state.finished = true;
      return;
    default:
      break;
  }
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
    for (std::size_t i = 0; i < state.menu->items.size(); ++i) {
      const MenuObject::Item& item = state.menu->items[i];
      // Only a marked letter counts here, whereas a bar button without a mark answers to its first
      // letter.
      if (Selectable(item) && AccessLetter(item.text, false) == key) {
        Choose(state, static_cast<int>(i));
        return;
      }
    }
  }
}

// Takes a screen point because RunPopup has only the message's screen position to go by, the
// message being meant for another window. A disabled button is reported like any other.
int ButtonAt(const MenuBarState& bar, HWND barWindow, POINT screenPoint) {
  const RECT r = ScreenRect(barWindow);
  const int x = screenPoint.x - r.left;
  const int y = screenPoint.y - r.top;
  for (std::size_t i = 0; i < bar.buttons.size(); ++i) {
    if (Contains(bar.buttons[i].rect, x, y)) {
      return static_cast<int>(i);
    }
  }
  return Contains(bar.keyboardButton, x, y) ? kKeyboard : -1;
}

// Shows the popup of a button above it and runs its loop: every key goes to
// the popup, a tap outside it closes it. Returns how it ended.
PopupOutcome RunPopup(HWND bar, MenuBarState& barState, int buttonIndex, HMENU menu,
                      bool byKeyboard) {
  // This reference and barState are used until the loop ends; RunMenus holds the shared pointer
  // that keeps them valid even if the bar is destroyed meanwhile.
  const BarButton& button = barState.buttons[static_cast<std::size_t>(buttonIndex)];
  auto state = std::make_shared<PopupState>();
  state->menu = menu;
  state->bar = bar;
  state->button = buttonIndex;

  // Lay the items out, then place the popup with its foot on the bar.
  int width = button.rect.right - button.rect.left;
  // One pixel of frame at the top and one at the foot.
  int height = 2;
  for (const MenuObject::Item& item : menu->items) {
    const int itemHeight = item.separator ? kSeparatorHeight : ItemHeight();
    // The right edge waits until the width is known. With items 24 high, the first spans 1 to 25
    // and a separator after it 25 to 32; height is then 33, leaving row 32 for the frame.
    state->itemRects.push_back(RECT{1, height - 1, 0, height - 1 + itemHeight});
    height += itemHeight;
    if (!item.separator) {
      width = std::max<int>(
          width, kCheckColumn + chrome::Measure(chrome::WithoutMnemonic(item.text), false).cx +
                     kRightPadding);
    }
  }
  // Must come before the clamp below, which needs an upper bound of at least 0.
  width = std::min(width, kScreenWidth);
  for (RECT& r : state->itemRects) {
    r.right = width - 1;
  }
  const RECT barRect = ScreenRect(bar);
  // Moves the popup left when it would run off the screen: 100 wide at 180 on a screen of 240
  // starts at 140.
  const int left = std::clamp<int>(barRect.left + button.rect.left, 0, kScreenWidth - width);
  // A popup too tall for the room above the bar starts right below the navigation bar instead.
  const int top = std::max<int>(kNavigationBar.bottom, barRect.top - height);
  // RunMenus has just checked that the bar is live, so the result is used without a test.
  HWND owner = Live(bar)->owner;
  HWND popup = CreateWindowExW(kExNoActivate, kPopupClass, nullptr, WS_POPUP, left, top, width,
                               height, owner != nullptr ? owner : bar, nullptr, nullptr, nullptr);
  if (popup == nullptr) {
    return PopupOutcome{};
  }
  // Attached before the window is shown, so that painting finds the items.
  Live(popup)->platformData = state;
  state->window = popup;
  if (byKeyboard) {
    MoveHighlight(popup, *state, 1);
  }
  ShowWindow(popup, SW_SHOW);

  OpenPopupScope scope(state.get());
  // The popup can also be destroyed from outside the loop, and then finished would never be set.
  RunModalLoop([&] { return state->finished || Live(popup) == nullptr; },
               [&](const MSG& message) {
                 // Keys are taken whichever window they were addressed to, since focus need not be
                 // on the popup.
                 if (IsKeyMessage(message.message)) {
                   HandlePopupKey(popup, *state, barState, message);
                   return true;
                 }
                 const bool forPopup = TopLevelOf(message.hwnd) == popup;
                 if (message.message == WM_LBUTTONDOWN && !forPopup) {
                   // A tap outside closes the popup; on another button of the
                   // bar it opens that one instead.
                   if (TopLevelOf(message.hwnd) == bar) {
                     const int other = ButtonAt(barState, bar, message.pt);
                     // Leaves out the keyboard button and empty bar, both negative, and the
                     // popup's own button; a tap on those just closes the popup.
                     if (other >= 0 && other != buttonIndex) {
                       state->outcome.switchTo = other;
                     }
                   }
                   state->finished = true;
                   return true;
                 }
                 // Moves and releases outside the popup are held back too, so a drag does not work
                 // the windows behind it.
                 return (message.message == WM_LBUTTONUP || message.message == WM_MOUSEMOVE) &&
                        !forPopup;
               });
  if (Live(popup) != nullptr) {
    DestroyWindow(popup);
  }
  // The local shared pointer keeps the state readable after the window is gone.
  return state->outcome;
}

// Opens the popup of a button, and the next one while the player moves
// along the bar; the chosen command goes to the owner once the popup is gone.
void RunMenus(HWND bar, int buttonIndex, bool byKeyboard) {
  // Held for the whole run: WM_DESTROY drops the window's share, but the buttons and menus are
  // still in use here.
  const std::shared_ptr<MenuBarState> state = BarStateOf(bar);
  if (state == nullptr) {
    return;
  }
  // The bar is tested again on each round because the owner's code runs between popups and may
  // destroy it.
  while (buttonIndex >= 0 && Live(bar) != nullptr) {
    const BarButton& button = state->buttons[static_cast<std::size_t>(buttonIndex)];
    HWND owner = Live(bar)->owner;
    // A button with no usable popup acts as a plain command button. The range test matters because
    // the number comes straight from the resource.
    if (!button.dropDown || button.popup < 0 ||
        button.popup >= static_cast<int>(state->popups.size())) {
      PostMessageW(owner, WM_COMMAND, MAKEWPARAM(button.command, 0), 0);
      return;
    }
    HMENU menu = state->popups[static_cast<std::size_t>(button.popup)].get();
    state->open = buttonIndex;
    InvalidateRect(bar, nullptr, FALSE);
    // Sent, not posted, so the owner can change the items, such as their check marks, before
    // RunPopup measures them.
    SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                 MAKELPARAM(static_cast<WORD>(button.popup), 0));
    PopupOutcome outcome;
    // The owner's handler may have destroyed the bar. The default outcome then ends the loop.
    if (Live(bar) != nullptr && IsLiveMenu(menu)) {
      outcome = RunPopup(bar, *state, buttonIndex, menu, byKeyboard);
    }
    state->open = -1;
    InvalidateRect(bar, nullptr, FALSE);
    if (outcome.command != 0) {
      // Posted, so the owner acts on it only after this function and the popup's loop have
      // unwound.
      PostMessageW(owner, WM_COMMAND, MAKEWPARAM(outcome.command, 0), 0);
      return;
    }
    buttonIndex = outcome.switchTo;
    byKeyboard = outcome.byKeyboard;
  }
}

// --- the bar ---------------------------------------------------------------

void DrawKeyboardIcon(HDC dc, const RECT& r, COLORREF ink) {
  const int width = 22;
  const int height = 14;
  const int left = r.left + (r.right - r.left - width) / 2;
  const int top = r.top + (r.bottom - r.top - height) / 2;
  chrome::Outline(dc, RECT{left, top, left + width, top + height}, ink);
  for (int row = 0; row < 2; ++row) {
    for (int key = 0; key < 6; ++key) {
      // Keys are 2 pixels wide at steps of 3, and the second row is shifted by 1. Its last key
      // covers columns 19 and 20, just inside the frame at 21.
      const int x = left + 3 + key * 3 + (row == 1 ? 1 : 0);
      const int y = top + 3 + row * 3;
      chrome::Fill(dc, RECT{x, y, x + 2, y + 2}, ink);
    }
  }
  chrome::Fill(dc, RECT{left + 6, top + 10, left + width - 6, top + 12}, ink);
}

void PaintBar(HWND bar, HDC dc) {
  const std::shared_ptr<MenuBarState> state = BarStateOf(bar);
  RECT client;
  GetClientRect(bar, &client);
  chrome::Fill(dc, client, chrome::kTitleBackground);
  chrome::Fill(dc, RECT{0, 0, client.right, 1}, kBarEdge);
  if (state == nullptr) {
    return;
  }
  // While the owner has a box or dialog open the bar does nothing, and its
  // buttons say so.
  HWND owner = Live(bar)->owner;
  // The same test as in WM_LBUTTONDOWN, so the look and the behaviour agree. A bar without an
  // owner counts as usable.
  const bool usable = owner == nullptr || IsWindowEnabled(owner);
  for (std::size_t i = 0; i < state->buttons.size(); ++i) {
    const BarButton& button = state->buttons[i];
    const bool lit = state->open == static_cast<int>(i) || state->pressed == static_cast<int>(i);
    if (lit) {
      // Starts at 1 to keep the edge line along the top.
      chrome::Fill(dc, RECT{button.rect.left, 1, button.rect.right, button.rect.bottom}, kBarOpen);
    }
    chrome::CenteredText(dc, button.label, button.rect,
                         button.enabled && usable ? chrome::kTitleText : chrome::kDisabledText,
                         true);
  }
  const bool panelUp = InputPanelShown();
  if (panelUp || state->pressed == kKeyboard) {
    chrome::Fill(dc, RECT{state->keyboardButton.left, 1, state->keyboardButton.right, kBarHeight},
                 kBarOpen);
  }
  DrawKeyboardIcon(dc, state->keyboardButton, usable ? chrome::kTitleText : chrome::kDisabledText);
}

LRESULT BarProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  // A copy of the shared pointer, since opening a menu below can destroy the bar before this call
  // returns.
  const std::shared_ptr<MenuBarState> state = BarStateOf(bar);
  switch (message) {
    case WM_PAINT:
      chrome::PaintWindow(bar, PaintBar);
      return 0;
    case WM_LBUTTONDOWN: {
      HWND owner = Live(bar)->owner;
      // While the owner has a box or dialog open, the bar does nothing.
      if (state == nullptr || (owner != nullptr && !IsWindowEnabled(owner))) {
        return 0;
      }
      const RECT r = ScreenRect(bar);
      const POINT at{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))) + r.left,
                     static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam))) + r.top};
      const int hit = ButtonAt(*state, bar, at);
      // A press on a disabled button is stored as -1, so its release does nothing.
      state->pressed =
          (hit >= 0 && state->buttons[static_cast<std::size_t>(hit)].enabled) || hit == kKeyboard
              ? hit
              : -1;
      InvalidateRect(bar, nullptr, FALSE);
      return 0;
    }
    case WM_LBUTTONUP: {
      // Also covers a release whose press was used up by a popup's loop to close that popup.
      if (state == nullptr || state->pressed == -1) {
        return 0;
      }
      const int pressed = state->pressed;
      // Cleared before acting, because RunMenus dispatches further messages and this procedure can
      // be entered again.
      state->pressed = -1;
      InvalidateRect(bar, nullptr, FALSE);
      const RECT r = ScreenRect(bar);
      const POINT at{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))) + r.left,
                     static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam))) + r.top};
      // Sliding off the button before lifting cancels the tap.
      if (ButtonAt(*state, bar, at) != pressed) {
        return 0;
      }
      if (pressed == kKeyboard) {
        ToggleInputPanel(Live(bar)->owner);
      } else {
        RunMenus(bar, pressed, false);
      }
      return 0;
    }
    case WM_DESTROY:
      // The menus go with the bar; a loop still running keeps its own hold.
      Live(bar)->platformData.reset();
      return 0;
    default:
      return DefWindowProcW(bar, message, wParam, lParam);
  }
}

// Runs on each SHCreateMenuBar call, so registering a class again has to be harmless.
void EnsureMenuClasses() {
  RegisterPlatformClass(kMenuBarClass, BarProcedure);
  RegisterPlatformClass(kPopupClass, PopupProcedure);
}

std::unique_ptr<MenuObject> MenuFromTemplate(const MENUPOPUPTEMPLATE& popup) {
  auto menu = std::make_unique<MenuObject>();
  for (int i = 0; i < popup.itemCount; ++i) {
    const MENUITEMTEMPLATE& item = popup.items[i];
    MenuObject::Item made;
    // An item without text counts as a separator even when the flag is not set, which also keeps a
    // null pointer out of the string below.
    made.separator = (item.flags & MF_SEPARATOR) != 0 || item.text == nullptr;
    made.text = made.separator ? std::u16string() : std::u16string(item.text);
    made.command = item.command;
    made.checked = (item.flags & MF_CHECKED) != 0;
    menu->items.push_back(std::move(made));
  }
  return menu;
}

}  // namespace

void OpenMenuByAccessKey(HWND window, WORD virtualKey) {
  HWND top = TopLevelOf(window);
  // Only letters open menus this way; the window must also be taking input.
  if (top == nullptr || !AcceptsInput(top) || virtualKey < 'A' || virtualKey > 'Z') {
    return;
  }
  for (const auto& w : Sys().windows) {
    if (!w->visible || w->className != kMenuBarClass || w->owner != top) {
      continue;
    }
    const std::shared_ptr<MenuBarState> state = BarStateOf(w.get());
    const int button = state != nullptr ? ButtonByLetter(*state, virtualKey) : -1;
    if (button >= 0) {
      RunMenus(w.get(), button, true);
      // Returns at once, because the menu's loop may have added or removed windows and the
      // iteration can't go on.
      return;
    }
  }
}

void CloseOpenPopup() {
  if (PopupState* openPopup = Sys().openPopup; openPopup != nullptr) {
    // Only asks for the end: the popup goes when RunPopup's loop next tests the flag.
    openPopup->finished = true;
  }
}

// Searches the visible bars of all owners and compares labels without the mnemonic mark, so
// "&File" is found as "File". The answer is in screen coordinates.
std::optional<POINT> MenuButtonCentre(const std::u16string& label) {
  for (const auto& w : Sys().windows) {
    if (!w->visible || w->className != kMenuBarClass) {
      continue;
    }
    const std::shared_ptr<MenuBarState> state = BarStateOf(w.get());
    // The conditional makes a temporary list, empty when there is no state, which lives until the
    // loop ends.
    for (const BarButton& button : state != nullptr ? state->buttons : std::vector<BarButton>()) {
      if (chrome::WithoutMnemonic(button.label) == label) {
        const RECT r = ScreenRect(w.get());
        return POINT{r.left + (button.rect.left + button.rect.right) / 2,
                     r.top + (button.rect.top + button.rect.bottom) / 2};
      }
    }
  }
  return std::nullopt;
}

std::optional<POINT> MenuItemCentre(const std::u16string& label) {
  const PopupState* openPopup = Sys().openPopup;
  // Finds items only while a popup's loop is running; otherwise there is nothing on screen to
  // point at.
  if (openPopup == nullptr || Live(openPopup->window) == nullptr || !IsLiveMenu(openPopup->menu)) {
    return std::nullopt;
  }
  const RECT r = ScreenRect(openPopup->window);
  for (std::size_t i = 0; i < openPopup->menu->items.size(); ++i) {
    const MenuObject::Item& item = openPopup->menu->items[i];
    if (!item.separator && chrome::WithoutMnemonic(item.text) == label) {
      const RECT& at = openPopup->itemRects[i];
      return POINT{r.left + (at.left + at.right) / 2, r.top + (at.top + at.bottom) / 2};
    }
  }
  return std::nullopt;
}

std::optional<MenuBarDescription> ReadMenuBarDescription(HINSTANCE module, UINT id) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(static_cast<WORD>(id)), RT_RCDATA);
  const auto* words = static_cast<const WORD*>(LoadResource(module, found));
  const std::size_t wordCount = SizeofResource(module, found) / sizeof(WORD);
  // The order matters: words[1] is read only once the header is known to be there. Three buttons
  // need 2 + 3 * 7 = 23 words.
  if (words == nullptr || wordCount < kHeaderWords ||
      wordCount < kHeaderWords + std::size_t{words[1]} * kButtonWords) {
    return std::nullopt;
  }
  MenuBarDescription description;
  // The menu is a pointer into the module's resource, not a copy. The first header word is its id.
  description.menu = static_cast<const MENUTEMPLATE*>(
      LoadResource(module, FindResourceW(module, MAKEINTRESOURCEW(words[0]), RT_MENU)));
  if (description.menu == nullptr) {
    return std::nullopt;
  }
  for (WORD i = 0; i < words[1]; ++i) {
    // Button 2, the third, starts at word 2 + 2 * 7 = 16.
    const WORD* word = words + kHeaderWords + i * kButtonWords;
    MenuBarDescription::Button button;
    WCHAR label[100];
    LoadStringW(module, word[4], label, 100);
    button.label = label;
    button.command = word[1];
    button.enabled = (word[2] & kButtonEnabled) != 0;
    button.dropDown = (word[3] & kButtonDropDown) != 0;
    button.popup = word[6];
    description.buttons.push_back(std::move(button));
  }
  return description;
}

// A bar's look also depends on its owner being enabled and on the input panel, and the bar does
// not watch either. Call this after such a change.
void RefreshMenuBars() {
  for (const auto& w : Sys().windows) {
    if (w->className == kMenuBarClass) {
      InvalidateRect(w.get(), nullptr, FALSE);
    }
  }
}

// False again for a moment between two popups while RunMenus moves along the bar.
bool MenuOpen() { return Sys().openPopup != nullptr; }

}  // namespace platform

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
  using namespace platform;
  // The window classes must exist before the bar, or any popup, is created.
  EnsureMenuClasses();
  if (info == nullptr || Live(info->hwndParent) == nullptr) {
    return FALSE;
  }
  // Cleared early, so that a failure from here on leaves no stale handle with the caller.
  info->hwndMB = nullptr;
  const std::optional<MenuBarDescription> description =
      ReadMenuBarDescription(info->hInstRes, info->nToolBarId);
  if (!description) {
    return FALSE;
  }
  auto state = std::make_shared<MenuBarState>();
  for (int i = 0; i < description->menu->popupCount; ++i) {
    state->popups.push_back(MenuFromTemplate(description->menu->popups[i]));
  }
  // Buttons from the left, each as wide as its label; the keyboard button at
  // the right end.
  int x = 0;
  for (const MenuBarDescription::Button& described : description->buttons) {
    const int width = chrome::Measure(described.label, true).cx + 2 * kButtonPadding;
    // Labels 30 and 40 wide give buttons from 0 to 50 and from 50 to 110, with 10 of padding on
    // each side.
    state->buttons.push_back(BarButton{described, RECT{x, 0, x + width, kBarHeight}});
    x += width;
  }
  const int barWidth = kMenuBarArea.right - kMenuBarArea.left;
  state->keyboardButton = RECT{barWidth - kKeyboardButtonWidth, 0, barWidth, kBarHeight};

  HWND bar = CreateWindowExW(kExNoActivate, kMenuBarClass, nullptr, WS_POPUP, kMenuBarArea.left,
                             kMenuBarArea.top, barWidth, kBarHeight, info->hwndParent, nullptr,
                             info->hInstRes, nullptr);
  if (bar == nullptr) {
    return FALSE;
  }
  // Attached before showing, or the first paint would find no buttons.
  Live(bar)->platformData = state;
  ShowWindow(bar, SW_SHOW);
  info->hwndMB = bar;
  return TRUE;
}
