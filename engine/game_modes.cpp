// The modes of the game being played.
#include "engine/game_modes.h"

#include "platform/include/text.h"
#include "platform/include/timer.h"

// Keeps the running game's modes in one shared record, and turns mode bits and dates into text or
// day counts.
ModeRecord GameModes;

const char* ModeName(int kind) {
  static const char* const NAMES[MODE_KINDS] = {"daily", "practice", "relaxed", "real-words",
                                                "use-found"};
  // kind is a bit's position, not its flag: 3 names MODE_REAL_WORDS, 1 << 3.
  return kind >= 0 && kind < MODE_KINDS ? NAMES[kind] : "";
}

void FormatGameDate(const GameDate& date, LPWSTR text, int size) {
  // A smaller buffer is left untouched, not even terminated.
  if (size < 16) {
    return;
  }
  wsprintfW(text, u"%04d-%02d-%02d", date.year, date.month, date.day);
}

int DayNumber(const GameDate& date) {
  // Days from the civil calendar, counted in eras of 400 years from March.
  const int y = date.year - (date.month <= 2 ? 1 : 0);
  // Rounds down for negative years too: -1 gives era -1, keeping yearOfEra within 0 to 399.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yearOfEra = y - era * 400;
  // Starting in March puts the leap day last; 1 January is day 306.
  const int dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 1970-01-01 gives 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

GameDate Today() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return GameDate{now.wYear, now.wMonth, now.wDay};
}
