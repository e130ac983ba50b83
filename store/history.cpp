// The game history file: noting a game as it is played, adding it to the
// file when it ends, and reading the file back into statistics.
#include "store/history.h"

#include "engine/game_modes.h"
#include "engine/game_texts.h"
#include "platform/include/dialogs.h"
#include "platform/include/file.h"
#include "platform/include/text.h"

// Keeps the game history as lines of text and derives the figures from it. During play the Note
// functions fill runningGame between BeginGameHistory and FinishGameHistory, which turns it into
// one line and appends it. ReadHistoryStatistics replays the file from the top into Statistics; a
// reset line clears what a page has gathered so far, so the order of lines matters and old games
// stay in the file. Functions that append do not touch Statistics, and a caller wanting new
// figures has to read the file again. The writers and the parser share one format and must change
// together.
HistoryStatistics Statistics;
GameHistoryEntry LastFinishedGame;

namespace {

constexpr int LINE_SIZE = 8192;
constexpr int CHUNK_SIZE = 4096;

// The game being played, as far as it has gone.
GameHistoryEntry runningGame;
bool recording = false;
// Words of the running game that have ended, kept or not.
int wordsEnded = 0;
// Rows of the current word that ran out of time.
int pendingTimeOuts = 0;

// Buffers of the file's reading and writing, and the game a line is read into.
char chunk[CHUNK_SIZE];
// Shared by reading and by composing a new line. AppendToHistory copies the old file through chunk
// while the new line waits here, so the two buffers must stay separate, and ReadHistoryStatistics
// must not run between composing and appending.
char line[LINE_SIZE];
GameHistoryEntry lineGame;

// Indexed by GameEnd and written to the file as words, so an entry's position has to match its
// enum value, and a changed word would make older lines read as END_OTHER.
const char* const END_NAMES[GAME_END_KINDS] = {"lives", "new", "abort", "exit", "close", "other"};

// ---- Writing text into a byte buffer.

struct ByteText {
  char* bytes;
  int size;
  int length;
};

void Put(ByteText& text, char c) {
  if (text.length < text.size) {
    text.bytes[text.length++] = c;
  }
}

void Put(ByteText& text, const char* s) {
  while (*s != 0) {
    Put(text, *s++);
  }
}

// Digits come out lowest first, are padded with noughts, then written backwards: 7 with two digits
// is held as '7', '0' and written 07. The do loop runs at least once, so nought is written as 0.
void PutNumber(ByteText& text, long long value, int minimumDigits = 1) {
  if (value < 0) {
    Put(text, '-');
    value = -value;
  }
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && count < 24);
  while (count < minimumDigits && count < 24) {
    digits[count++] = '0';
  }
  while (count > 0) {
    Put(text, digits[--count]);
  }
}

void PutDate(ByteText& text, const GameDate& date) {
  PutNumber(text, date.year, 4);
  Put(text, '-');
  PutNumber(text, date.month, 2);
  Put(text, '-');
  PutNumber(text, date.day, 2);
}

void PutWhen(ByteText& text, const SYSTEMTIME& when) {
  PutNumber(text, when.wYear, 4);
  Put(text, '-');
  PutNumber(text, when.wMonth, 2);
  Put(text, '-');
  PutNumber(text, when.wDay, 2);
  Put(text, 'T');
  PutNumber(text, when.wHour, 2);
  Put(text, ':');
  PutNumber(text, when.wMinute, 2);
  Put(text, ':');
  PutNumber(text, when.wSecond, 2);
}

// ---- Reading a line: a cursor over its bytes.

struct Cursor {
  // The bytes run from at up to, but not including, end; no null marks the end, so AtEnd has to be
  // asked before a byte is read.
  const char* at;
  const char* end;
};

bool AtEnd(const Cursor& c) { return c.at >= c.end; }

bool Take(Cursor& c, char expected) {
  if (!AtEnd(c) && *c.at == expected) {
    ++c.at;
    return true;
  }
  return false;
}

bool TakeWord(Cursor& c, const char* word) {
  const char* at = c.at;
  while (*word != 0) {
    if (at >= c.end || *at != *word) {
      return false;
    }
    ++at;
    ++word;
  }
  c.at = at;
  return true;
}

