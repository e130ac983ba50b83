// What the game says to a player who listens.
#include "engine/announcements.h"

#include "engine/game_state.h"
#include "platform/include/speech.h"
#include "platform/include/text.h"
#include "store/history.h"
#include "store/options.h"

namespace {

// Room for the longest text: the whole board, five rows of summaries.
constexpr int SPOKEN_TEXT_SIZE = 1024;
constexpr int SPOKEN_PART_SIZE = 128;

// Adds text at the end of buffer, as much as fits.
void AppendSpoken(LPWSTR buffer, int size, LPCWSTR text) {
  int length = lstrlenW(buffer);
  while (length < size - 1 && *text != 0) {
    buffer[length++] = *text++;
  }
  buffer[length] = 0;
}

// "No lives" (it begins a sentence), "1 life" or "2 lives".
void AppendLives(LPWSTR buffer, int size, int lives) {
  WCHAR part[SPOKEN_PART_SIZE];
  if (lives <= 0) {
    lstrcpyW(part, u"No lives");
  } else {
    wsprintfW(part, lives == 1 ? u"%d life" : u"%d lives", lives);
  }
  AppendSpoken(buffer, size, part);
}

// The secret word spelt out: "C R A N E".
void AppendSpeltWord(LPWSTR buffer, int size) {
  for (int place = 0; place < GameState.wordLength; ++place) {
    const WCHAR letter[3] = {GameState.secretWord[place],
                             place + 1 < GameState.wordLength ? u' ' : u'\0', 0};
    AppendSpoken(buffer, size, letter);
  }
}

// Whether the row marks the letter right or elsewhere in some place.
bool FoundInRow(int row, WCHAR letter) {
  for (int column = 0; column < GameState.wordLength; ++column) {
    if (GameState.letters[row][column] == letter && GameState.marks[row][column] != Absent) {
      return true;
    }
  }
  return false;
}

// Whether a cell is the first of the row marked not in the word with its letter.
bool FirstAbsent(int row, int column) {
  const WCHAR letter = GameState.letters[row][column];
  if (GameState.marks[row][column] != Absent) {
    return false;
  }
  for (int before = 0; before < column; ++before) {
    if (GameState.letters[row][before] == letter && GameState.marks[row][before] == Absent) {
      return false;
    }
  }
  return true;
}

// Which cells of a row each part of its summary names.
bool IsRight(int row, int column) { return GameState.marks[row][column] == Exact; }
bool IsElsewhere(int row, int column) { return GameState.marks[row][column] == Present; }
// A letter not in the word at all, named once however often it was typed.
bool IsNotInWord(int row, int column) {
  return FirstAbsent(row, column) && !FoundInRow(row, GameState.letters[row][column]);
}
// A letter typed more often than the word has it: right or elsewhere in one
// place, and none left for another.
bool IsNoMore(int row, int column) {
  return FirstAbsent(row, column) && FoundInRow(row, GameState.letters[row][column]);
}

// The letters of a row's cells that `names` picks, as a list: "A, T, E".
// False when none.
bool AppendLetters(LPWSTR buffer, int size, int row, bool (*names)(int row, int column)) {
  bool any = false;
  for (int column = 0; column < GameState.wordLength; ++column) {
    const WCHAR letter = GameState.letters[row][column];
    if (letter == u' ' || !names(row, column)) {
      continue;
    }
    if (any) {
      AppendSpoken(buffer, size, u", ");
    }
    const WCHAR text[2] = {letter, 0};
    AppendSpoken(buffer, size, text);
    any = true;
  }
  return any;
}

void SayPolitely(LPCWSTR text) { AnnounceW(text, ANNOUNCE_POLITE); }

// The keys that start a new game from a screen between games: the Game menu
// opens with New highlighted.
constexpr LPCWSTR NEW_GAME_KEYS = u" Alt+G, then Enter, starts a new game.";

}  // namespace

void RowSummary(int row, LPWSTR buffer, int size) {
  WCHAR part[SPOKEN_PART_SIZE];
  wsprintfW(part, u"Row %d: ", row);
  buffer[0] = 0;
  AppendSpoken(buffer, size, part);
  bool typed = false;
  for (int column = 0; column < GameState.wordLength; ++column) {
    const WCHAR letter[2] = {GameState.letters[row][column], 0};
    if (letter[0] == u' ') {
      continue;
    }
    if (typed) {
      AppendSpoken(buffer, size, u" ");
    }
    AppendSpoken(buffer, size, letter);
    typed = true;
  }
  if (!typed) {
    AppendSpoken(buffer, size, u"nothing typed.");
    return;
  }
  AppendSpoken(buffer, size, u".");
  // Each kind of mark in turn. A letter typed twice where the word has it
  // once is right or elsewhere in one place and "No more E" at the end,
  // never "E not in the word" beside "E right".
  struct Part {
    bool (*names)(int row, int column);
    LPCWSTR before;
    LPCWSTR after;
  };
  static const Part PARTS[] = {{IsRight, u" ", u" right."},
                               {IsElsewhere, u" ", u" elsewhere."},
                               {IsNotInWord, u" ", u" not in the word."},
                               {IsNoMore, u" No more ", u"."}};
  for (const Part& said : PARTS) {
    WCHAR letters[SPOKEN_PART_SIZE];
    letters[0] = 0;
    if (AppendLetters(letters, SPOKEN_PART_SIZE, row, said.names)) {
      AppendSpoken(buffer, size, said.before);
      AppendSpoken(buffer, size, letters);
      AppendSpoken(buffer, size, said.after);
    }
  }
}

