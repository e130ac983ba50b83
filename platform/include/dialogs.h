// Message boxes and dialogs: platform windows with nested message loops.
#pragma once

#include "platform/include/types.h"

// Message box styles.
// The bits of a box's style that choose its buttons, its icon and its
// default button.
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFMASK = 0x00000F00;
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;

// Results of boxes and dialogs, and command ids of their buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a modal box owned by the window and returns the button pressed.
// While it is open, paints, timer ticks and sent messages keep reaching every
// window; keyboard and stylus input go only to the box.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT style);

// Control styles used by dialog templates.
constexpr DWORD SS_TYPEMASK = 0x000F;  // the bits that tell what a static control shows
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr DWORD BS_TYPEMASK = 0x000F;  // the bits that tell what kind of button it is
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;  // a box that a tap or Space checks and clears
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_CENTER = 0x0300;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD WS_EX_CAPTIONOKBTN = 0x80000000u;

// Button messages and states.
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr WPARAM BST_UNCHECKED = 0;
constexpr WPARAM BST_CHECKED = 1;

// One control of a dialog template; positions and sizes in dialog units.
struct DLGITEMTEMPLATE {
  DWORD style;
  DWORD exStyle;
  short x;
  short y;
  short cx;
  short cy;
  int id;
  LPCWSTR className;  // u"BUTTON" or u"STATIC"
  LPCWSTR text;       // for SS_ICON: MAKEINTRESOURCEW of the icon number
};

// A dialog template in the game's resources.
struct DLGTEMPLATE {
  DWORD style;
  DWORD exStyle;
  short x;
  short y;
  short cx;
  short cy;
  LPCWSTR caption;
  LPCWSTR fontName;
  WORD pointSize;
  const DLGITEMTEMPLATE* items;
  int itemCount;
};

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Runs a modal dialog from a template; returns the value given to EndDialog.
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND owner,
                                DLGPROC procedure, LPARAM initParam);
// Ends the modal dialog with the given result.
BOOL EndDialog(HWND dialog, INT_PTR result);
// Selects one radio button of the range and clears the others.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
UINT IsDlgButtonChecked(HWND dialog, int id);
