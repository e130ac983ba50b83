// Dialogs from templates: a platform window with its controls, run with its
// own nested loop while the owner is disabled, and the shell's full-screen
// set-up of a dialog.
#include "platform/include/dialogs.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/system.h"
#include "platform/core/ui/chrome.h"
#include "platform/core/ui/controls.h"
#include "platform/core/ui/message_loop.h"
#include "platform/core/ui/shell_services.h"
#include "platform/include/drawing.h"
#include "platform/include/resources.h"
#include "platform/include/shell.h"
#include "platform/include/window.h"

namespace platform {

namespace {

// Builds a dialog window from a template, runs it in a nested loop until it ends, and hands the
// result back to the caller. DialogBoxIndirectParamW works out the place and calls RunDialog,
// which creates the window, attaches a DialogState, adds the controls, sends WM_INITDIALOG and
// then loops. Key presses go to HandleDialogKey, which moves the focus or sends WM_COMMAND;
// DialogProcedure offers messages to the caller's procedure first. That procedure calls EndDialog,
// which merely sets a flag in the shared state, and the loop stops when it sees the flag or the
// window is gone.
constexpr char16_t kDialogClass[] = u"#Dialog";

// Owned jointly by RunDialog and the window's platformData, so the result can still be read after
// the window has been destroyed.
struct DialogState {
  DLGPROC procedure = nullptr;
  bool ended = false;
  // Has a meaning only once ended is set; without it RunDialog answers IDCANCEL.
  INT_PTR result = 0;
  bool fullScreen = false;
  bool panelDown = false;  // the input panel is lowered while this dialog is active
};

// The class test guards the cast, since other windows keep other types in platformData. The result
// is also null for a dialog still being created, before RunDialog attaches the state.
DialogState* StateOf(HWND dialog) {
  WindowObject* w = Live(dialog);
  if (w == nullptr || w->className != kDialogClass) {
    return nullptr;
  }
  return static_cast<DialogState*>(w->platformData.get());
}

// Tells something only about a button, as static controls use the same low style bits for their
// own types. Test IsButton first.
DWORD Kind(const WindowObject* control) { return control->style & BS_TYPEMASK; }

bool IsButton(const WindowObject* control) { return control->className == kButtonClass; }

bool IsPushButton(const WindowObject* control) {
  return IsButton(control) && (Kind(control) == BS_PUSHBUTTON || Kind(control) == BS_DEFPUSHBUTTON);
}

bool IsRadioButton(const WindowObject* control) {
  return IsButton(control) && Kind(control) == BS_AUTORADIOBUTTON;
}

bool IsCheckBox(const WindowObject* control) {
  return IsButton(control) && Kind(control) == BS_AUTOCHECKBOX;
}

bool IsGroupBox(const WindowObject* control) {
  return IsButton(control) && Kind(control) == BS_GROUPBOX;
}

// Takes null, so the result of Live can be passed in directly.
bool CanFocus(const WindowObject* control) {
  return control != nullptr && control->visible && control->enabled;
}

// Returns a copy, so a loop over it survives a message handler that creates, destroys or reorders
// controls. Callers look up a handle with Live again before they read its fields.
std::vector<HWND> ChildrenOf(HWND dialog) {
  WindowObject* d = Live(dialog);
  return d != nullptr ? d->children : std::vector<HWND>();
}

// The controls Tab visits, in template order: those with WS_TABSTOP, and
// each radio group once, at its selected button (its first when none is).
std::vector<HWND> TabStops(HWND dialog) {
  std::vector<HWND> stops;
  for (HWND child : ChildrenOf(dialog)) {
    WindowObject* c = Live(child);
    if (!CanFocus(c)) {
      continue;
    }
    // Radio buttons are judged by their group and not by WS_TABSTOP. With A, B and C in a group
    // and B checked, entry is B on all three passes, so B alone is added.
    if (IsRadioButton(c)) {
      const std::vector<HWND> group = RadioGroupOf(child);
      HWND entry = nullptr;
      for (HWND radio : group) {
        if (CanFocus(Live(radio)) && SendMessageW(radio, BM_GETCHECK, 0, 0) == BST_CHECKED) {
          entry = radio;
        }
      }
      // The group's first button stands in when no focusable member is checked, so a group without
      // a selection can still be reached.
      if (entry == nullptr && !group.empty() && group.front() == child) {
        entry = child;
      }
      if (entry == child) {
        stops.push_back(child);
      }
    } else if ((c->style & WS_TABSTOP) != 0) {
      stops.push_back(child);
    }
  }
  return stops;
}

// Sets the mark on every button of the dialog, so the old one loses it even when the new focus is
// not a button.
void FocusControl(HWND dialog, HWND control) {
  SetFocus(control);
  for (HWND child : ChildrenOf(dialog)) {
    if (const WindowObject* c = Live(child); c != nullptr && IsButton(c)) {
      SetButtonFocusMark(child, child == control);
    }
  }
}

// Sends the same WM_COMMAND as a mouse click, so the dialog's procedure needs no separate case for
// the keyboard.
void Notify(HWND dialog, HWND control) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), BN_CLICKED),
               reinterpret_cast<LPARAM>(control));
}

