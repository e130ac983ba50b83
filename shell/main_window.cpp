// The program's entry, its one window, the start-up after the first paint
// and the dispatch of every message the window receives.
#include "shell/main_window.h"

#include "engine/announcements.h"
#include "engine/countdown.h"
#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "engine/judging.h"
#include "engine/letter_entry.h"
#include "engine/word_list.h"
#include "platform/include/dialogs.h"
#include "platform/include/drawing.h"
#include "platform/include/resources.h"
#include "platform/include/shell.h"
#include "platform/include/speech.h"
#include "platform/include/text.h"
#include "platform/include/timer.h"
#include "platform/include/window.h"
#include "render/play_screen.h"
#include "render/primitives.h"
#include "resources/resource_ids.h"
#include "shell/commands.h"
#include "shell/shell_fields.h"
#include "store/history.h"
#include "store/options.h"
#include "store/settings.h"

namespace {

// The start-up after the first paint runs once: a paint that arrives while
// its word-list error box is open finds it already under way.
bool startUpBegun = false;
// Started with "--daily" (the browser page's #daily link): the day's run
// begins at once, in place of the welcome question.
bool startWithDailyRun = false;

// True only for the exact text. "--daily2" passes the loop but fails the end check; "--da" fails
// inside the loop, where its closing zero differs from 'i', so nothing past its end is read. A
// null command line counts as no match.
bool IsDailyCommandLine(LPCWSTR commandLine) {
  static constexpr char16_t kDaily[] = u"--daily";
  if (commandLine == nullptr) {
    return false;
  }
  int i = 0;
  for (; kDaily[i] != 0; ++i) {
    if (commandLine[i] != kDaily[i]) {
      return false;
    }
  }
  return commandLine[i] == 0;
}

constexpr LPCWSTR WELCOME_CAPTION = u" Start Your Game";

// Bit 30 of a key message's lParam: the key was down already, so this press
// comes from its auto-repeat.
constexpr LPARAM KEY_WAS_DOWN = LPARAM{1} << 30;

// A held key types once: of the presses of a key's auto-repeat only
// Backspace's go on, which erase no further than the row being typed.
bool TypedByPlayer(WCHAR character, LPARAM lParam) {
  // Holding A gives one press with bit 30 clear, which counts, then repeats with it set, which are
  // dropped.
  return (lParam & KEY_WAS_DOWN) == 0 || character == KEY_BACKSPACE;
}

}  // namespace

// The start values and both start-up flags must be set before InitMainWindow: its UpdateWindow
// sends the first WM_PAINT, so OnFirstPaint, with its welcome box or daily run, can run before
// that call returns and before the message loop below starts.
int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
  SetProgramStartValues();
  startUpBegun = false;
  startWithDailyRun = IsDailyCommandLine(commandLine);
  SeedRandom(GetTickCount());
  if (!InitMainWindow(instance, showCommand)) {
    return 0;
  }
  HACCEL accelerators = LoadAcceleratorsW(hInst, MAKEINTRESOURCEW(ACCEL_MAIN));
  HACCEL extraAccelerators = LoadAcceleratorsW(hInst, MAKEINTRESOURCEW(ACCEL_EXTRA));
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0)) {
    // A key that an accelerator takes becomes a command and never reaches TranslateMessage, so it
    // isn't typed as a character too. The main table is asked first and wins if both hold the same
    // key.
    if (!TranslateAcceleratorW(message.hwnd, accelerators, &message) &&
        !TranslateAcceleratorW(message.hwnd, extraAccelerators, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // WM_QUIT ends the loop, and its wParam is the number given to PostQuitMessage.
  return static_cast<int>(message.wParam);
}

// FALSE, which ends the program, when another instance is running or the window can't be made.
BOOL InitMainWindow(HINSTANCE instance, int showCommand) {
  // Needed before CreateWindowExW, which sends WM_CREATE before it returns: the menu bar and the
  // easy keys load their resources through hInst there.
  hInst = instance;
  WCHAR className[STRING_BUFFER_SIZE];
  WCHAR title[STRING_BUFFER_SIZE];
  LoadStringW(instance, STR_WINDOW_CLASS, className, STRING_BUFFER_SIZE);
  LoadStringW(instance, STR_APP_TITLE, title, STRING_BUFFER_SIZE);

  // One instance only: bring the running one forward, with any box it has open.
  HWND running = FindWindowW(className, title);
  if (running != nullptr) {
    // The low bit, set on the handle, asks for the windows it owns to come forward too: 0x1230 is
    // passed as 0x1231.
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<UINT_PTR>(running) | 1));
    return FALSE;
  }

  RegisterMainClass(instance, className);
  HWND window = CreateWindowExW(0, className, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) {
    return FALSE;
  }
  // OnCreate has filled hwndMenuBar by now; it is null when the bar couldn't be made, and the
  // window then keeps its full height.
  if (hwndMenuBar != nullptr) {
    RECT windowRect;
    RECT menuBarRect;
    GetWindowRect(window, &windowRect);
    GetWindowRect(hwndMenuBar, &menuBarRect);
    // Takes the bar's height off the bottom: a window from 26 to 320 with a bar 26 high becomes
    // 320 - 26 - 26 = 268 high. FALSE asks for no repaint, as the window is shown and painted just
    // below.
    MoveWindow(window, windowRect.left, windowRect.top, windowRect.right - windowRect.left,
               windowRect.bottom - windowRect.top - (menuBarRect.bottom - menuBarRect.top), FALSE);
  }
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  return TRUE;
}

