// The keys of the input panel in the colours of the marks.
#include "render/keyboard_marks.h"

#include "engine/game_state.h"
#include "platform/include/shell.h"
#include "render/palette.h"
#include "store/options.h"

namespace {

constexpr COLORREF KEY_BLACK = RGB(0, 0, 0);

// How good a mark is for a key, by CellMark (unjudged, exact, present,
// absent): exact over present over absent.
constexpr int RANK_OF_MARK[] = {0, 3, 2, 1};

int Rank(CellMark mark) { return mark >= Unjudged && mark <= Absent ? RANK_OF_MARK[mark] : 0; }

// A key in the colours of a mark: the design's colours with black letters,
// or the high-contrast ones with the marks' own shapes.
SIPKEYCOLOR KeyOfMark(CellMark mark) {
  if (!OptionOn(OPTION_HIGH_CONTRAST)) {
    return SIPKEYCOLOR{TRUE, MarkColor(mark), KEY_BLACK, KEY_BLACK, 1};
  }
  switch (mark) {
    case Exact:
      return SIPKEYCOLOR{TRUE, HC_NAVY, CLR_WHITE, KEY_BLACK, 1};
    case Present:
      return SIPKEYCOLOR{TRUE, CLR_WHITE, HC_PRESENT, HC_PRESENT, HC_FRAME_WIDTH};
    default:
      return SIPKEYCOLOR{TRUE, HC_ABSENT, CLR_WHITE, KEY_BLACK, 1};
  }
}

bool WordOnBoard() {
  return GameState.phase == WordReady || GameState.phase == Playing || GameState.phase == Result;
}

}  // namespace

void ShowKeyboardMarks() {
  static const CellMark BY_RANK[] = {Unjudged, Absent, Present, Exact};
  int best[SIP_LETTER_KEYS] = {};
  if (OptionOn(OPTION_COLOUR_KEYBOARD) && WordOnBoard()) {
    for (int row = 0; row < GameState.rowCount && row < MAX_ROWS; ++row) {
      for (int column = 0; column < GameState.wordLength && column < MAX_ROW_CHARS - 1; ++column) {
        const WCHAR letter = GameState.letters[row][column];
        const CellMark mark = GameState.marks[row][column];
        // Of the clue row only the letters known in their places count: the
        // given letter, and those found since. The rest of it, at the end of
        // a word, is the word revealed, which the player did not try.
        if (row == 0 && mark != Exact) {
          continue;
        }
        const int rank = Rank(mark);
        if (letter >= u'A' && letter <= u'Z' && rank > best[letter - u'A']) {
          best[letter - u'A'] = rank;
        }
      }
    }
  }
  SIPKEYCOLOR keys[SIP_LETTER_KEYS] = {};
  for (int i = 0; i < SIP_LETTER_KEYS; ++i) {
    if (best[i] > 0) {
      keys[i] = KeyOfMark(BY_RANK[best[i]]);
    }
  }
  // The panel repaints only the keys whose look changed.
  SipSetKeyColors(keys);
}
