// The Statistics screen: a full-screen dialog whose figures and chart the
// game draws itself, and the copy of a game's result to the clipboard.
#include "shell/statistics.h"

#include "engine/game_modes.h"
#include "engine/game_state.h"
#include "platform/include/clipboard.h"
#include "platform/include/dialogs.h"
#include "platform/include/drawing.h"
#include "platform/include/shell.h"
#include "platform/include/speech.h"
#include "platform/include/text.h"
#include "platform/include/window.h"
#include "render/statistics_view.h"
#include "resources/resource_ids.h"
#include "store/options.h"
#include "store/result_text.h"

// Runs the Statistics dialog and puts results on the clipboard. The dialog procedure rereads the
// history file on opening, picks a page and hands its figures to the drawing functions at each
// paint; shownLevel is the state that painting, speech, copying and resetting share. Pages change
// through ShowLevel, so the Copy button, the picture and the speech stay in step. A thread message
// hook, in place from WM_INITDIALOG to WM_DESTROY, lets the number keys speak the page from
// whichever control has the focus. shareTextOnly outlives the dialog and steers later copies too.
bool shareTextOnly = false;

namespace {

constexpr LPCWSTR CAPTION_STATISTICS = u" Statistics";

// The page shown: a level, the relaxed games or the day's runs.
int shownLevel = Novice;
WCHAR resultText[RESULT_TEXT_SIZE];

// Asks the screen, once its dialog has been introduced, to say its figures.
constexpr UINT WM_SAYFIGURES = WM_USER + 1;
// The keys that say the page again, as in play: its figures, its chart, the
// last game.
constexpr WCHAR KEY_SAY_FIGURES = u'1';
constexpr WCHAR KEY_SAY_CHART = u'2';
constexpr WCHAR KEY_SAY_LAST_GAME = u'3';
// In characters. The sentences are joined with wsprintfW, which is not told the buffer's size, so
// a phrase added to a message has to be reckoned against this limit.
constexpr int SPOKEN_SIZE = 512;

// The day's runs are kept in a structure of their own, and PageStatistics answers with the relaxed
// figures for anything that is not a level, so the daily page must be picked out first.
bool PageHasLastGame(int page) {
  return page == STATS_PAGE_DAILY ? Statistics.daily.hasLastGame : PageStatistics(page).hasLastGame;
}

// Meaningful only when PageHasLastGame is true for the page. The reference points into Statistics,
// so a later ReadHistoryStatistics changes what it shows.
const GameHistoryEntry& PageLastGame(int page) {
  return page == STATS_PAGE_DAILY ? Statistics.daily.lastGame : PageStatistics(page).lastGame;
}

HWND statisticsDialog = nullptr;
HHOOK listeningKeysHook = nullptr;

// Words found in a game: "3 of 4 words found".
void FoundInGame(const GameHistoryEntry& game, LPWSTR text) {
  wsprintfW(text, u"%d of %d words found", FoundCount(game), game.wordCount);
}

// The figures at the top of the screen, with the page's name.
void SayFigures() {
  WCHAR text[SPOKEN_SIZE];
  WCHAR name[16];
  PageName(shownLevel, name, 16);
  if (shownLevel == STATS_PAGE_DAILY) {
    const DailyStatistics& daily = Statistics.daily;
    const GameDate today = Today();
    WCHAR date[16];
    FormatGameDate(today, date, 16);
    int length = wsprintfW(text,
                           u"Daily statistics. Days played: %d. Daily streak: %d, best %d. "
                           u"Best daily score: %d. Today, %s: ",
                           daily.daysPlayed, DailyCurrentStreak(daily, today),
                           DailyBestStreak(daily), daily.bestScore, date);
    // The last run kept may be from an earlier day; only one whose day number equals today's is
    // told as today's score.
    if (daily.hasLastGame && DayNumber(daily.lastGame.day) == DayNumber(today)) {
      WCHAR found[64];
      FoundInGame(daily.lastGame, found);
      wsprintfW(text + length, u"score %d, %s.", daily.lastGame.score, found);
    } else {
      lstrcpyW(text + length, u"not played yet.");
    }
    AnnounceW(text, ANNOUNCE_POLITE);
    return;
  }
  const LevelStatistics& s = PageStatistics(shownLevel);
  if (s.games == 0) {
    // Every figure is nought, and the chart empty.
    wsprintfW(text, u"%s statistics. No games played.", name);
    AnnounceW(text, ANNOUNCE_POLITE);
    return;
  }
  WCHAR average[16];
  FormatAverage(average, s.scoreTotal, s.games);
  int length = wsprintfW(text,
                         u"%s statistics. Games played: %d. Words found: %d of %d, %d percent. "
                         u"Best score %d, average %s. Word streak: %d, best %d. ",
                         name, s.games, s.found, s.words, FoundPercent(s), s.bestScore, average,
                         s.currentStreak, s.bestStreak);
  if (s.found > 0) {
    FormatAverage(average, s.foundSecondsTotal, s.found);
    length += wsprintfW(
        text + length, u"%s: %s seconds. ",
        shownLevel == STATS_PAGE_RELAXED ? u"Average time spent" : u"Average time left", average);
  }
  wsprintfW(text + length, u"Rows timed out: %d.", s.timeOuts);
  AnnounceW(text, ANNOUNCE_POLITE);
}

// The chart: how many words were found on each row and how many missed,
// then the last game's share of them.
void SayChart() {
  if (shownLevel == STATS_PAGE_DAILY) {
    AnnounceW(u"The daily page has no chart.", ANNOUNCE_POLITE);
    return;
  }
  const LevelStatistics& s = PageStatistics(shownLevel);
  if (s.games == 0) {
    AnnounceW(u"No games played: the chart is empty.", ANNOUNCE_POLITE);
    return;
  }
  int lastGame[GUESS_ROWS + 1] = {};
  if (s.hasLastGame) {
    for (int i = 0; i < s.lastGame.wordCount; ++i) {
      const WordRecord& word = s.lastGame.words[i];
      // Slots 0 to GUESS_ROWS - 1 are the rows, and the last slot takes each word not found,
      // unfinished ones too: a word found on row 2 adds to slot 1. Accumulate counts s.missed the
      // same way, so the two halves of the message agree.
      lastGame[word.outcome == WORD_FOUND ? word.row - 1 : GUESS_ROWS] += 1;
    }
  }
  WCHAR text[SPOKEN_SIZE];
  int length = wsprintfW(text, u"Found on row 1: %d", s.foundOnRow[0]);
  for (int row = 1; row < GUESS_ROWS; ++row) {
    length += wsprintfW(text + length, u", row %d: %d", row + 1, s.foundOnRow[row]);
  }
  length += wsprintfW(text + length, u". Missed: %d.", s.missed);
  // Remembers whether a bar of the last game has been said, which chooses between the heading and
  // a comma and decides the closing full stop. Empty bars are left out: two words on row 3 and one
  // missed give "Last game: row 3: 2, missed: 1."
  bool any = false;
  for (int bar = 0; bar <= GUESS_ROWS; ++bar) {
    if (lastGame[bar] == 0) {
      continue;
    }
    length += wsprintfW(text + length, any ? u", " : u" Last game: ");
    length += bar < GUESS_ROWS ? wsprintfW(text + length, u"row %d: %d", bar + 1, lastGame[bar])
                               : wsprintfW(text + length, u"missed: %d", lastGame[bar]);
    any = true;
  }
  if (any) {
    lstrcpyW(text + length, u".");
  }
  AnnounceW(text, ANNOUNCE_POLITE);
}

// The page's last game, as Copy result would share it, in short.
void SayLastGame() {
  const bool daily = shownLevel == STATS_PAGE_DAILY;
  if (!PageHasLastGame(shownLevel)) {
    AnnounceW(daily ? u"No daily run yet." : u"No game yet.", ANNOUNCE_POLITE);
    return;
  }
  const GameHistoryEntry& game = PageLastGame(shownLevel);
  WCHAR found[64];
  FoundInGame(game, found);
  WCHAR text[SPOKEN_SIZE];
  int length = wsprintfW(text, daily ? u"Last daily run" : u"Last game");
  if (daily) {
    WCHAR date[16];
    FormatGameDate(game.day, date, 16);
    length += wsprintfW(text + length, u", %s", date);
  }
  wsprintfW(text + length, u": score %d, %s.", game.score, found);
  AnnounceW(text, ANNOUNCE_POLITE);
}

// Keys 1, 2 and 3 on the Statistics screen, whichever control has the focus.
LRESULT ListeningKeysFilter(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  // A WH_MSGFILTER hook sees the dialog's messages before they are dispatched. WM_CHAR goes to the
  // focused control, so both the dialog and its direct children are accepted; returning 1 keeps
  // the digit from reaching that control, while other keys go on down the hook chain.
  if (code >= 0 && message != nullptr && message->message == WM_CHAR &&
      statisticsDialog != nullptr &&
      (message->hwnd == statisticsDialog || GetParent(message->hwnd) == statisticsDialog)) {
    switch (static_cast<WCHAR>(message->wParam)) {
      case KEY_SAY_FIGURES:
        SayFigures();
        return 1;
      case KEY_SAY_CHART:
        SayChart();
        return 1;
      case KEY_SAY_LAST_GAME:
        SayLastGame();
        return 1;
      default:
        break;
    }
  }
  return CallNextHookEx(listeningKeysHook, code, wParam, lParam);
}

// Shows a page; its figures are said too, but as the screen opens only once
// the dialog has been introduced.
void ShowLevel(HWND dialog, int level, bool say = true) {
  // Set before the rest, since the repaint and SayFigures both read it.
  shownLevel = level;
  EnableWindow(GetDlgItem(dialog, CTL_STATS_COPY), PageHasLastGame(level) ? TRUE : FALSE);
  InvalidateRect(dialog, nullptr, FALSE);
  if (say) {
    SayFigures();
  }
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
  // The reset is a line added to the file, not a change in memory, so the figures are built again
  // from the file. If the line could not be written, the old figures stay and the page is simply
  // shown again.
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
    // The terminating null is copied too, as CF_UNICODETEXT needs it: a result of 40 characters
    // takes 41 WCHARs, 82 bytes.
    const UINT bytes = static_cast<UINT>((length + 1) * sizeof(WCHAR));
    HLOCAL memory = LocalAlloc(LMEM_FIXED, bytes);
    if (memory != nullptr) {
      // LMEM_FIXED memory has its own address as its handle, so it can be written without a lock.
      WCHAR* text = static_cast<WCHAR*>(memory);
      for (int i = 0; i <= length; ++i) {
        text[i] = resultText[i];
      }
      // Once SetClipboardData succeeds the memory belongs to the clipboard and must not be freed;
      // it is freed here only on a refusal.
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
      // Must come before ShowLevel, which looks up whether the page has a last game to decide on
      // the Copy button.
      ReadHistoryStatistics();
      SendDlgItemMessageW(dialog, CTL_STATS_TEXT_ONLY, BM_SETCHECK,
                          shareTextOnly ? BST_CHECKED : BST_UNCHECKED, 0);
      // The page of the game played last: the day's run, a relaxed game, or
      // the level of the settings.
      ShowLevel(dialog,
                ModeOn(MODE_DAILY) && !ModeOn(MODE_PRACTICE)             ? STATS_PAGE_DAILY
                : ModeOn(MODE_RELAXED)                                   ? STATS_PAGE_RELAXED
                : GameState.level >= Novice && GameState.level <= Expert ? GameState.level
                                                                         : Novice,
                false);
      // Set before the hook goes in, as ListeningKeysFilter passes keys on while it is null.
      statisticsDialog = dialog;
      listeningKeysHook =
          SetWindowsHookExW(WH_MSGFILTER, ListeningKeysFilter, nullptr, GetCurrentThreadId());
      // Posted, not called, so that the figures are spoken after WM_INITDIALOG has returned.
      PostMessageW(dialog, WM_SAYFIGURES, 0, 0);
      return TRUE;
    }
    case WM_SAYFIGURES:
      SayFigures();
      return TRUE;
    case WM_DESTROY:
      if (listeningKeysHook != nullptr) {
        UnhookWindowsHookEx(listeningKeysHook);
        listeningKeysHook = nullptr;
      }
      statisticsDialog = nullptr;
      return FALSE;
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
          // The pages form a ring from Novice to STATS_PAGES, the last page's number: going back
          // from Novice, 1, lands on STATS_PAGES, and going on from there returns to Novice.
          ShowLevel(dialog, shownLevel == Novice ? STATS_PAGES : shownLevel - 1);
          return TRUE;
        case CTL_STATS_NEXT:
          ShowLevel(dialog, shownLevel == STATS_PAGES ? Novice : shownLevel + 1);
          return TRUE;
        case CTL_STATS_COPY:
          // Checked again although the button is disabled without a game, because PageLastGame
          // does not check.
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
