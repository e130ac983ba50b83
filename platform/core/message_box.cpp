// Message boxes: a platform window with its own nested loop. The owner is
// disabled while the box is open; paints, ticks and sent messages go on.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/chrome.h"
#include "platform/core/controls.h"
#include "platform/core/system.h"
#include "platform/include/dialogs.h"
#include "platform/include/drawing.h"
#include "platform/include/window.h"

namespace platform {

namespace {

constexpr char16_t kBoxClass[] = u"#MessageBox";
constexpr int kBoxWidth = 224;
constexpr int kMargin = 8;
constexpr int kButtonHeight = 24;
constexpr int kIconSize = 24;

// Held by a shared pointer both in the window's platformData and in MessageBoxW, so the answer can
// still be read after the window is gone. buttons and results run in step: index i in one belongs
// to index i in the other.
struct BoxState {
  std::u16string text;
  UINT style = 0;
  std::vector<HWND> buttons;  // left to right
  std::vector<int> results;   // the result of each button
  int focused = 0;
  int result = 0;  // 0 while open
};

// Null for a dead window, and also for a box whose state is not attached yet, so the window
// procedure checks it before use.
BoxState* StateOf(HWND box) {
  WindowObject* w = Live(box);
  return w != nullptr ? static_cast<BoxState*>(w->platformData.get()) : nullptr;
}

// The icon is a value in a masked field, not a flag of its own: MB_ICONWARNING (0x30) contains the
// bit of MB_ICONQUESTION (0x20), so the whole field is compared.
bool HasQuestionIcon(UINT style) { return (style & MB_ICONMASK) == MB_ICONQUESTION; }
bool IsYesNo(UINT style) { return (style & MB_TYPEMASK) == MB_YESNO; }

int CaptionHeight() { return chrome::LineHeight() + 8; }

int TextLeft(UINT style) { return kMargin + (HasQuestionIcon(style) ? kIconSize + kMargin : 0); }

// Wraps at both ends: with two buttons, index 2 gives 0 and index -1 gives 1. The state must be
// attached and hold at least one button, because count is the divisor.
void MoveFocus(HWND box, int index) {
  BoxState* state = StateOf(box);
  const int count = static_cast<int>(state->buttons.size());
  state->focused = ((index % count) + count) % count;
  for (int i = 0; i < count; ++i) {
    SetButtonFocusMark(state->buttons[static_cast<std::size_t>(i)], i == state->focused);
  }
}

// Only records the answer; the modal loop in MessageBoxW sees it and ends. The first answer
// stands, and later ones are ignored.
void Finish(HWND box, int result) {
  if (BoxState* state = StateOf(box); state != nullptr && state->result == 0) {
    state->result = result;
  }
}

void DrawQuestionIcon(HDC dc, int left, int top) {
  // A filled round mark with a question mark in it.
  const int radius = kIconSize / 2;
  for (int row = 0; row < kIconSize; ++row) {
    const double dy = row + 0.5 - radius;
    int span = 0;
    // Widens the row while the next pixel's centre lies within the radius. With radius 12, row 0
    // has dy -11.5 and stops at span 3, so it is 6 pixels wide; row 12 reaches span 12, the full
    // 24.
    while ((span + 0.5) * (span + 0.5) + dy * dy <= radius * radius) {
      ++span;
    }
    chrome::Fill(dc, RECT{left + radius - span, top + row, left + radius + span, top + row + 1},
                 chrome::kFocus);
  }
  chrome::CenteredText(dc, u"?", RECT{left, top, left + kIconSize, top + kIconSize},
                       chrome::kTitleText, true);
}

void PaintBox(HWND box, HDC dc) {
  BoxState* state = StateOf(box);
  RECT client;
  GetClientRect(box, &client);
  const int caption = CaptionHeight();
  chrome::Fill(dc, RECT{0, 0, client.right, caption}, chrome::kTitleBackground);
  WCHAR title[256];
  GetWindowTextW(box, title, 256);
  chrome::Text(dc, title, kMargin - 2, 4, chrome::kTitleText, true);
  chrome::Fill(dc, RECT{0, caption, client.right, client.bottom}, chrome::kBody);
  chrome::Outline(dc, client, chrome::kFrame);
  const int top = caption + kMargin;
  if (HasQuestionIcon(state->style)) {
    DrawQuestionIcon(dc, kMargin, top);
  }
  int y = top;
  const int left = TextLeft(state->style);
  // The wrap width must match the one MessageBoxW measured with, or the text takes more lines than
  // the box has room for. It is 176 with the icon (224 - 40 - 8) and 208 without.
  for (const std::u16string& line : chrome::Wrap(state->text, kBoxWidth - left - kMargin, false)) {
    chrome::Text(dc, line, left, y, chrome::kText, false);
    y += chrome::LineHeight();
  }
}

LRESULT BoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  BoxState* state = StateOf(box);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(box, &paint);
      if (state != nullptr) {
        PaintBox(box, dc);
      }
      EndPaint(box, &paint);
      return 0;
    }
    // Each button was created with its result as its child id, so the low word is the answer
    // itself.
    case WM_COMMAND:
      if (state != nullptr) {
        Finish(box, LOWORD(wParam));
      }
      return 0;
    case WM_KEYDOWN: {
      if (state == nullptr) {
        return 0;
      }
      const int count = static_cast<int>(state->buttons.size());
      switch (wParam) {
        case VK_RETURN:
        case VK_SPACE:
          Finish(box, state->results[static_cast<std::size_t>(state->focused)]);
          break;
        case VK_ESCAPE:
          // Dismissing a Yes/No box counts as No; a box with just OK has no other answer to give.
          Finish(box, IsYesNo(state->style) ? IDNO : IDOK);
          break;
        case 'Y':
          if (IsYesNo(state->style)) {
            Finish(box, IDYES);
          }
          break;
        case 'N':
          if (IsYesNo(state->style)) {
            Finish(box, IDNO);
          }
          break;
        case VK_TAB:
          // Going back is written as count - 1 steps forward, which MoveFocus wraps to the
          // previous button.
          MoveFocus(box, state->focused + (Sys().pendingShift ? count - 1 : 1));
          break;
        case VK_RIGHT:
        case VK_DOWN:
          MoveFocus(box, state->focused + 1);
          break;
        case VK_LEFT:
        case VK_UP:
          MoveFocus(box, state->focused - 1 + count);
          break;
        default:
          return DefWindowProcW(box, message, wParam, lParam);  // F1 asks for help
      }
      return 0;
    }
    // Closing only gives an answer. The window stays until MessageBoxW has left its loop and
    // destroys it there.
    case WM_CLOSE:
      if (state != nullptr) {
        Finish(box, IsYesNo(state->style) ? IDNO : IDOK);
      }
      return 0;
    default:
      return DefWindowProcW(box, message, wParam, lParam);
  }
}