// Selects first, so the procedure sees the new selection when it handles the command.
void SelectRadio(HWND dialog, HWND radio) {
  SelectRadioButton(radio);
  Notify(dialog, radio);
}

// Moves the focus by step among the dialog's tab stops, wrapping around.
void MoveAmongTabStops(HWND dialog, int step) {
  const std::vector<HWND> stops = TabStops(dialog);
  if (stops.empty()) {
    return;
  }
  const int count = static_cast<int>(stops.size());
  const auto at = std::find(stops.begin(), stops.end(), GetFocus());
  // When the focus is on none of the stops, a forward step goes from -1 to the first stop, and a
  // backward step goes from 0 round to the last.
  const int index = at == stops.end() ? (step > 0 ? -1 : 0) : static_cast<int>(at - stops.begin());
  // The remainder of a negative number is negative in C++, hence the added count: from index 0 of
  // 4 a step of -1 gives -1, then 3.
  FocusControl(dialog, stops[static_cast<std::size_t>(((index + step) % count + count) % count)]);
}

// Moves the selection by step within the focused radio button's group.
void MoveWithinGroup(HWND dialog, HWND radio, int step) {
  // The radio button must be a child of the dialog, so that its group contains at least itself.
  std::vector<HWND> group = RadioGroupOf(radio);
  // The starting button is kept even if it cannot take the focus, because the search for its index
  // below relies on finding it.
  group.erase(
      std::remove_if(group.begin(), group.end(),
                     [&](HWND member) { return member != radio && !CanFocus(Live(member)); }),
      group.end());
  const int count = static_cast<int>(group.size());
  const int index = static_cast<int>(std::find(group.begin(), group.end(), radio) - group.begin());
  HWND next = group[static_cast<std::size_t>(((index + step) % count + count) % count)];
  // The focus moves before the command is sent, so a handler that sets the focus elsewhere has the
  // last word.
  FocusControl(dialog, next);
  SelectRadio(dialog, next);
}

// Takes the first default button that is visible and enabled. With a disabled one, Enter falls
// through to a plain IDOK.
HWND DefaultPushButton(HWND dialog) {
  for (HWND child : ChildrenOf(dialog)) {
    const WindowObject* c = Live(child);
    if (CanFocus(c) && IsButton(c) && Kind(c) == BS_DEFPUSHBUTTON) {
      return child;
    }
  }
  return nullptr;
}

