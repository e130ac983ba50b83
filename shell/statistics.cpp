// The Statistics screen: a full-screen dialog whose figures and chart the
// game draws itself, and the copy of a game's result to the clipboard.
#include "shell/statistics.h"

#include "engine/game_modes.h"
#include "engine/game_state.h"
#include "platform/include/clipboard.h"
#include "platform/include/dialogs.h"
#include "platform/include/drawing.h"
#include "platform/include/shell.h"
#include "platform/include/text.h"
#include "platform/include/window.h"
#include "render/statistics_view.h"
#include "resources/resource_ids.h"
#include "store/options.h"
#include "store/result_text.h"

bool shareTextOnly = false;

namespace {

constexpr LPCWSTR CAPTION_STATISTICS = u" Statistics";

// The page shown: a level, the relaxed games or the day's runs.
int shownLevel = Novice;
WCHAR resultText[RESULT_TEXT_SIZE];

bool PageHasLastGame(int page) {
  return page == STATS_PAGE_DAILY ? Statistics.daily.hasLastGame : PageStatistics(page).hasLastGame;
}

const GameHistoryEntry& PageLastGame(int page) {
  return page == STATS_PAGE_DAILY ? Statistics.daily.lastGame : PageStatistics(page).lastGame;
}

void ShowLevel(HWND dialog, int level) {
  shownLevel = level;
  EnableWindow(GetDlgItem(dialog, CTL_STATS_COPY), PageHasLastGame(level) ? TRUE : FALSE);
  InvalidateRect(dialog, nullptr, FALSE);
}

void AskAndReset(HWND dialog) {
  WCHAR name[16];
  PageName(shownLevel, name, 16);
  WCHAR question[128];
  wsprintfW(question, u"Reset the %s statistics?\nThe games stay in the history file.", name);
  if (MessageBoxW(dialog, question, CAPTION_STATISTICS,
                  MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
    return;
  }
  if (ResetLevelStatistics(dialog, shownLevel)) {
    ReadHistoryStatistics();
  }
  ShowLevel(dialog, shownLevel);
}

}  // namespace

bool CopyResultToClipboard(HWND window, const GameHistoryEntry& game) {
  const ResultMarks marks = shareTextOnly                    ? MARKS_TEXT_ONLY
                            : OptionOn(OPTION_HIGH_CONTRAST) ? MARKS_HIGH_CONTRAST
                                                             : MARKS_DESIGN;
  const int length = FormatGameResult(game, marks, resultText, RESULT_TEXT_SIZE);
  bool copied = false;
  if (OpenClipboard(window)) {
    EmptyClipboard();
    const UINT bytes = static_cast<UINT>((length + 1) * sizeof(WCHAR));
    HLOCAL memory = LocalAlloc(LMEM_FIXED, bytes);
    if (memory != nullptr) {
      WCHAR* text = static_cast<WCHAR*>(memory);
      for (int i = 0; i <= length; ++i) {
        text[i] = resultText[i];
      }
      copied = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
      if (!copied) {
        LocalFree(memory);
      }
    }
    CloseClipboard();
  }
  if (!copied) {
    MessageBoxW(window, u"The result could not be copied to the clipboard", u" Tirvo", MB_OK);
  }
  return copied;
}

INT_PTR StatisticsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      SHINITDLGINFO info;
      info.dwMask = SHIDIM_FLAGS;
      info.hDlg = dialog;
      info.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
      SHInitDialog(&info);
      ReadHistoryStatistics();
      SendDlgItemMessageW(dialog, CTL_STATS_TEXT_ONLY, BM_SETCHECK,
                          shareTextOnly ? BST_CHECKED : BST_UNCHECKED, 0);
      // The page of the game played last: the day's run, a relaxed game, or
      // the level of the settings.
      ShowLevel(dialog, ModeOn(MODE_DAILY) && !ModeOn(MODE_PRACTICE) ? STATS_PAGE_DAILY
                        : ModeOn(MODE_RELAXED)                       ? STATS_PAGE_RELAXED
                        : GameState.level >= Novice && GameState.level <= Expert ? GameState.level
                                                                                 : Novice);
      return TRUE;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(dialog, &paint);
      RECT client;
      GetClientRect(dialog, &client);
      if (shownLevel == STATS_PAGE_DAILY) {
        DrawDailyStatisticsScreen(dc, client, Statistics.daily, Today());
      } else {
        DrawStatisticsScreen(dc, client, shownLevel, PageStatistics(shownLevel));
      }
      EndPaint(dialog, &paint);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
          EndDialog(dialog, LOWORD(wParam));
          return TRUE;
        case CTL_STATS_PREVIOUS:
          ShowLevel(dialog, shownLevel == Novice ? STATS_PAGES : shownLevel - 1);
          return TRUE;
        case CTL_STATS_NEXT:
          ShowLevel(dialog, shownLevel == STATS_PAGES ? Novice : shownLevel + 1);
          return TRUE;
        case CTL_STATS_COPY:
          if (PageHasLastGame(shownLevel)) {
            CopyResultToClipboard(dialog, PageLastGame(shownLevel));
          }
          return TRUE;
        case CTL_STATS_TEXT_ONLY:
          shareTextOnly =
              SendDlgItemMessageW(dialog, CTL_STATS_TEXT_ONLY, BM_GETCHECK, 0, 0) == BST_CHECKED;
          return TRUE;
        case CTL_STATS_RESET:
          AskAndReset(dialog);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}
