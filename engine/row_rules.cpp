// The rules a full row must keep in the modes that have them.
#include "engine/row_rules.h"

#include "engine/accepted_words.h"
#include "engine/game_modes.h"
#include "engine/game_state.h"
#include "platform/include/text.h"

namespace {

constexpr int LETTERS = 26;

// What the judged rows showed of the word: the least number of each letter
// it holds, and the exact number where a row showed one more of it absent.
struct LettersShown {
  int least[LETTERS];
  int exactly[LETTERS];  // -1: not known
};

LettersShown ShownSoFar() {
  LettersShown shown{};
  for (int& count : shown.exactly) {
    count = -1;
  }
  for (int row = 1; row < GameState.currentRow && row < MAX_ROWS; ++row) {
    int found[LETTERS] = {};
    bool absent[LETTERS] = {};
    for (int column = 0; column < GameState.wordLength; ++column) {
      const WCHAR c = GameState.letters[row][column];
      if (c < u'A' || c > u'Z') {
        continue;  // a blank left in a row that ran out
      }
      const int letter = c - u'A';
      if (GameState.marks[row][column] == Exact || GameState.marks[row][column] == Present) {
        found[letter] += 1;
      } else if (GameState.marks[row][column] == Absent) {
        absent[letter] = true;
      }
    }
    for (int letter = 0; letter < LETTERS; ++letter) {
      shown.least[letter] =
          found[letter] > shown.least[letter] ? found[letter] : shown.least[letter];
      if (absent[letter] && found[letter] > 0) {
        shown.exactly[letter] = found[letter];
      }
    }
  }
  return shown;
}

LPCWSTR Ordinal(int column) {
  static const LPCWSTR ORDINALS[] = {u"1st", u"2nd", u"3rd", u"4th", u"5th"};
  return column >= 0 && column < 5 ? ORDINALS[column] : u"";
}

bool BreaksFoundRules(LPWSTR message) {
  const WCHAR* row = GameState.letters[GameState.currentRow];
  // Exact letters keep their places: those of the clue row.
  for (int column = 0; column < GameState.wordLength; ++column) {
    if (GameState.marks[0][column] == Exact && row[column] != GameState.letters[0][column]) {
      wsprintfW(message, u"%s letter must be %c", Ordinal(column), GameState.letters[0][column]);
      return true;
    }
  }
  int used[LETTERS] = {};
  for (int column = 0; column < GameState.wordLength; ++column) {
    if (row[column] >= u'A' && row[column] <= u'Z') {
      used[row[column] - u'A'] += 1;
    }
  }
  const LettersShown shown = ShownSoFar();
  for (int letter = 0; letter < LETTERS; ++letter) {
    if (used[letter] < shown.least[letter]) {
      if (shown.least[letter] == 1) {
        wsprintfW(message, u"Use the %c", u'A' + letter);
      } else {
        wsprintfW(message, u"Use %d of %c", shown.least[letter], u'A' + letter);
      }
      return true;
    }
  }
  for (int letter = 0; letter < LETTERS; ++letter) {
    if (shown.exactly[letter] >= 0 && used[letter] > shown.exactly[letter]) {
      wsprintfW(message, u"Only %d %c", shown.exactly[letter], u'A' + letter);
      return true;
    }
  }
  return false;
}

}  // namespace

bool RowBreaksRule(LPWSTR message) {
  message[0] = 0;
  if (ModeOn(MODE_USE_FOUND) && GameState.currentRow > 1 && BreaksFoundRules(message)) {
    return true;
  }
  if (ModeOn(MODE_REAL_WORDS) && !IsAcceptedWord(GameState.letters[GameState.currentRow])) {
    lstrcpyW(message, u"Not in word list");
    return true;
  }
  return false;
}