// Plain decimal digits, at least one and at most nine.
bool TakeNumber(Cursor& c, int& value, int fixedDigits = 0) {
  int digits = 0;
  value = 0;
  while (!AtEnd(c) && *c.at >= '0' && *c.at <= '9' && digits < 9) {
    value = value * 10 + (*c.at - '0');
    ++c.at;
    ++digits;
  }
  // Nine digits keep the value, at most 999,999,999, inside an int; a tenth digit waiting here
  // makes the number refused, not cut short.
  if (!AtEnd(c) && *c.at >= '0' && *c.at <= '9') {
    return false;
  }
  return digits > 0 && (fixedDigits == 0 || digits == fixedDigits);
}

// The token up to the next space: its start and length; the cursor stays
// on the space.
Cursor TakeToken(Cursor& c) {
  while (!AtEnd(c) && *c.at == ' ') {
    ++c.at;
  }
  Cursor token{c.at, c.at};
  while (!AtEnd(c) && *c.at != ' ') {
    ++c.at;
  }
  token.end = c.at;
  return token;
}

// Works on a copy and needs the match to end with the token, so games is not taken for game.
bool TokenIs(const Cursor& token, const char* word) {
  Cursor c = token;
  return TakeWord(c, word) && AtEnd(c);
}

// A date, YYYY-MM-DD.
bool TakeDate(Cursor& c, GameDate& date) {
  int year = 0;
  int month = 0;
  int day = 0;
  if (!TakeNumber(c, year, 4) || !Take(c, '-') || !TakeNumber(c, month, 2) || !Take(c, '-') ||
      !TakeNumber(c, day, 2) || month < 1 || month > 12 || day < 1 || day > 31) {
    return false;
  }
  date = GameDate{year, month, day};
  return true;
}

// Mode names joined by commas; a name a later version adds is passed over.
bool TakeModes(Cursor& c, int& modes) {
  modes = 0;
  while (!AtEnd(c)) {
    Cursor name{c.at, c.at};
    while (!AtEnd(c) && *c.at != ',') {
      ++c.at;
    }
    name.end = c.at;
    if (name.at == name.end) {
      return false;
    }
    for (int kind = 0; kind < MODE_KINDS; ++kind) {
      if (TokenIs(name, ModeName(kind))) {
        modes |= 1 << kind;
      }
    }
    if (!AtEnd(c)) {
      ++c.at;  // the comma
      if (AtEnd(c)) {
        return false;
      }
    }
  }
  return true;
}

bool TakeWhen(Cursor& c, SYSTEMTIME& when) {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  const bool ok = TakeNumber(c, year, 4) && Take(c, '-') && TakeNumber(c, month, 2) &&
                  Take(c, '-') && TakeNumber(c, day, 2) && Take(c, 'T') && TakeNumber(c, hour, 2) &&
                  Take(c, ':') && TakeNumber(c, minute, 2) && Take(c, ':') &&
                  TakeNumber(c, second, 2) && AtEnd(c);
  if (!ok || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
      second > 60) {
    return false;
  }
  when = SYSTEMTIME{};
  when.wYear = static_cast<WORD>(year);
  when.wMonth = static_cast<WORD>(month);
  when.wDay = static_cast<WORD>(day);
  when.wHour = static_cast<WORD>(hour);
  when.wMinute = static_cast<WORD>(minute);
  when.wSecond = static_cast<WORD>(second);
  return true;
}

// One word: outcome, row, '.', seconds left, '.', rows timed out (f2.17.1).
bool TakeWord(Cursor& c, WordRecord& word) {
  if (AtEnd(c)) {
    return false;
  }
  const char outcome = *c.at++;
  if (outcome != WORD_FOUND && outcome != WORD_MISSED && outcome != WORD_UNFINISHED) {
    return false;
  }
  word.outcome = static_cast<WordOutcome>(outcome);
  // The row has to be within 1 to GUESS_ROWS because Accumulate uses row - 1 as an index. In
  // f2.17.1 the word was found on row 2 with 17 seconds left, and one row had timed out.
  return TakeNumber(c, word.row) && word.row >= 1 && word.row <= GUESS_ROWS && Take(c, '.') &&
         TakeNumber(c, word.secondsLeft) && word.secondsLeft <= 999 && Take(c, '.') &&
         TakeNumber(c, word.timeOuts) && word.timeOuts <= GUESS_ROWS;
}

