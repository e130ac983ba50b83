// The menu commands, each checked against the phase of the game before it
// acts. Around every box that could stand in front of a running row, the
// row timer is stopped and started again, so the row doesn't run down while
// the box is open; the About refusal is the one exception.
#include "shell/commands.h"

#include "engine/announcements.h"
#include "engine/countdown.h"
#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "engine/letter_entry.h"
#include "engine/path_lines.h"
#include "engine/sounds.h"
#include "platform/include/dialogs.h"
#include "platform/include/file.h"
#include "platform/include/resources.h"
#include "platform/include/shell.h"
#include "platform/include/speech.h"
#include "platform/include/text.h"
#include "platform/include/timer.h"
#include "platform/include/window.h"
#include "render/primitives.h"
#include "resources/resource_ids.h"
#include "shell/dialog_procs.h"
#include "shell/shell_fields.h"
#include "shell/statistics.h"
#include "store/history.h"
#include "store/options.h"
#include "store/settings.h"

namespace {

constexpr LPCWSTR CAPTION_TIRVO = u" Tirvo";
constexpr LPCWSTR CAPTION_ABOUT = u" About";
constexpr LPCWSTR CAPTION_ABORT = u" Abort";
constexpr LPCWSTR CAPTION_HELP = u" Help";

// Characters of the help page's path as the desktop names it.
constexpr DWORD HELP_PATH_SIZE = 512;

// True while the About refusal is open: the one box behind which the row
// keeps running down.
bool rowRunsBehindBox = false;

bool NoGameRunning() { return GameState.phase == Idle || GameState.phase == HighScores; }

void StopRowTimer(HWND window) { KillTimer(window, ROW_TIMER_ID); }

void RestartRowTimer(HWND window) { SetTimer(window, ROW_TIMER_ID, ROW_TIMER_PERIOD, nullptr); }

// A refusal that holds the clock while a row runs.
void RefuseHoldingTheClock(HWND window, LPCWSTR text) {
  if (GameState.phase == Playing) {
    StopRowTimer(window);
  }
  MessageBoxW(window, text, CAPTION_TIRVO, MB_OK);
  if (GameState.phase == Playing) {
    RestartRowTimer(window);
  }
}

void RunDialog(HWND window, WORD number, DLGPROC procedure) {
  HRSRC resource = FindResourceW(hInst, MAKEINTRESOURCEW(number), RT_DIALOG);
  const auto* dialogTemplate = static_cast<const DLGTEMPLATE*>(LoadResource(hInst, resource));
  DialogBoxIndirectParamW(hInst, dialogTemplate, window, procedure, 0);
}

void OnAbout(HWND window) {
  if (NoGameRunning()) {
    RunDialog(window, DLG_ABOUT, AboutDlgProc);
  } else {
    // The row keeps running down behind this box.
    rowRunsBehindBox = true;
    MessageBoxW(window, u"Finish the game first", CAPTION_ABOUT, MB_OK);
    rowRunsBehindBox = false;
  }
}

void OnScores(HWND window) {
  if (NoGameRunning()) {
    GameState.phase = HighScores;
    GameState.quickRepaint = 0;
    FullRepaint(window);
    AnnounceHighScores();
  } else {
    RefuseHoldingTheClock(window, u"Finish the game first.");
  }
}

void OnSettings(HWND window) {
  if (NoGameRunning()) {
    RunDialog(window, DLG_SETTINGS, SettingsDlgProc);
    if (GameState.settingsAccepted) {
      SaveSettings(window);
      AnnounceLevel();
    }
  } else {
    RefuseHoldingTheClock(window, u"Finish the game first");
  }
}

void OnPause(HWND window) {
  if (GameState.phase != Playing) {
    return;
  }
  StopRowTimer(window);
  MessageBoxW(window, u"Paused - OK to continue", CAPTION_TIRVO, MB_OK);
  RestartRowTimer(window);
}

// The options beyond the design's, open in every phase; a running row waits
// while the dialog is open. The screen is painted again when its look changed.
void OnMoreOptions(HWND window) {
  const bool rowRuns = GameState.phase == Playing;
  if (rowRuns) {
    StopRowTimer(window);
  }
  const OptionsRecord before = PlayerOptions;
  RunDialog(window, DLG_MORE_OPTIONS, MoreOptionsDlgProc);
  bool changed = false;
  for (int option = 0; option < OPTION_COUNT; ++option) {
    changed = changed || PlayerOptions.on[option] != before.on[option];
  }
  if (changed) {
    SaveOptions(window, before);
  }
  SetSpeechWanted(OptionOn(OPTION_SPEAK) ? TRUE : FALSE);
  if (PlayerOptions.on[OPTION_HIGH_CONTRAST] != before.on[OPTION_HIGH_CONTRAST] ||
      PlayerOptions.on[OPTION_COLOUR_KEYBOARD] != before.on[OPTION_COLOUR_KEYBOARD]) {
    FullRepaint(window);
  }
  if (rowRuns && GameState.phase == Playing) {
    RestartRowTimer(window);
  }
}

// The Statistics screen, open in every phase; a running row waits while it
// is open.
void OnStatistics(HWND window) {
  const bool rowRuns = GameState.phase == Playing;
  if (rowRuns) {
    StopRowTimer(window);
  }
  RunDialog(window, DLG_STATISTICS, StatisticsDlgProc);
  if (rowRuns && GameState.phase == Playing) {
    RestartRowTimer(window);
  }
}

// Ctrl+C on the screens after a game (its game-over banner, the empty board,
// the high scores): its result goes to the clipboard; the
// history's last game before any game of this run has ended.
void OnCopyResult(HWND window) {
  const bool gameOver =
      (GameState.phase == Result && GameState.phaseAfterResult == Idle) || NoGameRunning();
  if (!gameOver || GameBeingRecorded()) {
    return;
  }
  if (LastFinishedGame.level != 0) {
    CopyResultToClipboard(window, LastFinishedGame);
    return;
  }
  ReadHistoryStatistics();
  if (Statistics.hasLastGame) {
    CopyResultToClipboard(window, Statistics.lastGame);
  }
}

void OnSound(HWND window) {
  if (GameState.soundOn != 0) {
    GameState.soundOn = 0;
  } else {
    GameState.soundOn = 1;
    PlaySoundW(SOUND_DING, nullptr, SND_ASYNC);
  }
  SaveSettings(window);
}

void OnAbort(HWND window) {
  if (GameState.phase == Playing) {
    StopRowTimer(window);
  }
  const int answer = MessageBoxW(window, u"Sure you wanna ABORT the game?", CAPTION_ABORT,
                                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  if (answer == IDYES) {
    FinishGameHistory(window, END_ABORT);
    GameState.phase = Idle;
    GameState.quickRepaint = 0;
    GameState.bannerShown = 0;
    FullRepaint(window);
    AnnounceTitleScreen(false);
  }
  if (GameState.phase == Playing) {
    RestartRowTimer(window);
  }
}

// The main window, and Ctrl+Q alone, for easy keys in the nested loops.
HWND easyKeysWindow = nullptr;
HACCEL easyKeysAccelerators = nullptr;

// A message of a box, dialog or menu loop: with easy keys on, Ctrl+Q closes
// the window from there too, as it does from the game itself.
LRESULT EasyKeysFilter(int code, WPARAM wParam, LPARAM lParam) {
  MSG* message = reinterpret_cast<MSG*>(lParam);
  if (code >= 0 && OptionOn(OPTION_EASY_KEYS) && message != nullptr &&
      TranslateAcceleratorW(easyKeysWindow, easyKeysAccelerators, message)) {
    return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A game is under way: a word is on the board, or its result waits for
// Enter before the next word.
bool GameUnderWay() {
  return GameState.phase == WordReady || GameState.phase == Playing ||
         (GameState.phase == Result && GameState.phaseAfterResult == Playing);
}

// The high-score screen gives way to the picture, as after Abort.
void LeaveHighScores(HWND window) {
  GameState.phase = Idle;
  GameState.quickRepaint = 0;
  GameState.bannerShown = 0;
  FullRepaint(window);
  AnnounceTitleScreen(false);
}

// The help viewer could not be started: a box names the page's file, which
// any browser opens. A running row holds its clock behind it, unless a box
// that holds it (or the About refusal, which holds none) is open already.
void TellWhereHelpIs(HWND window) {
  WCHAR path[HELP_PATH_SIZE];
  HANDLE page = CreateFileW(HELP_PAGE_PATH, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  const DWORD named = GetFinalPathNameByHandleW(page, path, HELP_PATH_SIZE, 0);
  CloseHandle(page);
  WCHAR text[2 * HELP_PATH_SIZE + 128];
  if (named == 0 || named >= HELP_PATH_SIZE) {
    lstrcpyW(text, u"The help page can't be shown: Tirvo.htm is missing from the game's files.");
  } else {
    lstrcpyW(text, u"The help page can't be shown here. Open it in a browser:\n");
    CopyPathInLines(text + lstrlenW(text), path);
  }
  const bool holdClock = GameState.phase == Playing && IsWindowEnabled(window);
  if (holdClock) {
    StopRowTimer(window);
  }
  MessageBoxW(window, text, CAPTION_HELP, MB_OK);
  if (holdClock && GameState.phase == Playing) {
    RestartRowTimer(window);
  }
}

}  // namespace

LRESULT OnCommand(HWND window, WORD command, WPARAM wParam, LPARAM lParam) {
  switch (command) {
    case CMD_CLOSE:
      SendMessageW(window, WM_CLOSE, 0, 0);
      return 0;
    case CMD_ABOUT:
      OnAbout(window);
      return 0;
    case CMD_SCORES:
      OnScores(window);
      return 0;
    case CMD_SETTINGS:
      OnSettings(window);
      return 0;
    case CMD_NEW:
      if (MayEndGame(window)) {
        StartNewGame(window);
        FullRepaint(window);
      }
      return 0;
    case CMD_DAILY:
      if (MayEndGame(window)) {
        StartDailyRun(window);
        FullRepaint(window);
      }
      return 0;
    case CMD_EXIT:
      if (MayEndGame(window)) {
        FinishGameHistory(window, END_EXIT);
        DeleteBoldFont();
        PostQuitMessage(0);
      }
      return 0;
    case CMD_PAUSE:
      OnPause(window);
      return 0;
    case CMD_SOUND:
      OnSound(window);
      return 0;
    case CMD_ABORT:
      OnAbort(window);
      return 0;
    case CMD_MORE_OPTIONS:
      OnMoreOptions(window);
      return 0;
    case CMD_STATISTICS:
      OnStatistics(window);
      return 0;
    case CMD_COPY_RESULT:
      OnCopyResult(window);
      return 0;
    case CMD_HELP:
      OnHelp(window);
      return 0;
    default:
      return DefWindowProcW(window, WM_COMMAND, wParam, lParam);
  }
}

void OnInitMenuPopup(HMENU popup) {
  CheckMenuItem(popup, CMD_SOUND,
                MF_BYCOMMAND | (GameState.soundOn != 0 ? MF_CHECKED : MF_UNCHECKED));
}

void OnActivateApp(HWND window, bool active) {
  // Only a running row is paused, and only while no box that holds its clock
  // (a disabled window) is open: the About refusal holds none.
  if (active || !OptionOn(OPTION_PAUSE_WHEN_AWAY) || GameState.phase != Playing) {
    return;
  }
  if (IsWindowEnabled(window) || rowRunsBehindBox) {
    OnPause(window);
  }
}

void SetUpEasyKeys(HWND window) {
  easyKeysWindow = window;
  easyKeysAccelerators = LoadAcceleratorsW(hInst, MAKEINTRESOURCEW(ACCEL_EASY_KEYS));
  SetWindowsHookExW(WH_MSGFILTER, EasyKeysFilter, nullptr, GetCurrentThreadId());
}

bool MayEndGame(HWND window) {
  if (!OptionOn(OPTION_EASY_KEYS) || !GameUnderWay()) {
    return true;
  }
  const bool rowRuns = GameState.phase == Playing && IsWindowEnabled(window);
  if (rowRuns) {
    StopRowTimer(window);
  }
  const int answer = MessageBoxW(window, u"End this game?", CAPTION_TIRVO,
                                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  if (answer != IDYES && rowRuns && GameState.phase == Playing) {
    RestartRowTimer(window);
  }
  return answer == IDYES;
}

bool TakeEasyKey(HWND window, WCHAR character) {
  if (!OptionOn(OPTION_EASY_KEYS) || character != KEY_ENTER) {
    return false;
  }
  if (GameState.phase == HighScores) {
    LeaveHighScores(window);
    return true;
  }
  if (GameState.phase == Idle) {
    StartNewGame(window);
    FullRepaint(window);
    return true;
  }
  return false;
}

bool TakeEasyClick(HWND window) {
  if (!OptionOn(OPTION_EASY_KEYS) || GameState.phase != HighScores) {
    return false;
  }
  LeaveHighScores(window);
  return true;
}

void OnHelp(HWND window) {
  WCHAR commandLine[64];
  lstrcpyW(commandLine, HELP_TOPIC);
  if (!CreateProcessW(HELP_VIEWER, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      nullptr, nullptr)) {
    TellWhereHelpIs(window);
  }
}
