// The ways to play beyond the design's game: the day's run, real words only,
// use what you found and the relaxed clock. The modes of a game are fixed
// when it starts; a change of option waits for the next game.
#pragma once

#include "platform/include/types.h"

// A local date.
struct GameDate {
  int year;
  int month;
  int day;
};

// What a game's modes are, as flags; the history keeps them by name.
enum ModeFlag : int {
  MODE_DAILY = 1,       // the day's run: its words from the date
  MODE_PRACTICE = 2,    // a day's run that counts nowhere
  MODE_RELAXED = 4,     // no row clock; the time spent is shown
  MODE_REAL_WORDS = 8,  // a row must be a word of the accepted list
  MODE_USE_FOUND = 16,  // a row must keep what the rows before it found
};
constexpr int MODE_KINDS = 5;

struct ModeRecord {
  int flags;         // ModeFlag bits of the game being played
  GameDate day;      // the day's run: the day it belongs to, its start day
  int dailyDrawn;    // the day's run: words drawn so far
  int levelLimit;    // the row time limit the settings give, while a day's run has its own
  int refusalShown;  // a refused row's message stands where the banner goes
  WCHAR refusal[40];
};

// The modes in force; none until a game starts with some.
extern ModeRecord GameModes;

inline bool ModeOn(ModeFlag flag) { return (GameModes.flags & flag) != 0; }

// The level of every day's run, for every player.
constexpr int DAILY_LEVEL = 2;  // Player
constexpr int DAILY_ROW_LIMIT = 20;

// The name of each flag as the history and the trace write it, from the
// lowest bit up: "daily", "practice", "relaxed", "real-words", "use-found".
const char* ModeName(int kind);

// "2026-12-17".
void FormatGameDate(const GameDate& date, LPWSTR text, int size);
// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int DayNumber(const GameDate& date);
// Today's local date.
GameDate Today();
