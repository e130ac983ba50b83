// The game record: every piece of game state, in one process-wide instance.
#pragma once

#include "platform/include/types.h"

enum GamePhase : int {
  Boot = 0,
  Idle = 1,
  WordReady = 2,
  Playing = 3,
  // there is no phase 4
  Result = 5,
  HighScores = 6,
};

enum CellMark : int {
  Unjudged = 0,
  Exact = 1,
  Present = 2,
  Absent = 3,
};

enum PlayLevel : int {
  Novice = 1,
  Player = 2,
  Pro = 3,
  Expert = 4,
};

constexpr int MAX_ROWS = 6;       // board rows including the clue row
constexpr int MAX_ROW_CHARS = 6;  // five letters and a terminating 0
constexpr int WORD_TEXT_SIZE = 28000;
constexpr int USED_WORD_FLAGS = 4000;
constexpr int BANNER_TEXT_SIZE = 256;
constexpr int LEVEL_COUNT = Expert;  // Novice to Expert

struct GameRecord {
  GamePhase phase;
  GamePhase phaseAfterResult;
  int gameNumber;
  int lives;
  int score;
  int wordLength;
  int rowCount;
  int currentRow;
  int cursorColumn;
  int rowTimeLimit;
  int rowSeconds[MAX_ROWS];
  WCHAR letters[MAX_ROWS][MAX_ROW_CHARS];
  CellMark marks[MAX_ROWS][MAX_ROW_CHARS];
  WCHAR secretWord[MAX_ROW_CHARS];
  // Two meanings. For the paint pass: 1 means the next paint leaves out the
  // background picture (after a judged row or a row that ran out, the board is
  // drawn over what the screen shows) and clears the flag. For JudgeRow: 1 on
  // entry means the row's time ran out, since OnRowTimer sets it just before
  // it sends the judging.
  int quickRepaint;
  // Two meanings in one flag: "fewer than 6 seconds are left" and "this paint
  // is the tick's own repaint of the row time". OnRowTimer sets it only around
  // that repaint, and only when the new count is below 6, so the last seconds
  // are drawn in white by the tick alone; any other paint, a full repaint
  // included, sees 0 and draws the time in red whatever it shows.
  int lowTime;
  int bannerShown;
  COLORREF bannerColor;
  WCHAR bannerText[BANNER_TEXT_SIZE];
  int soundOn;
  int level;
  int highScores[LEVEL_COUNT];
  int reservedSetting;
  int settingsAccepted;
  int wordCount;
  WCHAR wordText[WORD_TEXT_SIZE];
  int usedWords[USED_WORD_FLAGS];
};

// The one game record, zero-filled at program start.
extern GameRecord GameState;
