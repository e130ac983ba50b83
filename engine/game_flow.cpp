// The flow of a game from word to word.
#include "engine/game_flow.h"

#include "engine/colors.h"
#include "engine/countdown.h"
#include "engine/game_modes.h"
#include "engine/game_state.h"
#include "engine/game_texts.h"
#include "engine/sounds.h"
#include "engine/word_list.h"
#include "platform/include/file.h"
#include "platform/include/text.h"
#include "platform/include/timer.h"
#include "platform/include/window.h"
#include "store/history.h"
#include "store/options.h"

namespace {

// A fresh board and word, the first row waiting for its first letter; the
// first paint starts the row.
void BeginWord() {
  ResetBoard();
  GameState.currentRow = 1;
  GameState.cursorColumn = 0;
  GameState.phase = WordReady;
}

// The modes the options ask for, for a game that starts now.
int OptionModes() {
  return (OptionOn(OPTION_RELAXED) ? MODE_RELAXED : 0) |
         (OptionOn(OPTION_REAL_WORDS) ? MODE_REAL_WORDS : 0) |
         (OptionOn(OPTION_USE_FOUND) ? MODE_USE_FOUND : 0);
}

// Tells the trace which modes a game starts with; the design's game, with
// none, says nothing.
void ReportModes() {
  if (GameModes.flags == 0) {
    return;
  }
  WCHAR text[128];
  int length = wsprintfW(text, u"Tirvo: a game starts with:");
  for (int kind = 0; kind < MODE_KINDS; ++kind) {
    if ((GameModes.flags & (1 << kind)) == 0) {
      continue;
    }
    text[length++] = u' ';
    for (const char* name = ModeName(kind); *name != 0; ++name) {
      text[length++] = static_cast<WCHAR>(*name);
    }
    text[length] = 0;
    if ((1 << kind) == MODE_DAILY) {
      text[length++] = u' ';
      FormatGameDate(GameModes.day, text + length, 16);
      length = lstrlenW(text);
    }
  }
  OutputDebugStringW(text);
}

// The window's own title, kept while a day's run names itself there.
WCHAR ownTitle[64];

// The title bar names the day's run and its date while it is played, and
// the game again once a game of another kind starts.
void ShowRunInTitle(HWND window, int previousFlags) {
  if ((previousFlags & MODE_DAILY) == 0 && ModeOn(MODE_DAILY)) {
    GetWindowTextW(window, ownTitle, 64);
  }
  if (ModeOn(MODE_DAILY)) {
    WCHAR date[16];
    FormatGameDate(GameModes.day, date, 16);
    WCHAR title[64];
    wsprintfW(title, ModeOn(MODE_PRACTICE) ? u"Daily %s practice" : u"Tirvo daily %s", date);
    SetWindowTextW(window, title);
  } else if ((previousFlags & MODE_DAILY) != 0) {
    SetWindowTextW(window, ownTitle);
  }
}

// Ends the game under way and starts one with these modes.
void StartGameWithModes(HWND window, int flags, const GameDate& day) {
  if (GameState.phase != Boot) {
    KillTimer(window, ROW_TIMER_ID);
  }
  FinishGameHistory(window, END_NEW);
  // A day's run plays at its own level; the next game goes back to the
  // level of the settings.
  if ((GameModes.flags & MODE_DAILY) != 0) {
    GameState.rowTimeLimit = GameModes.levelLimit;
  }
  const int levelLimit = GameState.rowTimeLimit;
  const int previousFlags = GameModes.flags;
  GameModes = ModeRecord{};
  GameModes.flags = flags;
  GameModes.day = day;
  GameModes.levelLimit = levelLimit;
  if ((flags & MODE_DAILY) != 0) {
    GameState.rowTimeLimit = DAILY_ROW_LIMIT;
  }
  ReportModes();
  ShowRunInTitle(window, previousFlags);
  BeginGameHistory();
  GameState.bannerShown = 0;
  GameState.quickRepaint = 0;
  GameState.gameNumber = 1;
  GameState.lives = 3;
  GameState.score = 0;
  BeginWord();
}

}  // namespace

void SetProgramStartValues() {
  GameState.phase = Boot;
  GameState.wordLength = 5;
  GameState.rowCount = 6;
  GameState.rowTimeLimit = 20;
  GameState.quickRepaint = 0;
  GameState.bannerShown = 0;
  GameState.soundOn = 1;
  GameState.lowTime = 0;
  for (int& used : GameState.usedWords) {
    used = 0;
  }
  GameModes = ModeRecord{};
  ForgetGameNotes();
}

void StartNewGame(HWND window) {
  // No game starts with a word that can't be typed.
  if (!WordListReady(window)) {
    return;
  }
  StartGameWithModes(window, OptionModes(), GameDate{});
}

void StartDailyRun(HWND window) {
  const GameDate today = Today();
  if (!PrepareDailyWords(window, today)) {
    return;
  }
  // The game under way ends first, so that a day's run it was is in the
  // history when the day is looked up.
  FinishGameHistory(window, END_NEW);
  // The counted run is the design's timed game at its level; a day already
  // used is practice, with the player's clock. The day is used as soon as
  // its run starts; when that can't be kept, the run is practice, so that
  // no day is given twice.
  const bool counts = !DailyDayUsed(today) && NoteDailyRunStarted(window, today);
  const int flags = counts ? MODE_DAILY | (OptionModes() & ~MODE_RELAXED)
                           : MODE_DAILY | MODE_PRACTICE | OptionModes();
  StartGameWithModes(window, flags, today);
}

void ResetBoard() {
  // A relaxed row counts the seconds spent from 0.
  const int start = ModeOn(MODE_RELAXED) ? 0 : GameState.rowTimeLimit;
  for (int row = 0; row < GameState.rowCount; ++row) {
    GameState.rowSeconds[row] = start;
  }
  for (int row = 0; row < GameState.rowCount; ++row) {
    for (int column = 0; column < GameState.wordLength; ++column) {
      GameState.letters[row][column] = u' ';
      GameState.marks[row][column] = Unjudged;
    }
    GameState.letters[row][GameState.wordLength] = 0;
  }
  DrawSecretWord(GameState.secretWord);
}

void AdvanceToNextWord() {
  GameState.gameNumber += 1;
  if (GameState.gameNumber % 5 == 0) {
    GameState.lives += 1;
    PlayGameSound(SOUND_DING);
    lstrcpyW(GameState.bannerText, TEXT_BONUS_LIFE);
    GameState.bannerColor = CLR_WHITE;
    GameState.bannerShown = 1;
  }
  BeginWord();
}

void FullRepaint(HWND window) {
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}