// Must run before CreateWindowExW, which finds the class by this name. The class has no menu of
// its own because CreateMainMenuBar makes the bar separately.
void RegisterMainClass(HINSTANCE instance, LPCWSTR className) {
  WNDCLASSW windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MainWndProc;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(ICON_MAIN));
  windowClass.hCursor = nullptr;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszMenuName = nullptr;
  windowClass.lpszClassName = className;
  RegisterClassW(&windowClass);
}

// Null on failure, which InitMainWindow checks before it makes room for the bar.
HWND CreateMainMenuBar(HWND window) {
  SHMENUBARINFO info;
  info.cbSize = SHMENUBARINFO_SIZE;
  info.hwndParent = window;
  info.dwFlags = 0;
  info.nToolBarId = MENU_MAIN;
  info.hInstRes = hInst;
  info.nBmpId = 0;
  info.cBmpImages = 0;
  info.hwndMB = nullptr;
  info.clrBk = 0;
  if (!SHCreateMenuBar(&info)) {
    return nullptr;
  }
  return info.hwndMB;
}

// The picture is also kept in backgroundBitmap, from which SetUpPaintFields takes its size.
HBITMAP LoadBackgroundPicture(LPCWSTR path) {
  backgroundBitmap = SHLoadImageFile(path);
  return backgroundBitmap;
}

void GetBitmapSize(HBITMAP bitmap, int* width, int* height) {
  BITMAP description;
  // Zeroed first, so that a picture that failed to load measures 0 by 0 rather than whatever was
  // on the stack.
  description.bmWidth = 0;
  description.bmHeight = 0;
  GetObjectW(bitmap, sizeof description, &description);
  *width = description.bmWidth;
  *height = description.bmHeight;
}

void GetClientSize(HWND window, int* width, int* height) {
  RECT client;
  GetClientRect(window, &client);
  *width = client.right - client.left;
  *height = client.bottom - client.top;
}

// The picture is loaded before SetUpPaintFields, which measures it.
void OnCreate(HWND window) {
  hwndMenuBar = CreateMainMenuBar(window);
  // Cleared once here and then kept, since WM_ACTIVATE and WM_SETTINGCHANGE both pass this same
  // record to the shell.
  activateInfo = SHACTIVATEINFO{};
  activateInfo.cbSize = SHACTIVATEINFO_SIZE;
  LoadBackgroundPicture(PICTURE_PATH);
  SetUpPaintFields(window);
  SHSipPreference(window, SIP_UP);
  SetUpEasyKeys(window);
}

