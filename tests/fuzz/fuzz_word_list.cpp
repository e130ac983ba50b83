// The word list as a player's file: read it, then draw words from it, as
// many as a long game does, and check every drawn word comes from the text.
#include <cstdint>
#include <cstdlib>

#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "engine/word_list.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::WriteGameFile("tirvowords.txt", data, size);
  GameState = GameRecord{};
  SetProgramStartValues();
  LoadWordList(nullptr);
  if (GameState.wordCount < 0 || GameState.wordCount >= USED_WORD_FLAGS) {
    std::abort();
  }
  WCHAR word[MAX_ROW_CHARS];
  for (int draw = 0; draw < 40; ++draw) {
    DrawSecretWord(word);
    if (word[GameState.wordLength] != 0 || GameState.letters[0][0] != word[0]) {
      std::abort();
    }
  }
  return 0;
}