void EnsureBoxClass() { RegisterPlatformClass(kBoxClass, BoxProcedure); }

const char* AnswerName(int result) {
  switch (result) {
    case IDYES:
      return "Yes";
    case IDNO:
      return "No";
    case IDCANCEL:
      return "Cancel";
    default:
      return "OK";
  }
}

}  // namespace

}  // namespace platform

// Blocks until the box is answered. The order matters: state first, then buttons, focus and only
// then showing, since the window procedure and MoveFocus work from the state. Returns 0 only when
// the window can't be created, and in that case the trace has a "box" line without an "answer"
// line.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT style) {
  using namespace platform;
  EnsureControlClasses();
  EnsureBoxClass();
  char styleText[16];
  std::snprintf(styleText, sizeof styleText, "0x%x", style);
  RecordEffect("box " + QuoteForTrace(ToU16(caption)) + " " + QuoteForTrace(ToU16(text)) + " " +
               styleText);

  auto state = std::make_shared<BoxState>();
  state->text = ToU16(text);
  state->style = style;
  std::vector<std::pair<std::u16string, int>> buttons;
  if (IsYesNo(style)) {
    buttons = {{u"Yes", IDYES}, {u"No", IDNO}};
  } else {
    buttons = {{u"OK", IDOK}};
  }
  // MB_DEFBUTTON2 counts only where there is a second button.
  const int defaultIndex = (IsYesNo(style) && (style & MB_DEFMASK) == MB_DEFBUTTON2) ? 1 : 0;

  // Size the box to its text, centred on the work area.
  const int left = TextLeft(style);
  const int lineCount =
      static_cast<int>(chrome::Wrap(state->text, kBoxWidth - left - kMargin, false).size());
  // A short text still leaves room for the whole icon.
  const int textHeight = std::max(lineCount * chrome::LineHeight(),
                                  HasQuestionIcon(style) ? kIconSize : 0);
  const int height = CaptionHeight() + kMargin + textHeight + kMargin + kButtonHeight + kMargin;
  const int workHeight = kWorkArea.bottom - kWorkArea.top;
  // A box taller than the work area starts at its top, so the caption stays in view and the
  // overflow is at the bottom.
  const int top = kWorkArea.top + std::max(0, (workHeight - height) / 2);
  const int x = (kScreenWidth - kBoxWidth) / 2;

  // Created without WS_VISIBLE, so it stays hidden until ShowWindow below. An owner that is no
  // longer live is passed as null.
  HWND box = CreateWindowExW(0, kBoxClass, caption, WS_POPUP, x, top, kBoxWidth, height,
                             Live(owner), nullptr, nullptr, nullptr);
  if (box == nullptr) {
    return 0;
  }
  Live(box)->platformData = state;
  const int buttonWidth = 64;
  const int gap = 12;
  const int count = static_cast<int>(buttons.size());
  // Centres the row of buttons: two take 2 * 64 + 12 = 140, so they start at 42 and 118; a single
  // one starts at 80.
  int buttonX = (kBoxWidth - (count * buttonWidth + (count - 1) * gap)) / 2;
  const int buttonY = height - kMargin - kButtonHeight;
  for (int i = 0; i < count; ++i) {
    const auto& [label, result] = buttons[static_cast<std::size_t>(i)];
    const DWORD kind = i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    HWND button = CreateWindowExW(0, kButtonClass, label.c_str(), WS_CHILD | WS_VISIBLE | kind,
                                  buttonX, buttonY, buttonWidth, kButtonHeight, box,
                                  reinterpret_cast<HMENU>(static_cast<std::intptr_t>(result)),
                                  nullptr, nullptr);
    state->buttons.push_back(button);
    state->results.push_back(result);
    buttonX += buttonWidth + gap;
  }
  MoveFocus(box, defaultIndex);

  // Remembered so that an owner that was already disabled, perhaps by another box, is not enabled
  // when this one ends.
  const bool ownerWasEnabled = Live(owner) != nullptr && IsWindowEnabled(owner);
  if (ownerWasEnabled) {
    EnableWindow(owner, FALSE);
  }
  ShowWindow(box, SW_SHOW);
  // Also ends when the box is destroyed from elsewhere, in which case result is still 0 and the
  // dismissing answer is used below.
  const bool closed = RunModalLoop([&] { return state->result != 0 || Live(box) == nullptr; });
  int result = state->result;
  if (result == 0) {
    // The loop ended without an answer (the program is closing).
    result = IsYesNo(style) ? IDNO : IDOK;
  }
  (void)closed;
  // The owner is enabled before the box goes, the usual Win32 order, so that it can become active
  // again. Both windows are looked up afresh because either may have been destroyed during the
  // loop.
  if (ownerWasEnabled && Live(owner) != nullptr) {
    EnableWindow(owner, TRUE);
  }
  if (Live(box) != nullptr) {
    DestroyWindow(box);
  }
  RecordEffect(std::string("answer ") + AnswerName(result));
  return result;
}