void AnnounceWordStart() {
  WCHAR text[SPOKEN_TEXT_SIZE];
  text[0] = 0;
  if (GameState.gameNumber == 1) {
    AppendSpoken(text, SPOKEN_TEXT_SIZE, u"New game, ");
    AppendLives(text, SPOKEN_TEXT_SIZE, GameState.lives);
    AppendSpoken(text, SPOKEN_TEXT_SIZE, u". ");
  }
  WCHAR part[SPOKEN_PART_SIZE];
  wsprintfW(part, u"Word %d starts with %c. %d seconds a row.", GameState.gameNumber,
            GameState.secretWord[0], GameState.rowTimeLimit);
  AppendSpoken(text, SPOKEN_TEXT_SIZE, part);
  SayPolitely(text);
}

void AnnounceBonusLife() {
  WCHAR text[SPOKEN_PART_SIZE];
  lstrcpyW(text, u"You earned a life: ");
  AppendLives(text, SPOKEN_PART_SIZE, GameState.lives);
  AppendSpoken(text, SPOKEN_PART_SIZE, u".");
  SayPolitely(text);
}

void AnnounceRow(int row) {
  WCHAR text[SPOKEN_TEXT_SIZE];
  RowSummary(row, text, SPOKEN_TEXT_SIZE);
  SayPolitely(text);
}

void AnnounceTimeUp() {
  WCHAR text[SPOKEN_PART_SIZE];
  lstrcpyW(text, u"Time is up. ");
  AppendLives(text, SPOKEN_PART_SIZE, GameState.lives);
  AppendSpoken(text, SPOKEN_PART_SIZE, u" left.");
  SayPolitely(text);
}

void AnnounceWordFound(int gained) {
  WCHAR text[SPOKEN_TEXT_SIZE];
  lstrcpyW(text, u"Found: ");
  AppendSpeltWord(text, SPOKEN_TEXT_SIZE);
  WCHAR part[SPOKEN_PART_SIZE];
  wsprintfW(part, u". %d points, score %d. Enter for the next word.", gained, GameState.score);
  AppendSpoken(text, SPOKEN_TEXT_SIZE, part);
  SayPolitely(text);
}

void AnnounceWordMissed() {
  WCHAR text[SPOKEN_TEXT_SIZE];
  lstrcpyW(text, u"Missed. The word was ");
  AppendSpeltWord(text, SPOKEN_TEXT_SIZE);
  AppendSpoken(text, SPOKEN_TEXT_SIZE, u". ");
  AppendLives(text, SPOKEN_TEXT_SIZE, GameState.lives);
  AppendSpoken(text, SPOKEN_TEXT_SIZE, u" left. Enter for the next word.");
  SayPolitely(text);
}

void AnnounceGameOver() {
  WCHAR text[SPOKEN_TEXT_SIZE];
  lstrcpyW(text, u"Game over. The word was ");
  AppendSpeltWord(text, SPOKEN_TEXT_SIZE);
  WCHAR part[SPOKEN_PART_SIZE];
  wsprintfW(part, u". Final score %d. Enter, then New in the Game menu (Alt+G) for a new game.",
            GameState.score);
  AppendSpoken(text, SPOKEN_TEXT_SIZE, part);
  SayPolitely(text);
}

void AnnounceTyped(WCHAR letter) {
  const WCHAR text[2] = {letter, 0};
  AnnounceW(text, ANNOUNCE_ECHO);
}

void AnnounceErased(WCHAR letter) {
  WCHAR text[SPOKEN_PART_SIZE];
  wsprintfW(text, u"%c erased", letter);
  AnnounceW(text, ANNOUNCE_ECHO);
}

void AnnounceClockWarning() {
  WCHAR text[SPOKEN_PART_SIZE];
  wsprintfW(text, u"%d seconds left.", GameState.rowSeconds[GameState.currentRow]);
  AnnounceW(text, ANNOUNCE_URGENT);
}

void AnnounceHighScores() {
  WCHAR text[SPOKEN_TEXT_SIZE];
  lstrcpyW(text, u"High scores.");
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    WCHAR name[16];
    LevelName(Novice + level, name, 16);
    WCHAR part[SPOKEN_PART_SIZE];
    wsprintfW(part, u" %s %d.", name, GameState.highScores[level]);
    AppendSpoken(text, SPOKEN_TEXT_SIZE, part);
  }
  // With easy keys Enter leaves them for the title screen; else only a new
  // game (or Abort) does.
  AppendSpoken(text, SPOKEN_TEXT_SIZE,
               OptionOn(OPTION_EASY_KEYS) ? u" Enter leaves them." : NEW_GAME_KEYS);
  SayPolitely(text);
}