bool TakeWords(Cursor& c, GameHistoryEntry& game) {
  game.wordCount = 0;
  while (!AtEnd(c)) {
    // Each word but the first needs a comma before it, so a comma at the end of the list leads to
    // a failed TakeWord. An empty list is accepted as no words.
    if (game.wordCount > 0 && !Take(c, ',')) {
      return false;
    }
    WordRecord word{};
    if (!TakeWord(c, word)) {
      return false;
    }
    if (game.wordCount < MAX_GAME_WORDS) {
      game.words[game.wordCount++] = word;
    }
  }
  return true;
}

// The rest of a game line after "game": its time, then name=value fields in
// any order. Fields a later version adds are passed over.
bool ParseGame(Cursor c, GameHistoryEntry& game) {
  Cursor when = TakeToken(c);
  if (!TakeWhen(when, game.when)) {
    return false;
  }
  bool haveLevel = false;
  bool haveScore = false;
  bool haveEnd = false;
  bool haveWords = false;
  for (Cursor field = TakeToken(c); field.at < field.end; field = TakeToken(c)) {
    if (TakeWord(field, "level=")) {
      haveLevel = TakeNumber(field, game.level) && AtEnd(field);
      if (!haveLevel) {
        return false;
      }
    } else if (TakeWord(field, "score=")) {
      haveScore = TakeNumber(field, game.score) && AtEnd(field);
      if (!haveScore) {
        return false;
      }
    } else if (TakeWord(field, "end=")) {
      // An end this program does not know becomes END_OTHER and the line still counts; an empty
      // end= leaves haveEnd false and the line damaged.
      game.end = END_OTHER;
      for (int kind = 0; kind < END_OTHER; ++kind) {
        if (TokenIs(field, END_NAMES[kind])) {
          game.end = static_cast<GameEnd>(kind);
        }
      }
      haveEnd = !AtEnd(field);
    } else if (TakeWord(field, "mode=")) {
      if (!TakeModes(field, game.modes)) {
        return false;
      }
    } else if (TakeWord(field, "day=")) {
      if (!TakeDate(field, game.day) || !AtEnd(field)) {
        return false;
      }
    } else if (TakeWord(field, "words=")) {
      haveWords = TakeWords(field, game);
      if (!haveWords) {
        return false;
      }
    }
  }
  // A day's run names its day.
  const bool dayNamed = (game.modes & MODE_DAILY) == 0 || game.day.year != 0;
  return haveLevel && haveScore && haveEnd && haveWords && dayNamed;
}

// Copies just the words in use, not the whole array. Entries of to past its wordCount may still
// hold words of an earlier game, so readers must stop at wordCount.
void CopyGame(GameHistoryEntry& to, const GameHistoryEntry& from) {
  to.when = from.when;
  to.modes = from.modes;
  to.day = from.day;
  to.level = from.level;
  to.score = from.score;
  to.end = from.end;
  to.wordCount = from.wordCount;
  for (int i = 0; i < from.wordCount; ++i) {
    to.words[i] = from.words[i];
  }
}

// The bit of a day in the days played; -1 outside the days kept.
int DayIndex(const GameDate& date) {
  const int index = DayNumber(date) - DayNumber(GameDate{DAILY_FIRST_YEAR, 1, 1});
  return index >= 0 && index < DAILY_DAY_SPAN ? index : -1;
}

// One bit for each day, eight to a byte: index 10 is bit 2 of byte 1. An index out of range counts
// as not played, which stops DailyCurrentStreak when it counts back past index 0.
bool DayPlayed(const DailyStatistics& daily, int index) {
  return index >= 0 && index < DAILY_DAY_SPAN &&
         (daily.played[index / 8] & (1 << (index % 8))) != 0;
}

// A day whose run counts: played, and used for good.
void MarkDailyDay(const GameDate& day) {
  const int number = DayNumber(day);
  // Kept outside Statistics.daily, so a reset of the daily page does not free a day already used.
  Statistics.latestDailyDay =
      number > Statistics.latestDailyDay ? number : Statistics.latestDailyDay;
  DailyStatistics& d = Statistics.daily;
  const int index = DayIndex(day);
  // A run can leave both a started line and a game line; the bit makes the day count once.
  if (index >= 0 && !DayPlayed(d, index)) {
    d.played[index / 8] = static_cast<unsigned char>(d.played[index / 8] | (1 << (index % 8)));
    d.daysPlayed += 1;
  }
}

