// Windows, window classes, the message queue and loop, and repaint bookkeeping.
#pragma once

#include "platform/include/types.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Window messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_SETTINGCHANGE = 0x001A;
// To the main window when the program as a whole loses (wParam FALSE) or
// regains (TRUE) the player: on the desktop, when its window loses the
// keyboard focus or is minimised, and when it has the focus again.
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_USER = 0x0400;

// WM_ACTIVATE states (low word of wParam).
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;
constexpr WORD WA_CLICKACTIVE = 2;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_POPUP = 0x80000000;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// Virtual keys that reach WM_KEYDOWN.
constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_MENU = 0x12;
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;
constexpr WORD VK_F1 = 0x70;

struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
  DWORD lPrivate;  // the platform's own: what a key press types, and its modifiers
};

// Message filters: a hook procedure that sees each message of the nested
// loops of boxes, dialogs and menus before the loop handles it, given the
// loop's code and the message (a MSG*) as lParam. A procedure that answers
// nonzero has dealt with the message, and the loop passes it over.
struct HookObject;
using HHOOK = HookObject*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);
constexpr int WH_MSGFILTER = -1;
constexpr int MSGF_DIALOGBOX = 0;
// Installs a message filter for the thread; null when the kind is not
// WH_MSGFILTER or no procedure is given.
HHOOK SetWindowsHookExW(int kind, HOOKPROC procedure, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
// Hands the message on to the filter installed before this one; 0 when
// there is none.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
DWORD GetCurrentThreadId();

// What WM_CREATE's lParam points at.
struct CREATESTRUCTW {
  void* lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};

// Registers a window class; the shell calls it once before creating its window.
ATOM RegisterClassW(const WNDCLASSW* windowClass);
// Creates a window; WM_CREATE reaches its procedure before this returns.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     void* createParam);
// Destroys a window and its children; WM_DESTROY reaches each procedure.
BOOL DestroyWindow(HWND window);
// Shows or hides a window.
BOOL ShowWindow(HWND window, int command);
// Moves and resizes a window; with repaint false nothing is marked for repaint.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// The client area in client coordinates: (0, 0, width, height).
BOOL GetClientRect(HWND window, RECT* rect);
// The window's rectangle in device-screen coordinates.
BOOL GetWindowRect(HWND window, RECT* rect);
// Finds a top-level window by class name and title (either may be null).
HWND FindWindowW(LPCWSTR className, LPCWSTR title);
// Brings a window (with its owned windows when the lowest bit is set) to the front.
BOOL SetForegroundWindow(HWND window);
// Enables or disables input to a window; returns whether it was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
BOOL IsWindow(HWND window);
HWND GetParent(HWND window);
HWND GetActiveWindow();
HWND SetFocus(HWND window);
HWND GetFocus();
// Finds a child window by its control id.
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
// Copies a window's title into the buffer; returns its length.
int GetWindowTextW(HWND window, LPWSTR buffer, int size);
BOOL SetWindowTextW(HWND window, LPCWSTR text);
// A value the program keeps with a window.
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrW(HWND window, int index);
constexpr int GWLP_USERDATA = -21;

// Takes the next message for the thread: posted messages, then input, then a
// paint for a window with an invalid region, then a due timer. Blocks while
// nothing is due. Returns FALSE when the quit message arrives.
BOOL GetMessageW(MSG* message, HWND window, UINT first, UINT last);
// Turns a key press that produces a character into a WM_CHAR.
BOOL TranslateMessage(const MSG* message);
// Hands a message to its window's procedure and returns the result.
LRESULT DispatchMessageW(const MSG* message);
// Asks the loop to end with the given exit code.
void PostQuitMessage(int exitCode);
// Calls the window's procedure at once and returns its result.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues a message for the window.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The platform's handling of messages a window procedure leaves alone.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Adds a rectangle (null: the whole client area) to the window's invalid region.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// Removes a rectangle (null: everything) from the window's invalid region.
BOOL ValidateRect(HWND window, const RECT* rect);
// Sends WM_PAINT at once when the invalid region is not empty.
BOOL UpdateWindow(HWND window);
// Starts a paint pass: a surface clipped to the invalid region, which is emptied.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