// The keyboard of a dialog. True when the key was the dialog's to handle.
bool HandleDialogKey(HWND dialog, WORD key, bool shift) {
  HWND focus = GetFocus();
  const WindowObject* focused = Live(focus);
  // A focus outside the dialog's direct children counts as none, so Space and Enter cannot press a
  // button of another window.
  if (focused != nullptr && focused->parent != dialog) {
    focused = nullptr;
  }
  switch (key) {
    case VK_TAB:
      MoveAmongTabStops(dialog, shift ? -1 : 1);
      return true;
    case VK_UP:
    case VK_LEFT:
    case VK_DOWN:
    case VK_RIGHT: {
      const int step = (key == VK_UP || key == VK_LEFT) ? -1 : 1;
      if (focused != nullptr && IsRadioButton(focused)) {
        MoveWithinGroup(dialog, focus, step);
      } else {
        // Off a radio button the arrows do what Tab does: up and left go back, down and right go
        // forward.
        MoveAmongTabStops(dialog, step);
      }
      return true;
    }
    case VK_SPACE:
      if (focused != nullptr && IsRadioButton(focused)) {
        SelectRadio(dialog, focus);
      } else if (focused != nullptr && IsCheckBox(focused)) {
        ToggleCheckBox(focus);
        Notify(dialog, focus);
      } else if (focused != nullptr && IsPushButton(focused)) {
        Notify(dialog, focus);
      }
      // Space is consumed even when nothing was pressed, so it does not reach the focused control
      // as a key.
      return true;
    case VK_RETURN:
      // The focused push button acts as the default one.
      if (focused != nullptr && IsPushButton(focused)) {
        Notify(dialog, focus);
      } else if (HWND button = DefaultPushButton(dialog)) {
        Notify(dialog, button);
      } else {
        // Without a usable default button the procedure still gets IDOK, with no control handle in
        // lParam.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      }
      return true;
    case VK_ESCAPE:
      // Sent whether or not the dialog has a cancel button. The procedure decides if the dialog
      // ends.
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return true;
    default:
      return false;
  }
}

LRESULT DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Keep the state alive while the game's procedure runs, whatever it does.
  const std::shared_ptr<void> keep = Live(dialog) != nullptr ? Live(dialog)->platformData : nullptr;
  DialogState* state = StateOf(dialog);
  if (state != nullptr && state->procedure != nullptr) {
    const INT_PTR handled = state->procedure(dialog, message, wParam, lParam);
    // The answer to WM_INITDIALOG says whether to set the focus, so FALSE must get back to
    // RunDialog too. For other messages FALSE means not handled, and the default below runs.
    if (message == WM_INITDIALOG || handled != FALSE) {
      return handled;
    }
  }
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(dialog, &paint);
      RECT client;
      GetClientRect(dialog, &client);
      chrome::Fill(dc, client, chrome::kBody);
      if (state != nullptr && !state->fullScreen) {
        chrome::Outline(dc, client, chrome::kFrame);
      }
      EndPaint(dialog, &paint);
      return 0;
    }
    // Closing is turned into a cancel command and does not destroy the window here, so the
    // procedure can refuse it.
    case WM_CLOSE:
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
      return 0;
    default:
      return DefWindowProcW(dialog, message, wParam, lParam);
  }
}

void EnsureDialogClass() { RegisterPlatformClass(kDialogClass, DialogProcedure); }

// Dialog base units: the average character width and the height of the
// system font, the dialog's font.
SIZE BaseUnits() {
  const TEXTMETRICW metrics = chrome::SystemFontMetrics();
  // A floor of 1 keeps a font without metrics from shrinking every control to nothing.
  return SIZE{std::max<LONG>(1, metrics.tmAveCharWidth), std::max<LONG>(1, metrics.tmHeight)};
}

// Where a dialog or a control (a DLGTEMPLATE or a DLGITEMTEMPLATE) stands
// and how large it is, in pixels of the base units: a dialog unit is a
// quarter of the character width across and an eighth of the character
// height down.
template <typename Frame>
RECT InPixels(const Frame& frame, SIZE base) {
  // With base units of 6 by 13, a control at (10, 8) sized 50 by 14 starts at (15, 13) and
  // measures 75 by 22 pixels. The size is rounded apart from the position, so equal controls stay
  // equal wherever they stand.
  const LONG left = frame.x * base.cx / 4;
  const LONG top = frame.y * base.cy / 8;
  return RECT{left, top, left + frame.cx * base.cx / 4, top + frame.cy * base.cy / 8};
}

void CreateControls(HWND dialog, const DLGTEMPLATE& dialogTemplate, HINSTANCE instance, SIZE base) {
  for (int i = 0; i < dialogTemplate.itemCount; ++i) {
    const DLGITEMTEMPLATE& item = dialogTemplate.items[i];
    const bool textIsNumber = IS_INTRESOURCE(item.text);
    const RECT place = InPixels(item, base);
    HWND control = CreateWindowExW(
        item.exStyle, item.className, textIsNumber ? nullptr : item.text, item.style | WS_CHILD,
        place.left, place.top, place.right - place.left, place.bottom - place.top, dialog,
        reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)), instance, nullptr);
    // A control that cannot be created is left out and the rest of the dialog is still built.
    if (control == nullptr) {
      continue;
    }
    if ((item.style & WS_DISABLED) != 0) {
      EnableWindow(control, FALSE);
    }
    // A static icon's text is a resource number, not a string. Null also passes IS_INTRESOURCE, so
    // it is ruled out separately. The std::u16string makes this a comparison of contents.
    if (item.className == std::u16string(kStaticClass) && (item.style & SS_TYPEMASK) == SS_ICON &&
        textIsNumber && item.text != nullptr) {
      SetWindowLongPtrW(control, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(LoadIconW(instance, item.text)));
    }
  }
  // Group boxes lie beneath the controls they frame, so taps reach those.
  if (WindowObject* d = Live(dialog)) {
    // The partition has to be stable: TabStops and RadioGroupOf read the order of the children, so
    // the other controls must keep theirs.
    std::stable_partition(d->children.begin(), d->children.end(),
                          [](HWND child) { return IsGroupBox(Live(child)); });
  }
}

}  // namespace