// A day's run that counted.
void AccumulateDaily(const GameHistoryEntry& game) {
  MarkDailyDay(game.day);
  DailyStatistics& d = Statistics.daily;
  d.bestScore = game.score > d.bestScore ? game.score : d.bestScore;
  if (!d.hasLastGame || DayNumber(game.day) >= DayNumber(d.lastGame.day)) {
    d.hasLastGame = true;
    CopyGame(d.lastGame, game);
  }
}

void Accumulate(const GameHistoryEntry& game) {
  Statistics.hasLastGame = true;
  CopyGame(Statistics.lastGame, game);
  // Tested before the daily mode, so a practised daily run marks no day. It is still the last
  // game, set above.
  if ((game.modes & MODE_PRACTICE) != 0) {
    return;  // kept in the file, counted nowhere
  }
  if ((game.modes & MODE_DAILY) != 0) {
    AccumulateDaily(game);
    return;
  }
  if (game.level < Novice || game.level > Expert) {
    return;  // kept in the file, counted at no level
  }
  // Relaxed games of every level share one set of figures; otherwise levels 1 to 4 go to indexes 0
  // to 3.
  LevelStatistics& s =
      (game.modes & MODE_RELAXED) != 0 ? Statistics.relaxed : Statistics.levels[game.level - 1];
  s.games += 1;
  s.scoreTotal += game.score;
  s.bestScore = s.games == 1 || game.score > s.bestScore ? game.score : s.bestScore;
  s.endedBy[game.end] += 1;
  for (int i = 0; i < game.wordCount; ++i) {
    const WordRecord& word = game.words[i];
    s.words += 1;
    s.timeOuts += word.timeOuts;
    if (word.outcome == WORD_FOUND) {
      s.found += 1;
      s.foundOnRow[word.row - 1] += 1;
      s.foundSecondsTotal += word.secondsLeft;
      // The streak runs on from game to game: three found at the end of one and two at the start
      // of the next make five. A missed or unfinished word sets it back to nought.
      s.currentStreak += 1;
      s.bestStreak = s.currentStreak > s.bestStreak ? s.currentStreak : s.bestStreak;
    } else {
      s.missed += 1;
      s.currentStreak = 0;
    }
  }
  s.hasLastGame = true;
  CopyGame(s.lastGame, game);
}

void ReportDamagedLine(int number) {
  WCHAR text[128];
  wsprintfW(text,
            u"Tirvo: line %d of the game history is damaged; it is skipped and kept in the file",
            number);
  OutputDebugStringW(text);
}

void ReadLine(const char* bytes, int length, bool overlong, int number) {
  while (length > 0 && (bytes[length - 1] == '\r' || bytes[length - 1] == ' ')) {
    --length;
  }
  // An overlong line skips this test, so it is reported even when it starts with #.
  if (!overlong && (length == 0 || bytes[0] == '#')) {
    return;
  }
  Cursor c{bytes, bytes + length};
  const Cursor kind = TakeToken(c);
  bool understood = false;
  // Only the first LINE_SIZE bytes are here. They could look like a whole game with a number cut
  // short, so they are not parsed at all.
  if (overlong) {
    understood = false;
  } else if (TokenIs(kind, "tirvo-history")) {
    Cursor version = TakeToken(c);
    int value = 0;
    understood = TakeNumber(version, value) && AtEnd(version);
    if (understood && value > Statistics.fileVersion) {
      Statistics.fileVersion = value;
    }
  } else if (TokenIs(kind, "game")) {
    // Cleared first, since mode= and day= may be absent and would otherwise keep the values of the
    // game before.
    lineGame = GameHistoryEntry{};
    understood = ParseGame(c, lineGame);
    if (understood) {
      Accumulate(lineGame);
    }
  } else if (TokenIs(kind, "started")) {
    // A day's run that counts has started: its day is used, whatever
    // becomes of the run.
    Cursor when = TakeToken(c);
    Cursor mode = TakeToken(c);
    Cursor field = TakeToken(c);
    SYSTEMTIME ignored{};
    GameDate day{};
    understood = TakeWhen(when, ignored) && TokenIs(mode, "mode=daily") &&
                 TakeWord(field, "day=") && TakeDate(field, day) && AtEnd(field);
    if (understood) {
      MarkDailyDay(day);
    }
  } else if (TokenIs(kind, "reset")) {
    Cursor when = TakeToken(c);
    SYSTEMTIME ignored{};
    Cursor field = TakeToken(c);
    int level = 0;
    understood = TakeWhen(when, ignored) && TakeWord(field, "level=") && TakeNumber(field, level) &&
                 AtEnd(field);
    // The pages past the levels: level=0 and the page's mode.
    Cursor page = TakeToken(c);
    // A reset clears what the lines above it added; games below it count afresh. Level 0 with a
    // mode this program does not know is understood but clears nothing.
    if (understood && level >= Novice && level <= Expert) {
      Statistics.levels[level - 1] = LevelStatistics{};
    } else if (understood && level == 0 && TokenIs(page, "mode=relaxed")) {
      Statistics.relaxed = LevelStatistics{};
    } else if (understood && level == 0 && TokenIs(page, "mode=daily")) {
      Statistics.daily = DailyStatistics{};
    }
  } else if (Statistics.fileVersion > HISTORY_VERSION) {
    // fileVersion comes from a version line read earlier; without a later version there, an
    // unknown kind falls through and is counted as damaged.
    Statistics.unknownLines += 1;  // a kind of line of a later version
    return;
  }
  if (!understood) {
    Statistics.damagedLines += 1;
    ReportDamagedLine(number);
  }
}

