// The state of the platform core: windows, the message queue, timers.
// One instance, reached through Sys(); everything runs on the program thread.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/surface.h"
#include "platform/include/window.h"

// A message filter installed by SetWindowsHookExW.
struct HookObject {
  HOOKPROC procedure;
};

namespace platform {

// The device screen and its fixed areas.
constexpr int kScreenWidth = kDeviceWidth;
constexpr int kScreenHeight = kDeviceHeight;
constexpr RECT kNavigationBar{0, 0, 240, 26};
constexpr RECT kWorkArea{0, 26, 240, 294};  // between the bars: boxes and dialogs centre here
// Default place of a top-level window: everything below the navigation bar.
// A window with a menu bar shortens itself by the bar's height.
constexpr RECT kDefaultWindowArea{0, 26, 240, 320};
// The largest side a window may have, and the farthest it may stand from the
// screen's corner; larger sizes and places are cut to these.
constexpr int kLargestWindowSide = 4096;
constexpr int kFarthestWindowPlace = 1 << 20;
constexpr RECT kMenuBarArea{0, 294, 240, 320};
constexpr RECT kInputPanelArea{0, 214, 240, 294};

// Extended style of a top-level window that never takes activation or focus
// (the menu bar, its popups, the input panel): taps reach it, keys stay with
// the window that has them.
constexpr DWORD kExNoActivate = 0x08000000;

struct WindowClass {
  std::u16string name;
  UINT style = 0;
  WNDPROC procedure = nullptr;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HBRUSH background = nullptr;
};

// The navigation bar as it was last drawn, and what it showed, so that
// composing the screen again only copies it; and the Done button held down
// by the stylus, and for which window.
struct NavigationBarState {
  Surface picture{kNavigationBar.right - kNavigationBar.left,
                  kNavigationBar.bottom - kNavigationBar.top, 0};
  bool valid = false;
  std::u16string title;
  bool done = false;
  bool pressed = false;
  bool donePressed = false;
  HWND donePressedFor = nullptr;
};

// A popup of the menu bar while it runs (menu_bar.cpp).
struct PopupState;

// A file open through CreateFileW (os/files.cpp). Destroying it closes it
// and throws away what a save wrote and had not yet put in place.
struct OpenFile;
// A registry key open through RegOpenKeyExW or RegCreateKeyExW (os/registry.cpp).
}  // namespace platform
struct RegistryKey;
namespace platform {

// The file service's state (os/files.cpp, os/storage.cpp).
struct FileState {
  std::map<HANDLE, std::shared_ptr<OpenFile>> open;
  // Whether the left-overs of interrupted saves have been cleared since the
  // start: the first use of the storage after a reset clears them.
  bool sweptTemporaries = false;
};

// The drawing objects the program made and the device contexts, alive and
// kept for reuse so that a paint pass allocates nothing once the first few
// have been made (drawing/gdi.cpp). Contexts are held by shared pointers, so
// that this header needs only the name of their type.
struct DrawingState {
  std::unordered_map<GdiObject*, std::unique_ptr<GdiObject>> objects;
  std::vector<std::shared_ptr<DeviceContext>> contexts;
  std::vector<std::shared_ptr<DeviceContext>> spare;
};

struct Timer {
  HWND window = nullptr;
  UINT_PTR id = 0;
  UINT period = 0;
  DWORD due = 0;  // clock time of the next tick
};

}  // namespace platform

struct ModuleObject {
  int unused = 0;
};

struct WindowObject {
  std::u16string className;
  UINT classStyle = 0;
  WNDPROC procedure = nullptr;
  HBRUSH background = nullptr;
  std::u16string title;
  DWORD style = 0;
  DWORD exStyle = 0;
  // Top-level: device-screen pixels. Child: pixels of the parent's client area.
  RECT rect{};
  HWND parent = nullptr;  // for a child window
  HWND owner = nullptr;   // for an owned top-level window (boxes, dialogs, popups)
  std::vector<HWND> children;
  int id = 0;
  bool enabled = true;
  bool visible = false;
  // Client-coordinate rectangles that wait for a paint.
  std::vector<RECT> invalid;
  // Retained picture of a top-level window (children draw into their top-level's).
  platform::Surface surface;
  // Data of the platform's own windows (boxes, dialogs, controls).
  std::shared_ptr<void> platformData;
  LONG_PTR userData = 0;
  HWND focusChild = nullptr;
  // Whether a paint pass is in progress (for painting that did not begin).
  bool painting = false;
};

