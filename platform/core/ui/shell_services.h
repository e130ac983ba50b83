// Links among the platform's shell windows: the navigation bar, dialogs, the
// menu bar with its popups, and the input panel. Each lives in its own file;
// this is what they ask of one another.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/surface.h"
#include "platform/include/dialogs.h"
#include "platform/include/types.h"

struct MENUTEMPLATE;

// A menu as game code holds it (HMENU): the items of one popup and their
// check marks.
struct MenuObject {
  struct Item {
    std::u16string text;  // with & before the mnemonic; empty for a separator
    WORD command = 0;
    bool separator = false;
    bool checked = false;
  };
  std::vector<Item> items;

  MenuObject();
  ~MenuObject();
  MenuObject(const MenuObject&) = delete;
  MenuObject& operator=(const MenuObject&) = delete;
};

namespace platform {

// The lighter edge of the navigation bar and the menu bar toward the work
// area, so they stand apart from a dark picture, as 0x00BBGGRR.
constexpr COLORREF kBarEdge = 0x00C88060;

// navigation_bar.cpp
// Draws the navigation bar's picture anew when what it shows changed (the
// active window's title, its Done button); true when it did.
bool RefreshNavigationBar();
// Copies the part of the navigation bar within `area` onto the device screen
// (composition calls it).
void DrawNavigationBar(Surface& screen, const RECT& area);
// The stylus went down or came up on the navigation bar: a tap anywhere
// closes an open popup; down and up on the Done button sends IDOK.
void TapNavigationBar(int x, int y, bool down);
// Whether the window shows the Done button in the navigation bar while active.
bool WantsDoneButton(HWND window);
// Where the Done button stands on the device screen, while it is shown.
RECT DoneButtonPlace();

// menu_bar.cpp
// Opens the popup of the owner's menu bar whose label begins with the letter.
void OpenMenuByAccessKey(HWND window, WORD virtualKey);
// Closes the popup that is open, if any (a tap outside it).
void CloseOpenPopup();
// The menu bars repaint (the input panel went up or down, or a window was
// enabled or disabled: a bar's buttons look disabled while its owner is).
void RefreshMenuBars();

// Adds the window to the description when it is a menu bar (its buttons as
// menu items) or an open popup (its items, separators left out); false when
// it is neither.
bool DescribeMenuWindow(HWND window, std::vector<AccessibleNode>& nodes);

// A menu bar as its RCDATA description gives it, before anything is made:
// the menu its buttons open and each button.
struct MenuBarDescription {
  struct Button {
    std::u16string label;
    WORD command = 0;
    bool enabled = true;
    bool dropDown = false;
    int popup = -1;  // index into the menu's popups
  };
  const MENUTEMPLATE* menu = nullptr;
  std::vector<Button> buttons;
};
// Reads the description numbered `id`; nothing when it is missing, cut
// short or names no menu.
std::optional<MenuBarDescription> ReadMenuBarDescription(HINSTANCE module, UINT id);

// dialogs.cpp
// How a dialog is run: game dialogs and message boxes alike.
struct DialogRun {
  HINSTANCE instance = nullptr;
  const DLGTEMPLATE* dialogTemplate = nullptr;
  HWND owner = nullptr;
  DLGPROC procedure = nullptr;
  LPARAM initParam = 0;
  RECT place{};      // device-screen pixels
  SIZE units{4, 8};  // pixels per 4 template units across and per 8 down
  int focusId = 0;   // the control that has the focus first; 0: the first tab stop
  // Keys the dialog takes before its own keyboard (Tab, arrows, Space,
  // Enter, Escape); true when the key was taken.
  std::function<bool(HWND dialog, WORD key)> keys;
};
// Makes the dialog with its controls, disables the owner and runs the
// dialog's loop until it ends. Returns the value given to EndDialog, IDCANCEL
// when it closed without one (the program is closing), -1 when it could not
// be made.
INT_PTR RunDialog(const DialogRun& run);
// Whether the window is a dialog of the platform (a game dialog or a box).
bool IsPlatformDialog(HWND window);
// Whether the window is a dialog that asked for the input panel to be lowered.
bool DialogWantsPanelDown(HWND window);
// Marks a dialog as wanting the input panel lowered while it is active;
// false when the window is no dialog of the platform.
bool LowerPanelForDialog(HWND window);

// message_box.cpp
// The text of a message box; nothing for any other window.
std::optional<std::u16string> MessageBoxText(HWND box);

// accessibility.cpp
// Tells the backend's speech what changed in the platform's windows since it
// was last told: a box, dialog or menu that opened, with the control or item
// that has the focus, or the focus that moved, or a control whose state
// changed. The loop calls it before each wait.
void AnnounceWindowChanges();
// Where a tap presses the control `node` of the windows described now (an
// AccessibleNode's id): the middle of a button, check box, radio button or
// menu item that takes input; nothing for any other node, or one gone.
std::optional<POINT> PressPoint(std::uintptr_t node);

// input_panel.cpp
// Shows or hides the input panel as the active window now wants.
void RefreshInputPanel();
// Whether the input panel is up (raised and shown).
bool InputPanelShown();
// Raises the panel for the window when it is down, lowers it when it is up.
void ToggleInputPanel(HWND window);
// The device-screen centre of the panel's key that types the character
// (8 Backspace, 13 Enter), while the panel is shown.
std::optional<POINT> InputPanelKeyCentre(char16_t character);

// resources_loader.cpp
// Whether a menu handle is alive.
bool IsLiveMenu(HMENU menu);
// Draws the icon of a static icon control.
void DrawStaticIcon(HWND control, HDC dc);
// The resource number of a resource's data in the game's table; -1 if none.
int ResourceNumberOf(const void* data);

}  // namespace platform