void SetUpPaintFields(HWND window) {
  HDC dc = GetDC(window);
  GetTextMetricsW(dc, &textMetrics);
  // The device context is only borrowed for the text measurements and has to be given back.
  ReleaseDC(window, dc);
  GetClientSize(window, &clientWidth, &clientHeight);
  GetBitmapSize(backgroundBitmap, &bitmapWidth, &bitmapHeight);
  CreateBoldFont();
}

// Called after each paint while the phase is Boot. Settings and options are loaded first because
// the speech switch, set next, depends on one of them.
void OnFirstPaint(HWND window) {
  if (startUpBegun) {
    return;
  }
  startUpBegun = true;
  LoadSettings();
  LoadOptions();
  SetSpeechWanted(OptionOn(OPTION_SPEAK) ? TRUE : FALSE);
  LoadWordList(window);
  // From here on WM_PAINT no longer comes back to this method. It is set before the welcome box
  // opens, so paints behind that box find the phase Idle.
  GameState.phase = Idle;
  if (startWithDailyRun) {
    StartDailyRun(window);
    FullRepaint(window);
    return;
  }
  const int answer = MessageBoxW(window,
                                 u"Tirvo - by the Tirvo project\n"
                                 u"tirvo.github.io\n"
                                 u"\n"
                                 u"Bring your own words: see Help (F1).\n"
                                 u"Check it out!\n"
                                 u"\n"
                                 u"Are you ready to Rumble?",
                                 WELCOME_CAPTION, MB_YESNO);
  if (answer == IDYES) {
    StartNewGame(window);
    FullRepaint(window);
  } else {
    // After No the phase stays Idle, and a game can still be started from the menu.
    AnnounceTitleScreen(false);
  }
}

LRESULT MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnCreate(window);
      return 0;
    case WM_DESTROY:
      // A game still under way is closed in the history before the quit message ends the loop.
      FinishGameHistory(window, END_CLOSE);
      DestroyWindow(hwndMenuBar);
      PostQuitMessage(0);
      return 0;
    case WM_ACTIVATE:
      SHHandleWMActivate(window, wParam, lParam, &activateInfo, 0);
      return 0;
    case WM_ACTIVATEAPP:
      OnActivateApp(window, wParam != FALSE);
      return 0;
    case WM_SETTINGCHANGE:
      SHHandleWMSettingChange(window, wParam, lParam, &activateInfo);
      return 0;
    case WM_PAINT:
      OnPaint(window);
      // Painting comes first, so the screen is already drawn when the start-up opens a box over
      // it.
      if (GameState.phase == Boot) {
        OnFirstPaint(window);
      }
      return 0;
    case WM_HELP:
      OnHelp(window);
      return 0;
    case WM_CHAR: {
      const WCHAR character = static_cast<WCHAR>(LOWORD(wParam));
      if (!TypedByPlayer(character, lParam)) {
        return 0;
      }
      // A key taken here goes no further, so it can't also be typed into the row.
      if (TakeListeningKey(character)) {
        return 0;
      }
      // Other phases go to TakeEasyKey, which acts only on Enter, and only on the picture or the
      // high-score screen; its answer isn't needed, as nothing else wants the key.
      if (GameState.phase == Playing || GameState.phase == Result) {
        HandleCharKey(window, character);
      } else {
        TakeEasyKey(window, character);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (!TakeEasyClick(window)) {
        return DefWindowProcW(window, message, wParam, lParam);
      }
      return 0;
    case WM_CLOSE:
      // Closing the window ends a game under way: with easy keys, only
      // when the player says so.
      if (!MayEndGame(window)) {
        // Returning 0 without the default procedure keeps the window open.
        return 0;
      }
      // The default procedure destroys the window, which brings WM_DESTROY and with it the end of
      // the history entry and of the message loop. CMD_CLOSE sends WM_CLOSE as well, so it asks
      // the same question.
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_COMMAND:
      // The whole wParam goes along with its low word because OnCommand hands commands it doesn't
      // know to the default procedure unchanged.
      return OnCommand(window, LOWORD(wParam), wParam, lParam);
    case WM_TIMER:
      if (wParam == ROW_TIMER_ID) {
        OnRowTimer(window);
      }
      return 0;
    case WM_INITMENUPOPUP:
      OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
      return 0;
    case WM_JUDGEROW:
      JudgeRow(window);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}
