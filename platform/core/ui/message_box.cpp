// Message boxes: a dialog the platform makes from a template of its own, with
// the dialog's keyboard and loop. The owner is disabled while the box is
// open; paints, ticks and sent messages go on.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/system.h"
#include "platform/core/ui/chrome.h"
#include "platform/core/ui/controls.h"
#include "platform/core/ui/shell_services.h"
#include "platform/include/dialogs.h"
#include "platform/include/drawing.h"
#include "platform/include/window.h"

namespace platform {

namespace {

constexpr int kBoxWidth = 224;
constexpr int kMargin = 8;
constexpr int kButtonHeight = 24;
constexpr int kIconSize = 24;

struct BoxState {
  std::u16string text;
  UINT style = 0;
};

BoxState* StateOf(HWND box) {
  return reinterpret_cast<BoxState*>(GetWindowLongPtrW(box, GWLP_USERDATA));
}

bool HasQuestionIcon(UINT style) { return (style & MB_ICONMASK) == MB_ICONQUESTION; }
bool IsYesNo(UINT style) { return (style & MB_TYPEMASK) == MB_YESNO; }

// The answer of a box closed without a button: Escape, the close button, or
// the program closing.
int DismissAnswer(UINT style) { return IsYesNo(style) ? IDNO : IDOK; }

int CaptionHeight() { return chrome::LineHeight() + 8; }

int TextLeft(UINT style) { return kMargin + (HasQuestionIcon(style) ? kIconSize + kMargin : 0); }

void DrawQuestionIcon(HDC dc, int left, int top) {
  // A filled round mark with a question mark in it.
  const int radius = kIconSize / 2;
  for (int row = 0; row < kIconSize; ++row) {
    const double dy = row + 0.5 - radius;
    int span = 0;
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
  const BoxState* state = StateOf(box);
  if (state == nullptr) {
    return;
  }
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
  for (const std::u16string& line : chrome::Wrap(state->text, kBoxWidth - left - kMargin, false)) {
    chrome::Text(dc, line, left, y, chrome::kText, false);
    y += chrome::LineHeight();
  }
}

// The box's part of its dialog: its face, and its buttons' answers. Tab, the
// arrows, Space, Enter and Escape are the dialog keyboard's.
INT_PTR BoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(box, GWLP_USERDATA, lParam);
      if (const BoxState* state = reinterpret_cast<const BoxState*>(lParam)) {
        Sys().boxTexts[box] = state->text;
      }
      return TRUE;
    case WM_PAINT:
      chrome::PaintWindow(box, PaintBox);
      return TRUE;
    case WM_COMMAND: {
      const int command = LOWORD(wParam);
      const BoxState* state = StateOf(box);
      if (state != nullptr) {
        EndDialog(box, command == IDCANCEL ? DismissAnswer(state->style) : command);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// The answer as the trace names it.
const char* AnswerName(int result) {
  return result == IDYES ? "Yes" : result == IDNO ? "No" : result == IDCANCEL ? "Cancel" : "OK";
}

}  // namespace

std::optional<std::u16string> MessageBoxText(HWND box) {
  const auto found = Sys().boxTexts.find(box);
  if (found == Sys().boxTexts.end() || Live(box) == nullptr) {
    return std::nullopt;
  }
  return found->second;
}

}  // namespace platform

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT style) {
  using namespace platform;
  char styleText[16];
  std::snprintf(styleText, sizeof styleText, "0x%x", style);
  RecordEffect("box " + QuoteForTrace(ToU16(caption)) + " " + QuoteForTrace(ToU16(text)) + " " +
               styleText);

  BoxState state;
  state.text = ToU16(text);
  state.style = style;
  std::vector<std::pair<const char16_t*, int>> buttons;
  if (IsYesNo(style)) {
    buttons = {{u"Yes", IDYES}, {u"No", IDNO}};
  } else {
    buttons = {{u"OK", IDOK}};
  }
  const int defaultIndex = (IsYesNo(style) && (style & MB_DEFMASK) == MB_DEFBUTTON2) ? 1 : 0;

  // Sized to its text, centred on the work area; laid out in pixels.
  const int left = TextLeft(style);
  const int lineCount =
      static_cast<int>(chrome::Wrap(state.text, kBoxWidth - left - kMargin, false).size());
  const int textHeight =
      std::max(lineCount * chrome::LineHeight(), HasQuestionIcon(style) ? kIconSize : 0);
  const int height = CaptionHeight() + kMargin + textHeight + kMargin + kButtonHeight + kMargin;
  const int workHeight = kWorkArea.bottom - kWorkArea.top;
  const int top = kWorkArea.top + std::max(0, (workHeight - height) / 2);
  const int x = (kScreenWidth - kBoxWidth) / 2;

  const short buttonWidth = 64;
  const int gap = 12;
  const int count = static_cast<int>(buttons.size());
  int buttonX = (kBoxWidth - (count * buttonWidth + (count - 1) * gap)) / 2;
  const int buttonY = height - kMargin - kButtonHeight;
  std::vector<DLGITEMTEMPLATE> items;
  for (int i = 0; i < count; ++i) {
    const auto& [label, result] = buttons[static_cast<std::size_t>(i)];
    const DWORD kind = i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    items.push_back(DLGITEMTEMPLATE{WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, 0,
                                    static_cast<short>(buttonX), static_cast<short>(buttonY),
                                    buttonWidth, kButtonHeight, result, kButtonClass, label});
    buttonX += buttonWidth + gap;
  }
  const DLGTEMPLATE boxTemplate{
      WS_POPUP,     0,    0, 0, kBoxWidth, static_cast<short>(height), caption, nullptr, 0,
      items.data(), count};

  DialogRun run;
  run.dialogTemplate = &boxTemplate;
  run.owner = owner;
  run.procedure = BoxProcedure;
  run.initParam = reinterpret_cast<LPARAM>(&state);
  run.place = RECT{x, top, x + kBoxWidth, top + height};
  run.focusId = buttons[static_cast<std::size_t>(defaultIndex)].second;
  run.keys = [&](HWND box, WORD key) {
    // Y and N answer a yes-or-no box.
    if (!IsYesNo(style) || (key != 'Y' && key != 'N')) {
      return false;
    }
    EndDialog(box, key == 'Y' ? IDYES : IDNO);
    return true;
  };
  int result = static_cast<int>(RunDialog(run));
  for (auto at = Sys().boxTexts.begin(); at != Sys().boxTexts.end();) {
    at = Live(at->first) == nullptr ? Sys().boxTexts.erase(at) : std::next(at);
  }
  if (result == -1) {
    return 0;  // the box could not be made
  }
  if (result == IDCANCEL) {
    // The loop ended without an answer (the program is closing).
    result = DismissAnswer(style);
  }
  RecordEffect(std::string("answer ") + AnswerName(result));
  return result;
}
