// Handheld shell services: menu bar, input panel, full-screen dialogs,
// activation, pictures, help and other processes.
#pragma once

#include "platform/include/types.h"

// What the game puts in cbSize: the size these records have on the handheld
// (32-bit fields and handles), whatever their size here.
constexpr DWORD SHMENUBARINFO_SIZE = 36;
constexpr DWORD SHACTIVATEINFO_SIZE = 12;

struct SHMENUBARINFO {
  DWORD cbSize;
  HWND hwndParent;
  DWORD dwFlags;
  UINT nToolBarId;
  HINSTANCE hInstRes;
  int nBmpId;
  int cBmpImages;
  HWND hwndMB;
  COLORREF clrBk;
};

// Creates the menu bar from an RCDATA menu bar description; fills hwndMB.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);

constexpr DWORD SHIDIM_FLAGS = 0x0001;
constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;
constexpr DWORD SHIDIF_SIZEDLG = 0x0002;
constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;
constexpr DWORD SHIDIF_SIPDOWN = 0x0008;

struct SHINITDLGINFO {
  DWORD dwMask;
  HWND hDlg;
  DWORD dwFlags;
};

// Makes a dialog full screen, gives it a Done button, lowers the input panel.
BOOL SHInitDialog(SHINITDLGINFO* info);

enum SIPSTATE {
  SIP_UP = 0,
  SIP_DOWN = 1,
  SIP_FORCEDOWN = 2,
  SIP_UNCHANGED = 3,
  SIP_INPUTDIALOG = 4
};
// Asks for the input panel to be raised or lowered for the window.
BOOL SHSipPreference(HWND window, SIPSTATE state);

// The look of one letter key of the input panel.
struct SIPKEYCOLOR {
  BOOL custom;     // FALSE: the key keeps the panel's own look, the rest is not read
  COLORREF face;   // the key's fill
  COLORREF text;   // its letter
  COLORREF frame;  // its outline
  int frameWidth;  // the outline's width in pixels, 1 or 2 (a wider one is drawn 2 wide)
};
// The letter keys A to Z.
constexpr int SIP_LETTER_KEYS = 26;

// Gives the input panel's letter keys their look: keys[0] is A, keys[25] Z.
// Null gives every key back its own look. The panel keeps the looks (and
// repaints the keys whose look changed) until the next call; a key held
// down by the stylus shows as pressed whatever its look. FALSE before the
// panel has been raised for a window.
BOOL SipSetKeyColors(const SIPKEYCOLOR* keys);

struct SHACTIVATEINFO {
  DWORD cbSize;
  HWND hwndLastFocus;
  UINT fSipUp : 1;
  UINT fSipOnDeactivation : 1;
  UINT fActive : 1;
  UINT fReserved : 29;
};

BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info,
                        DWORD flags);
BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info);

// Loads a GIF picture of the game's folder into a bitmap; null when it can't.
HBITMAP SHLoadImageFile(LPCWSTR path);

struct PROCESS_INFORMATION;
struct STARTUPINFOW;
struct SECURITY_ATTRIBUTES;

// Starts a program with an argument string. "peghelp.exe" stands for the
// help viewer, which shows the game's help page at the given topic.
BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, SECURITY_ATTRIBUTES* processSecurity,
                    SECURITY_ATTRIBUTES* threadSecurity, BOOL inheritHandles, DWORD flags,
                    void* environment, LPCWSTR currentDirectory, STARTUPINFOW* startup,
                    PROCESS_INFORMATION* information);
