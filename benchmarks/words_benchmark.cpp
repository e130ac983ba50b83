// "Real words only": how long the check of a full row takes (a word of the
// accepted list, a word of the player's own list, and no word), how long the
// start-up's sorting of a list of 3999 words of the player's takes, and a
// whole start of the game to its welcome prompt to set it against.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/accepted_words.h"
#include "engine/game_state.h"
#include "engine/word_list.h"
#include "tests/support/game_session.h"

namespace {

// 3999 made-up words of five letters, none of them English.
std::vector<std::string> PlayersWords() {
  std::vector<std::string> words;
  for (int n = 0; n < WORD_LIST_MOST_WORDS; ++n) {
    std::string word = "QX";
    word += static_cast<char>('A' + n % 26);
    word += static_cast<char>('A' + (n / 26) % 26);
    word += static_cast<char>('A' + (n / 676) % 26);
    words.push_back(word);
  }
  return words;
}

void FillWordText(const std::vector<std::string>& words) {
  GameState.wordCount = static_cast<int>(words.size());
  for (std::size_t n = 0; n < words.size(); ++n) {
    for (int j = 0; j < 5; ++j) {
      GameState.wordText[WORD_RECORD_SIZE * n + j] = static_cast<WCHAR>(words[n][j]);
    }
  }
}

void BM_CheckRow(benchmark::State& state) {
  FillWordText(PlayersWords());
  IndexWordsInUse();
  const char16_t* rows[] = {u"CRANE", u"QXMBA", u"CXQZT", u"ZYMIC"};
  int accepted = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    accepted += IsAcceptedWord(reinterpret_cast<const WCHAR*>(rows[i++ % 4])) ? 1 : 0;
  }
  benchmark::DoNotOptimize(accepted);
}
BENCHMARK(BM_CheckRow)->Unit(benchmark::kNanosecond);

void BM_SortPlayersListAtStart(benchmark::State& state) {
  FillWordText(PlayersWords());
  for (auto _ : state) {
    IndexWordsInUse();
  }
}
BENCHMARK(BM_SortPlayersListAtStart)->Unit(benchmark::kMicrosecond);

void BM_WholeStartWithPlayersList(benchmark::State& state) {
  const std::vector<std::string> words = PlayersWords();
  for (auto _ : state) {
    testing_support::GameSession game(words);
    benchmark::DoNotOptimize(GameState.wordCount);
  }
}
BENCHMARK(BM_WholeStartWithPlayersList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