namespace platform {

// How many destroyed windows stay allocated; each is a few hundred bytes, its
// picture freed already.
inline constexpr std::size_t kKeptDestroyedWindows = 256;

struct System {
  // A window was enabled or disabled: the menu bars redraw their buttons
  // (grey while a box is open over their window) before the next compose.
  bool menuBarsStale = false;
  std::vector<WindowClass> classes;
  std::vector<std::unique_ptr<WindowObject>> windows;  // live windows, in creation order
  std::unordered_set<HWND> liveWindows;                // the same, for looking a handle up
  // The most recently destroyed windows stay allocated a while (the oldest
  // is freed when kKeptDestroyedWindows are kept), so that a handle the game
  // still holds just after a destroy never names a newer window that took
  // its memory.
  std::deque<std::unique_ptr<WindowObject>> destroyedWindows;
  std::vector<HWND> zOrder;  // visible-or-not top-levels, bottom first
  std::deque<MSG> posted;
  std::vector<Timer> timers;
  bool quitPosted = false;
  int quitCode = 0;
  HWND activeWindow = nullptr;
  HWND focusWindow = nullptr;
  // The message filters installed (SetWindowsHookExW), the newest first.
  std::vector<std::unique_ptr<HookObject>> messageFilters;
  // The first top-level window made: the desktop's close button closes it.
  HWND mainWindow = nullptr;
  // The device screen as last composed, and the box of it that changed
  // since it was last shown (empty: nothing to show).
  Surface screen{kScreenWidth, kScreenHeight, 0};
  RECT screenDamage{0, 0, kScreenWidth, kScreenHeight};
  // The window that the stylus went down on: it gets the stylus coming up.
  HWND captureWindow = nullptr;
  // The stylus coming up of a control pressed by the player's screen reader
  // (a tap of the loop's own), taken before the backend's next input.
  std::optional<InputEvent> pressLift;
  // The navigation bar: the Done button held down, and the bar as last drawn.
  NavigationBarState navigationBar;
  // The popup of a menu bar open now (there is at most one), for a tap on
  // the navigation bar and for the test driver.
  PopupState* openPopup = nullptr;
  // Whether the desktop window has the keyboard focus (the player is here).
  bool desktopFocus = true;
  // The state of the game's random numbers (rand, srand).
  std::uint32_t randomState = 1;
  // Drawing objects and device contexts.
  DrawingState drawing;
  // Menus alive now, so that a stale handle is refused rather than followed
  // (ui/resources_loader.cpp).
  std::unordered_set<const MenuObject*> liveMenus;
  // Open files.
  FileState files;
  // Registry keys open now (os/registry.cpp).
  std::map<const RegistryKey*, std::shared_ptr<RegistryKey>> openKeys;
  // The installed data folder a test chose (os/folders.cpp); empty: the one
  // beside the program.
  std::string dataFolder;
  // Local memory handed out and not given back yet, by its address
  // (os/clipboard.cpp), and whether the clipboard is open.
  std::map<const void*, std::unique_ptr<unsigned char[]>> localMemory;
  bool clipboardOpen = false;
  // The message boxes open now and their texts (ui/message_box.cpp), for
  // their description to a player who listens.
  std::map<HWND, std::u16string> boxTexts;
  // What the speech was last told of the platform's windows
  // (ui/accessibility.cpp): the window in front, and what had the focus.
  HWND spokenWindow = nullptr;
  std::u16string spokenFocus;
  // The name it was said by ("Game menu", "Statistics"), and whether the
  // game has said a text of its own since the windows were last told.
  std::u16string spokenWindowName;
  bool gameSpoke = false;
};

System& Sys();
// The instance handle the platform hands to WinMain.
HINSTANCE ProgramInstance();
// Forgets every window, message, timer and drawing object (between tests):
// the whole state is made anew.
void ResetSystem();

// Registers one of the platform's own window classes unless it is already
// registered (the class list is emptied between tests).
void RegisterPlatformClass(const char16_t* name, WNDPROC procedure);
// Live window or null.
WindowObject* Live(HWND window);
// The top-level window a window belongs to (itself when top-level).
HWND TopLevelOf(HWND window);
// Client (0, 0) of the window within its top-level's surface.
POINT ClientOriginInSurface(HWND window);
// Client area size.
SIZE ClientSize(HWND window);
// The window's rectangle in device-screen coordinates.
RECT ScreenRect(HWND window);
// The window that input at a device-screen point goes to, or null.
HWND WindowAt(int x, int y);
// Whether input may reach the window: it and every window above it in its
// parent chain are enabled, and its top-level is not disabled by a modal box.
bool AcceptsInput(HWND window);
// Makes a top-level window active and gives it the focus.
void Activate(HWND window);
// Puts a top-level window on top of the z-order.
void BringToTop(HWND window);
// Marks a box of the device screen (the whole screen when none is given)
// for composing and showing before the next wait.
void MarkScreenDirty();
void MarkScreenDirty(const RECT& area);
// Marks what a top-level window's surface shows in a box of the surface.
void MarkSurfaceDirty(HWND topLevel, const RECT& surfaceArea);

// Whether a message is one of the keyboard's (down, up, character, with Alt).
bool IsKeyMessage(UINT message);

// What a key press message carries beside its key code, in MSG::lPrivate:
// the character the key types (the low 16 bits; 0: none, as with Control or
// Alt) and the modifiers that were down.
constexpr DWORD kKeyCharacterMask = 0xFFFF;
constexpr DWORD kKeyControl = 1u << 16;
constexpr DWORD kKeyAlt = 1u << 17;
constexpr DWORD kKeyShift = 1u << 18;

// A message for a window, stamped with the tick count.
MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Keeps a modal window's owner disabled for the life of the scope: on leaving
// it, the owner is enabled again (when it was enabled before) and the modal
// window destroyed, so that activation goes back to the owner.
class ModalOwnerScope {
 public:
  ModalOwnerScope(HWND owner, HWND modal);
  ~ModalOwnerScope();
  ModalOwnerScope(const ModalOwnerScope&) = delete;
  ModalOwnerScope& operator=(const ModalOwnerScope&) = delete;

 private:
  HWND ownerToEnable_;  // null when the owner was disabled already
  HWND modal_;
};

// Rectangle helpers.
bool IsEmpty(const RECT& r);
RECT Intersect(const RECT& a, const RECT& b);
RECT Union(const RECT& a, const RECT& b);
bool Contains(const RECT& r, int x, int y);

// ToUtf8 and FromUtf8 are in backend.h, since the backends convert text too.
std::u16string ToU16(LPCWSTR text);

}  // namespace platform