// Adds one line to the history: the file is written anew beside the old one,
// a copy of every byte of the old file followed by the line, and replaces it
// only once all of it is on the disk. A kill at any moment leaves the old file
// or the new one, whole.
bool AppendToHistory(const char* text, int length) {
  HANDLE source = CreateFileW(HISTORY_PATH, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE target = CreateFileW(HISTORY_PATH, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (target == INVALID_HANDLE_VALUE) {
    CloseHandle(source);
    return false;
  }
  bool written = true;
  bool copied = true;
  bool any = false;
  char last = '\n';
  while (source != INVALID_HANDLE_VALUE && written) {
    DWORD count = 0;
    if (!ReadFile(source, chunk, CHUNK_SIZE, &count, nullptr)) {
      copied = false;
      break;
    }
    if (count == 0) {
      break;
    }
    any = true;
    last = chunk[count - 1];
    written = WriteFile(target, chunk, count, nullptr, nullptr) != FALSE;
  }
  CloseHandle(source);
  if (!copied) {
    // What is there could not be read whole: the new file is never closed,
    // so it never replaces the old one, and the platform throws it away.
    return false;
  }
  if (written && !any) {
    ByteText version{chunk, CHUNK_SIZE, 0};
    Put(version, "tirvo-history ");
    PutNumber(version, HISTORY_VERSION);
    Put(version, '\n');
    written = WriteFile(target, chunk, static_cast<DWORD>(version.length), nullptr, nullptr);
  } else if (written && last != '\n') {
    // Ends a last line that lacks its newline, so the new line does not run into it.
    written = WriteFile(target, "\n", 1, nullptr, nullptr) != FALSE;
  }
  if (written) {
    written = WriteFile(target, text, static_cast<DWORD>(length), nullptr, nullptr) != FALSE;
  }
  return CloseHandle(target) != FALSE && written;
}

void ReportWriteError(HWND window) {
  MessageBoxW(window, TEXT_HISTORY_WRITE_ERROR, CAPTION_FILE_WRITE_ERROR, MB_OK);
}

}  // namespace

void ForgetGameNotes() {
  recording = false;
  wordsEnded = 0;
  pendingTimeOuts = 0;
  LastFinishedGame = GameHistoryEntry{};
}

// The day is used from the moment this line is in the file, before the run has a result.
// Statistics still lacks it until the file is read again.
bool NoteDailyRunStarted(HWND window, const GameDate& day) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  ByteText text{line, LINE_SIZE, 0};
  Put(text, "started ");
  PutWhen(text, now);
  Put(text, " mode=daily day=");
  PutDate(text, day);
  Put(text, '\n');
  if (!AppendToHistory(line, text.length)) {
    ReportWriteError(window);
    return false;
  }
  return true;
}