// Blocks until the dialog ends. Returns -1 when the window cannot be created, else the value given
// to EndDialog. The template pointer must not be null.
INT_PTR RunDialog(const DialogRun& run) {
  EnsureControlClasses();
  EnsureDialogClass();
  auto state = std::make_shared<DialogState>();
  state->procedure = run.procedure;
  const DLGTEMPLATE& dialogTemplate = *run.dialogTemplate;
  // Created hidden and as an owned top-level window whatever the template says, so WM_INITDIALOG
  // can fill and resize it before it is seen.
  HWND dialog = CreateWindowExW(dialogTemplate.exStyle, kDialogClass, dialogTemplate.caption,
                                dialogTemplate.style & ~(WS_VISIBLE | WS_CHILD), run.place.left,
                                run.place.top, run.place.right - run.place.left,
                                run.place.bottom - run.place.top, Live(run.owner), nullptr,
                                run.instance, nullptr);
  if (dialog == nullptr) {
    return -1;
  }
  // Attached before the controls and WM_INITDIALOG. Messages sent during creation find no state
  // and get the default handling instead of the caller's procedure.
  Live(dialog)->platformData = state;
  CreateControls(dialog, dialogTemplate, run.instance, run.units);
  INT_PTR result = IDCANCEL;
  {
    ModalOwnerScope modal(run.owner, dialog);
    const std::vector<HWND> stops = TabStops(dialog);
    HWND firstStop = stops.empty() ? nullptr : stops.front();
    // A focusId of 0 means the first tab stop. Both can be null in a dialog without focusable
    // controls.
    HWND firstFocus = run.focusId != 0 ? GetDlgItem(dialog, run.focusId) : firstStop;
    const LRESULT setFocus =
        SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstFocus), run.initParam);
    // The procedure may have destroyed the dialog, or the control meant for the focus, during
    // WM_INITDIALOG, so both are looked up again.
    if (Live(dialog) != nullptr) {
      ShowWindow(dialog, SW_SHOW);
      // FALSE from the procedure means that it has placed the focus itself, which must not be
      // overwritten.
      if (setFocus != FALSE && Live(firstFocus) != nullptr) {
        FocusControl(dialog, firstFocus);
      }
    }
    RefreshInputPanel();
    // A listener hears the dialog as it opens, before anything it says of
    // itself once its loop runs.
    AnnounceWindowChanges();
    // Keys for the dialog are its own (the caller's first, then Tab, arrows,
    // Space, Enter, Escape); everything else is dispatched.
    RunModalLoop([&] { return state->ended || Live(dialog) == nullptr; },
                 [&](const MSG& message) {
                   // Keys aimed at a control count as the dialog's, since its top-level window is
                   // the dialog. Other messages return false and are dispatched.
                   if (message.message != WM_KEYDOWN || TopLevelOf(message.hwnd) != dialog) {
                     return false;
                   }
                   const auto key = static_cast<WORD>(message.wParam);
                   const bool shift = (message.lPrivate & kKeyShift) != 0;
                   return (run.keys && run.keys(dialog, key)) ||
                          HandleDialogKey(dialog, key, shift);
                 });
    // Closed without EndDialog (the program is closing): as if cancelled.
    result = state->ended ? state->result : IDCANCEL;
  }
  // Runs after the modal scope has closed, so the panel is judged by the window that is active
  // once the dialog is over.
  RefreshInputPanel();
  return result;
}

bool IsPlatformDialog(HWND window) { return StateOf(window) != nullptr; }

bool DialogWantsPanelDown(HWND window) {
  const DialogState* state = StateOf(window);
  return state != nullptr && state->panelDown;
}