void AnnounceLevel() {
  if (GameState.level < Novice || GameState.level > Expert) {
    return;
  }
  WCHAR name[16];
  LevelName(GameState.level, name, 16);
  WCHAR text[SPOKEN_PART_SIZE];
  wsprintfW(text, u"Level: %s, %d seconds a row.", name, GameState.rowTimeLimit);
  SayPolitely(text);
}

void AnnounceTitleScreen(bool afterGameOver) {
  WCHAR text[SPOKEN_TEXT_SIZE];
  if (afterGameOver) {
    wsprintfW(text, u"Title screen. The game is over, final score %d.", GameState.score);
  } else {
    lstrcpyW(text, u"Title screen, no game running.");
  }
  // With easy keys Enter starts a game from here; else the Game menu opens
  // on New.
  AppendSpoken(text, SPOKEN_TEXT_SIZE,
               OptionOn(OPTION_EASY_KEYS) ? u" Enter starts a new game." : NEW_GAME_KEYS);
  SayPolitely(text);
}

namespace {

void SayBoard() {
  WCHAR text[SPOKEN_TEXT_SIZE];
  WCHAR part[SPOKEN_PART_SIZE];
  wsprintfW(part, u"Word %d. Known: ", GameState.gameNumber);
  lstrcpyW(text, part);
  for (int column = 0; column < GameState.wordLength; ++column) {
    const WCHAR letter = GameState.letters[0][column];
    if (column > 0) {
      AppendSpoken(text, SPOKEN_TEXT_SIZE, u", ");
    }
    if (GameState.marks[0][column] == Exact && letter != u' ') {
      const WCHAR known[2] = {letter, 0};
      AppendSpoken(text, SPOKEN_TEXT_SIZE, known);
    } else {
      AppendSpoken(text, SPOKEN_TEXT_SIZE, u"blank");
    }
  }
  AppendSpoken(text, SPOKEN_TEXT_SIZE, u".");
  // The rows judged so far, then what is typed on the row that runs.
  const int judged = GameState.phase == Playing ? GameState.currentRow : GameState.rowCount;
  for (int row = 1; row < judged && row < GameState.rowCount; ++row) {
    if (GameState.marks[row][0] == Unjudged) {
      break;
    }
    WCHAR summary[SPOKEN_TEXT_SIZE / 4];
    RowSummary(row, summary, SPOKEN_TEXT_SIZE / 4);
    AppendSpoken(text, SPOKEN_TEXT_SIZE, u" ");
    AppendSpoken(text, SPOKEN_TEXT_SIZE, summary);
  }
  if (GameState.phase == Playing) {
    wsprintfW(part, u" Row %d, typed: ", GameState.currentRow);
    AppendSpoken(text, SPOKEN_TEXT_SIZE, part);
    if (GameState.cursorColumn == 0) {
      AppendSpoken(text, SPOKEN_TEXT_SIZE, u"nothing");
    }
    for (int column = 0; column < GameState.cursorColumn; ++column) {
      const WCHAR letter[3] = {u' ', GameState.letters[GameState.currentRow][column], 0};
      AppendSpoken(text, SPOKEN_TEXT_SIZE, column == 0 ? letter + 1 : letter);
    }
    AppendSpoken(text, SPOKEN_TEXT_SIZE, u".");
  }
  SayPolitely(text);
}

void SayTimeLeft() {
  WCHAR text[SPOKEN_PART_SIZE];
  if (GameState.phase != Playing) {
    lstrcpyW(text, u"No row is running.");
  } else {
    wsprintfW(text, u"%d seconds left on row %d.", GameState.rowSeconds[GameState.currentRow],
              GameState.currentRow);
  }
  SayPolitely(text);
}

void SayScoreAndLives() {
  WCHAR text[SPOKEN_PART_SIZE];
  wsprintfW(text, u"Score %d. ", GameState.score);
  AppendLives(text, SPOKEN_PART_SIZE, GameState.lives);
  WCHAR part[SPOKEN_PART_SIZE];
  wsprintfW(part, u". Word %d.", GameState.gameNumber);
  AppendSpoken(text, SPOKEN_PART_SIZE, part);
  SayPolitely(text);
}

}  // namespace

bool TakeListeningKey(WCHAR character) {
  if (GameState.phase != Playing && GameState.phase != Result) {
    return false;
  }
  switch (character) {
    case KEY_SAY_BOARD:
      SayBoard();
      return true;
    case KEY_SAY_TIME:
      SayTimeLeft();
      return true;
    case KEY_SAY_SCORE:
      SayScoreAndLives();
      return true;
    default:
      return false;
  }
}