void BeginGameHistory() {
  runningGame = GameHistoryEntry{};
  // A daily run has one fixed level whatever the settings say. Level, modes and day are taken at
  // the start, so later changes to the settings do not reach this game's line.
  runningGame.level = ModeOn(MODE_DAILY) ? DAILY_LEVEL : GameState.level;
  runningGame.modes = GameModes.flags;
  runningGame.day = GameModes.day;
  recording = true;
  wordsEnded = 0;
  pendingTimeOuts = 0;
}

bool GameBeingRecorded() { return recording; }

void NoteRowTimedOut() {
  if (recording) {
    pendingTimeOuts += 1;
  }
}

void NoteWordEnded(WordOutcome outcome, int row, int secondsLeft) {
  if (!recording) {
    return;
  }
  // Words beyond the array are not stored, but wordsEnded still goes up, because FinishGameHistory
  // compares it with GameState.gameNumber.
  if (runningGame.wordCount < MAX_GAME_WORDS) {
    // Seconds below nought are stored as nought, as the parser reads no minus sign.
    runningGame.words[runningGame.wordCount++] =
        WordRecord{outcome, row, secondsLeft < 0 ? 0 : secondsLeft, pendingTimeOuts};
  }
  wordsEnded += 1;
  pendingTimeOuts = 0;
}

void FinishGameHistory(HWND window, GameEnd end) {
  if (!recording) {
    return;
  }
  // A word that was drawn and has not ended is left unfinished.
  if (wordsEnded < GameState.gameNumber) {
    // With gameNumber at 3 and two words ended, the third is noted here. A current row outside the
    // grid is stored as the last row, as the parser refuses others.
    const int row = GameState.currentRow >= 1 && GameState.currentRow <= GUESS_ROWS
                        ? GameState.currentRow
                        : GUESS_ROWS;
    NoteWordEnded(WORD_UNFINISHED, row, GameState.rowSeconds[row]);
  }
  // Cleared only now, because NoteWordEnded ignores words when nothing is being recorded.
  recording = false;
  runningGame.score = GameState.score;
  runningGame.end = end;
  GetLocalTime(&runningGame.when);
  // Taken before the file is written, so the result is at hand even when the write fails.
  CopyGame(LastFinishedGame, runningGame);

  ByteText text{line, LINE_SIZE, 0};
  Put(text, "game ");
  PutWhen(text, runningGame.when);
  Put(text, " level=");
  PutNumber(text, runningGame.level);
  Put(text, " score=");
  PutNumber(text, runningGame.score);
  Put(text, " end=");
  Put(text, END_NAMES[end]);
  if (runningGame.modes != 0) {
    Put(text, " mode=");
    bool first = true;
    for (int kind = 0; kind < MODE_KINDS; ++kind) {
      if ((runningGame.modes & (1 << kind)) != 0) {
        Put(text, first ? "" : ",");
        Put(text, ModeName(kind));
        first = false;
      }
    }
  }
  if ((runningGame.modes & MODE_DAILY) != 0) {
    Put(text, " day=");
    PutDate(text, runningGame.day);
  }
  Put(text, " words=");
  for (int i = 0; i < runningGame.wordCount; ++i) {
    const WordRecord& word = runningGame.words[i];
    if (i > 0) {
      Put(text, ',');
    }
    Put(text, static_cast<char>(word.outcome));
    PutNumber(text, word.row);
    Put(text, '.');
    PutNumber(text, word.secondsLeft);
    Put(text, '.');
    PutNumber(text, word.timeOuts);
  }
  Put(text, '\n');
  if (!AppendToHistory(line, text.length)) {
    ReportWriteError(window);
  }
}

void ReadHistoryStatistics() {
  Statistics = HistoryStatistics{};
  Statistics.latestDailyDay = -1;
  HANDLE file = CreateFileW(HISTORY_PATH, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return;  // no history yet
  }
  int length = 0;
  bool overlong = false;
  int number = 0;
  for (;;) {
    DWORD count = 0;
    if (!ReadFile(file, chunk, CHUNK_SIZE, &count, nullptr)) {
      // The lines read so far stay counted, and readFailed tells that the figures are not whole.
      Statistics.readFailed = true;
      break;
    }
    if (count == 0) {
      break;
    }
    // A line may run across two chunks; line and length carry it over, and a newline ends it.
    // Blank and # lines are numbered too, so a reported number matches the file.
    for (DWORD i = 0; i < count; ++i) {
      const char c = chunk[i];
      if (c == '\n') {
        ReadLine(line, length, overlong, ++number);
        length = 0;
        overlong = false;
      } else if (length < LINE_SIZE) {
        line[length++] = c;
      } else {
        overlong = true;
      }
    }
  }
  if (length > 0 || overlong) {
    ReadLine(line, length, overlong, ++number);
  }
  CloseHandle(file);
}

