// The result of a game as text to share.
#include "store/result_text.h"

#include "platform/include/text.h"

namespace {

// A square per row: a row that did not find the word, the row that did, and
// the row the game was ended on.
struct Squares {
  LPCWSTR failed;
  LPCWSTR found;
  LPCWSTR open;
};

// The coloured squares lie beyond U+FFFF, so each takes two UTF-16 units of the buffer; the white
// one takes one.
constexpr Squares DESIGN_SQUARES{u"\U0001F7E5", u"\U0001F7E9", u"\u2B1C"};
constexpr Squares CONTRAST_SQUARES{u"\u2B1B", u"\U0001F7E6", u"\u2B1C"};

// size counts the terminating zero, length does not, so length stays at most size - 1.
struct WideText {
  LPWSTR buffer;
  int size;
  int length;
};

// Text that does not fit is dropped silently; the terminator is rewritten on each call, so the
// buffer is a complete string between calls.
void Put(WideText& text, LPCWSTR s) {
  while (*s != 0 && text.length < text.size - 1) {
    text.buffer[text.length++] = *s++;
  }
  text.buffer[text.length] = 0;
}

void PutNumber(WideText& text, int value) {
  // The longest int, -2147483648, takes 11 characters and the terminator.
  WCHAR digits[16];
  wsprintfW(digits, u"%d", value);
  Put(text, digits);
}

}  // namespace

int FormatGameResult(const GameHistoryEntry& game, ResultMarks marks, LPWSTR buffer, int size) {
  // With no room even for the terminator, the buffer is not touched.
  if (size <= 0) {
    return 0;
  }
  WideText text{buffer, size, 0};
  buffer[0] = 0;
  if ((game.modes & MODE_DAILY) != 0) {
    // The day's run names its date: everyone had the same words that day.
    WCHAR date[16];
    FormatGameDate(game.day, date, 16);
    Put(text, u"Tirvo daily ");
    Put(text, date);
    Put(text, (game.modes & MODE_PRACTICE) != 0 ? u" practice \u00B7 " : u" \u00B7 ");
  } else {
    WCHAR level[16];
    LevelName(game.level, level, 16);
    Put(text, u"Tirvo \u00B7 ");
    Put(text, level);
    Put(text, (game.modes & MODE_RELAXED) != 0 ? u" relaxed \u00B7 " : u" \u00B7 ");
  }
  PutNumber(text, game.score);
  Put(text, u" \u00B7 ");
  PutNumber(text, FoundCount(game));
  Put(text, u"/");
  PutNumber(text, game.wordCount);
  Put(text, game.wordCount == 1 ? u" word" : u" words");
  const Squares& squares = marks == MARKS_HIGH_CONTRAST ? CONTRAST_SQUARES : DESIGN_SQUARES;
  for (int i = 0; i < game.wordCount; ++i) {
    const WordRecord& word = game.words[i];
    Put(text, u"\n");
    if (marks == MARKS_TEXT_ONLY) {
      Put(text, u"Word ");
      PutNumber(text, i + 1);
      Put(text, u": ");
    } else {
      // A missed word's last row failed too; otherwise the last row gets its own square below.
      // Found on row 3 gives two failed squares and a found one; missed on row 5 gives five
      // failed.
      const int failedRows = word.outcome == WORD_MISSED ? word.row : word.row - 1;
      for (int row = 0; row < failedRows; ++row) {
        Put(text, squares.failed);
      }
      Put(text, word.outcome == WORD_FOUND        ? squares.found
                : word.outcome == WORD_UNFINISHED ? squares.open
                                                  : u"");
      Put(text, u" ");
    }
    if (word.outcome == WORD_FOUND) {
      Put(text, u"row ");
      PutNumber(text, word.row);
      Put(text, u", ");
      PutNumber(text, word.secondsLeft);
      // In a relaxed game the same field is worded as time used, in a day's run too.
      Put(text, (game.modes & MODE_RELAXED) != 0 ? u" s spent" : u" s left");
    } else {
      Put(text, word.outcome == WORD_MISSED ? u"missed" : u"not finished");
    }
  }
  // Counted in UTF-16 units, without the terminator.
  return text.length;
}
