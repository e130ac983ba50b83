// The game history: every finished game, one line each, in a text file
// beside tirvo.ini (never inside it); docs/data.md gives the format. The game
// being played is noted word by word in memory and written when it ends, in
// whatever way it ends. Statistics are worked out from the file as it is
// read, a line at a time, without keeping the games.
#pragma once

#include "engine/game_folder.h"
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

struct HistoryStatistics {
  LevelStatistics levels[LEVEL_COUNT];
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

// Adds a line that starts the level's statistics afresh (its games stay in
// the file); false, after a box owned by the window, when it can't be written.
bool ResetLevelStatistics(HWND window, int level);

// "Novice", "Player", "Pro" or "Expert"; "Level N" for another value.
void LevelName(int level, LPWSTR buffer, int size);