// Adds a line and leaves the earlier games in the file; the caller has to read the history again
// to see the effect. The relaxed page is written as level=0 mode=relaxed, the form ReadLine looks
// for.
bool ResetLevelStatistics(HWND window, int level) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  ByteText text{line, LINE_SIZE, 0};
  Put(text, "reset ");
  PutWhen(text, now);
  Put(text, " level=");
  PutNumber(text, level >= Novice && level <= Expert ? level : 0);
  if (level == STATS_PAGE_RELAXED) {
    Put(text, " mode=relaxed");
  } else if (level == STATS_PAGE_DAILY) {
    Put(text, " mode=daily");
  }
  Put(text, '\n');
  if (!AppendToHistory(line, text.length)) {
    ReportWriteError(window);
    return false;
  }
  return true;
}

void LevelName(int level, LPWSTR buffer, int size) {
  static const LPCWSTR NAMES[LEVEL_COUNT] = {u"Novice", u"Player", u"Pro", u"Expert"};
  if (size < 16) {
    return;
  }
  if (level >= Novice && level <= Expert) {
    lstrcpyW(buffer, NAMES[level - 1]);
  } else {
    wsprintfW(buffer, u"Level %d", level);
  }
}

void PageName(int page, LPWSTR buffer, int size) {
  if (size < 16) {
    return;
  }
  if (page == STATS_PAGE_RELAXED) {
    lstrcpyW(buffer, u"Relaxed");
  } else if (page == STATS_PAGE_DAILY) {
    lstrcpyW(buffer, u"Daily");
  } else {
    LevelName(page, buffer, size);
  }
}

// Any page that is not a level gives the relaxed figures, the daily page too, so callers handle
// that page first.
const LevelStatistics& PageStatistics(int page) {
  if (page >= Novice && page <= Expert) {
    return Statistics.levels[page - 1];
  }
  return Statistics.relaxed;
}

// Reads the whole file again, which also renews Statistics. Days before the latest run count as
// used as well: after a run on the 10th, the 9th is closed and the 11th open, so a clock set back
// opens nothing.
bool DailyDayUsed(const GameDate& date) {
  ReadHistoryStatistics();
  return Statistics.latestDailyDay >= DayNumber(date);
}

int DailyCurrentStreak(const DailyStatistics& daily, const GameDate& today) {
  // The latest day played: the streak lives while it is today or yesterday
  // (or later, when the clock was set back).
  int latest = -1;
  for (int index = DAILY_DAY_SPAN - 1; index >= 0 && latest < 0; --index) {
    latest = DayPlayed(daily, index) ? index : -1;
  }
  // Worked out without DayIndex, whose -1 outside the span would pass for a day just before the
  // first. With the latest day at 40, a today of 41 keeps the streak and 42 ends it.
  const int todayIndex = DayNumber(today) - DayNumber(GameDate{DAILY_FIRST_YEAR, 1, 1});
  if (latest < 0 || latest < todayIndex - 1) {
    return 0;
  }
  int streak = 0;
  for (int index = latest; DayPlayed(daily, index); --index) {
    streak += 1;
  }
  return streak;
}

int DailyBestStreak(const DailyStatistics& daily) {
  int best = 0;
  int run = 0;
  for (int index = 0; index < DAILY_DAY_SPAN; ++index) {
    run = DayPlayed(daily, index) ? run + 1 : 0;
    best = run > best ? run : best;
  }
  return best;
}

int FoundCount(const GameHistoryEntry& game) {
  int found = 0;
  for (int i = 0; i < game.wordCount; ++i) {
    found += game.words[i].outcome == WORD_FOUND ? 1 : 0;
  }
  return found;
}

int FoundPercent(const LevelStatistics& stats) {
  // Half the divisor is added to round to the nearest: 2 of 3 gives (200 + 1) / 3 = 67. 100LL
  // makes the product a long long, so a large count does not overflow an int.
  return stats.words > 0 ? static_cast<int>((stats.found * 100LL + stats.words / 2) / stats.words)
                         : 0;
}
