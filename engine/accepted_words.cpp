// Looking a row up among the accepted words: a binary search of the packed
// list built into the game, then of the list in use, sorted once it is read.
#include "engine/accepted_words.h"

#include "engine/game_state.h"
#include "engine/word_list.h"

namespace {

// The words of the list in use, packed and sorted.
unsigned wordsInUse[WORD_LIST_MOST_WORDS];
int wordsInUseCount = 0;

bool Contains(const unsigned* words, int count, unsigned packed) {
  int low = 0;
  int high = count;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (words[middle] < packed) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low < count && words[low] == packed;
}

// Shell's sort with Ciura's gaps: a few thousand numbers in well under a
// millisecond, in place.
void SortWords(unsigned* words, int count) {
  static const int GAPS[] = {701, 301, 132, 57, 23, 10, 4, 1};
  for (const int gap : GAPS) {
    for (int i = gap; i < count; ++i) {
      const unsigned moving = words[i];
      int j = i;
      for (; j >= gap && words[j - gap] > moving; j -= gap) {
        words[j] = words[j - gap];
      }
      words[j] = moving;
    }
  }
}

}  // namespace

unsigned PackWord(const WCHAR* letters) {
  unsigned packed = 0;
  for (int j = 0; j < 5; ++j) {
    const WCHAR c = letters[j];
    if (c < u'A' || c > u'Z') {
      return 0;
    }
    packed = packed * 32 + static_cast<unsigned>(c - u'A' + 1);
  }
  return packed;
}

void IndexWordsInUse() {
  wordsInUseCount = 0;
  for (int n = 0; n < GameState.wordCount && n < WORD_LIST_MOST_WORDS; ++n) {
    const unsigned packed = PackWord(GameState.wordText + WORD_RECORD_SIZE * n);
    if (packed != 0) {
      wordsInUse[wordsInUseCount++] = packed;
    }
  }
  SortWords(wordsInUse, wordsInUseCount);
}

bool IsAcceptedWord(const WCHAR* letters) {
  const unsigned packed = PackWord(letters);
  return packed != 0 && (Contains(ACCEPTED_WORDS, ACCEPTED_WORD_COUNT, packed) ||
                         Contains(wordsInUse, wordsInUseCount, packed));
}
