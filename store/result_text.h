// A game's result as text to share: its first line names the game, the
// level, the score and the words found; then one short line per word with the
// row it was found on (or that it was missed) and its seconds left. No letter
// of any word is in it.
#pragma once

#include "platform/include/types.h"
#include "store/history.h"

// Room for the result of any game; a game of 12 words takes under 500.
constexpr int RESULT_TEXT_SIZE = 8192;

enum ResultMarks : int {
  MARKS_DESIGN = 0,         // coloured squares as the design's marks
  MARKS_HIGH_CONTRAST = 1,  // coloured squares as the high-contrast marks
  MARKS_TEXT_ONLY = 2,      // words alone, for screen readers
};

// Writes the result, lines separated by line feeds, into the buffer;
// returns its length.
int FormatGameResult(const GameHistoryEntry& game, ResultMarks marks, LPWSTR buffer, int size);