// False tells SHSipPreference that the window is no dialog, so it clears the panel's raised flag
// instead. For a dialog that flag stays, and the panel can return when the dialog is gone.
bool LowerPanelForDialog(HWND window) {
  DialogState* state = StateOf(window);
  if (state == nullptr) {
    return false;
  }
  state->panelDown = true;
  return true;
}

}  // namespace platform

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND owner,
                                DLGPROC procedure, LPARAM initParam) {
  using namespace platform;
  if (dialogTemplate == nullptr) {
    return -1;
  }
  EnsureControlClasses();
  EnsureDialogClass();
  const std::string number = std::to_string(ResourceNumberOf(dialogTemplate));
  RecordEffect("dialog " + number);

  // Sized from the template in dialog units, centred on the work area.
  const SIZE base = BaseUnits();
  const int workWidth = kWorkArea.right - kWorkArea.left;
  const int workHeight = kWorkArea.bottom - kWorkArea.top;
  // The template's own position drops out, as just the differences between the edges are used
  // below.
  const RECT size = InPixels(*dialogTemplate, base);
  // A dialog larger than the work area is cut to it, which also keeps the centring offset from
  // going negative. A width of 200 in a work width of 240 is set in by 20.
  const int width = std::min<int>(workWidth, size.right - size.left);
  const int height = std::min<int>(workHeight, size.bottom - size.top);
  const int left = kWorkArea.left + (workWidth - width) / 2;
  const int top = kWorkArea.top + (workHeight - height) / 2;
  DialogRun run;
  run.instance = instance;
  run.dialogTemplate = dialogTemplate;
  run.owner = owner;
  run.procedure = procedure;
  run.initParam = initParam;
  run.place = RECT{left, top, left + width, top + height};
  run.units = base;
  const INT_PTR result = RunDialog(run);
  // Closes the pair opened by the first record under the same number, also when the dialog could
  // not be created and the result is -1.
  RecordEffect("enddialog " + number + " " + std::to_string(result));
  return result;
}

// Destroys nothing: RunDialog's loop sees the flag and leaves. The first result stands, and a
// second call returns TRUE without changing it.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  platform::DialogState* state = platform::StateOf(dialog);
  if (state == nullptr) {
    return FALSE;
  }
  if (!state->ended) {
    state->ended = true;
    state->result = result;
  }
  return TRUE;
}

// Goes by the range of ids, both ends included, and not by WS_GROUP. For 100 to 103 with checkId
// 102, the other three are cleared; a checkId outside the range clears them all.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  if (platform::Live(dialog) == nullptr) {
    return FALSE;
  }
  for (HWND child : platform::ChildrenOf(dialog)) {
    const int id = GetDlgCtrlID(child);
    if (id >= firstId && id <= lastId) {
      SendMessageW(child, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
  return TRUE;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? SendMessageW(control, message, wParam, lParam) : 0;
}

// A missing control gives 0, which reads as BST_UNCHECKED.
UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

// Needs the dialog's state, which is attached by the time WM_INITDIALOG arrives. Returns FALSE for
// a window of another class or when the mask leaves out the flags.
BOOL SHInitDialog(SHINITDLGINFO* info) {
  using namespace platform;
  if (info == nullptr || (info->dwMask & SHIDIM_FLAGS) == 0) {
    return FALSE;
  }
  WindowObject* dialog = Live(info->hDlg);
  DialogState* state = StateOf(info->hDlg);
  if (dialog == nullptr || state == nullptr) {
    return FALSE;
  }
  if ((info->dwFlags & SHIDIF_DONEBUTTON) != 0) {
    dialog->exStyle |= WS_EX_CAPTIONOKBTN;
  }
  if ((info->dwFlags & (SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIZEDLG)) != 0) {
    // Set before the move, so a repaint caused by it already leaves out the frame.
    state->fullScreen = true;
    MoveWindow(dialog, kWorkArea.left, kWorkArea.top, kWorkArea.right - kWorkArea.left,
               kWorkArea.bottom - kWorkArea.top, TRUE);
  }
  if ((info->dwFlags & SHIDIF_SIPDOWN) != 0) {
    state->panelDown = true;
    // Applies the flag at once; otherwise the panel would stay up until some later event refreshed
    // it.
    RefreshInputPanel();
  }
  MarkScreenDirty();
  return TRUE;
}
