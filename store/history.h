// The game history: every finished game, one line each, in a text file
// beside tirvo.ini (never inside it); docs/data.md gives the format. The game
// being played is noted word by word in memory and written when it ends, in
// whatever way it ends. Statistics are worked out from the file as it is
// read, a line at a time, without keeping the games.
#pragma once

#include "engine/game_folder.h"
#include "engine/game_modes.h"
#include "engine/game_state.h"
#include "platform/include/timer.h"
#include "platform/include/types.h"

inline constexpr LPCWSTR HISTORY_PATH = GAME_FOLDER u"history.txt";
// The version of the format this game writes; the file's first line.
constexpr int HISTORY_VERSION = 1;
// Words kept of one game; a game that goes on longer keeps its first ones.
constexpr int MAX_GAME_WORDS = 200;
// Rows a word can be found on.
constexpr int GUESS_ROWS = 5;

enum WordOutcome : char {
  WORD_FOUND = 'f',
  WORD_MISSED = 'm',
  // The game was ended (New, Abort, Exit, the window closed) during the word.
  WORD_UNFINISHED = 'u',
};

struct WordRecord {
  WordOutcome outcome;
  int row;          // the row found on, or the last row reached
  int secondsLeft;  // on that row when the word ended
  int timeOuts;     // rows of the word that ran out of time
};

enum GameEnd : int {
  END_LIVES = 0,  // no life left
  END_NEW = 1,
  END_ABORT = 2,
  END_EXIT = 3,
  END_CLOSE = 4,  // the window was closed
  END_OTHER = 5,  // a way of ending that a later version of the game wrote
};
constexpr int GAME_END_KINDS = 6;

struct GameHistoryEntry {
  SYSTEMTIME when;  // when the game ended
  int modes;        // ModeFlag bits; 0 for the design's game
  GameDate day;     // a day's run: the day it belongs to (the day it started)
  int level;
  int score;
  GameEnd end;
  int wordCount;
  WordRecord words[MAX_GAME_WORDS];
};

// The statistics of one level, since its last reset.
struct LevelStatistics {
  int games;
  int words;  // found, missed and unfinished
  int found;
  int timeOuts;
  int bestScore;
  long long scoreTotal;
  long long foundSecondsTotal;
  int currentStreak;  // words found in a row, up to the level's last word
  int bestStreak;
  int foundOnRow[GUESS_ROWS];
  int missed;  // missed and unfinished
  int endedBy[GAME_END_KINDS];
  bool hasLastGame;
  GameHistoryEntry lastGame;
};

// Days a day's run can count on: from 2000-01-01, two hundred years.
constexpr int DAILY_FIRST_YEAR = 2000;
constexpr int DAILY_DAY_SPAN = 73049;

// The day's runs that counted, since their last reset.
struct DailyStatistics {
  int daysPlayed;
  int bestScore;
  unsigned char played[(DAILY_DAY_SPAN + 7) / 8];  // a bit a day, from DAILY_FIRST_YEAR
  bool hasLastGame;                                // the latest day's run
  GameHistoryEntry lastGame;
};

// The pages of the Statistics screen: the four levels, the relaxed games,
// the day's runs.
constexpr int STATS_PAGE_RELAXED = LEVEL_COUNT + 1;
constexpr int STATS_PAGE_DAILY = LEVEL_COUNT + 2;
constexpr int STATS_PAGES = LEVEL_COUNT + 2;

struct HistoryStatistics {
  LevelStatistics levels[LEVEL_COUNT];
  LevelStatistics relaxed;  // relaxed games, at any level; never the day's runs
  DailyStatistics daily;
  // The day number (DayNumber) of the latest day's run that counted, whatever
  // was reset since; -1 for none. A day up to it is used.
  int latestDailyDay;
  int fileVersion;   // of the file's version line; 0 without one
  int damagedLines;  // skipped, and kept in the file
  int unknownLines;  // of a later version, kept in the file
  bool readFailed;   // the file is there but could not be read to its end
  bool hasLastGame;  // the file's last game, at any level
  GameHistoryEntry lastGame;
};

// What the last read of the history found.
extern HistoryStatistics Statistics;
// The last game that ended in this run; wordCount 0 and level 0 until one has.
extern GameHistoryEntry LastFinishedGame;

// Starts the run of the program with no game noted and none finished.
void ForgetGameNotes();
// Adds a line to the history that the day's run of the day has started and
// counts: the day is used from now on, however the run ends (a kill or a
// page reloaded included). False, after a box owned by the window, when it
// can't be written.
bool NoteDailyRunStarted(HWND window, const GameDate& day);
// Notes the start of a game (StartNewGame, after any game it ends).
void BeginGameHistory();
// Whether a game is being noted: it started and has not ended yet.
bool GameBeingRecorded();
// Notes a row of the current word that ran out of time.
void NoteRowTimedOut();
// Notes the end of the current word.
void NoteWordEnded(WordOutcome outcome, int row, int secondsLeft);
// Ends the game being noted, if there is one: a word still open counts as
// unfinished; the game is added to the history file. When the file can't be
// written a box owned by the window says so, and the file stays as it was.
void FinishGameHistory(HWND window, GameEnd end);

// Reads the whole history into Statistics. A missing file is an empty
// history. A damaged line is skipped with one line on the standard error
// stream; lines of a later version that this game does not know are passed
// over. Never changes the file.
void ReadHistoryStatistics();

// Whether the day's run of the date can count no more: the history holds a
// counted run of that day or of a later one. Reads the history.
bool DailyDayUsed(const GameDate& date);

// The current daily streak on the date: consecutive days played up to the
// latest one played, when that is the date, the day before it, or later (a
// clock set back); 0 otherwise. And the longest there has been.
int DailyCurrentStreak(const DailyStatistics& daily, const GameDate& today);
int DailyBestStreak(const DailyStatistics& daily);

// How many of a game's words were found.
int FoundCount(const GameHistoryEntry& game);
// The share of a level's words found, as a whole percent rounded; 0 with no words.
int FoundPercent(const LevelStatistics& stats);

// The statistics of a page (1 to STATS_PAGES but the daily page).
const LevelStatistics& PageStatistics(int page);

// Adds a line that starts the level's statistics afresh (its games stay in
// the file); false, after a box owned by the window, when it can't be written.
// A page past the levels (relaxed, daily) is reset the same way.
bool ResetLevelStatistics(HWND window, int level);

// "Novice", "Player", "Pro" or "Expert"; "Level N" for another value.
void LevelName(int level, LPWSTR buffer, int size);
// A page of the Statistics screen: a level's name, "Relaxed" or "Daily".
void PageName(int page, LPWSTR buffer, int size);
