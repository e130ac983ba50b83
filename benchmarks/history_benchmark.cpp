// How long the Statistics screen takes to open with a long history: the
// reading of a history of 10,000 games into the statistics of every level,
// and the whole way from the menu item to the screen shown and closed again
// (the menu's taps, the dialog, the reading and the paint).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/game_state.h"
#include "store/history.h"
#include "tests/support/game_session.h"
#include "tests/support/temp_home.h"

namespace {

constexpr int kGames = 10000;

// 10,000 games of six words each, spread over the four levels.
std::string LongHistory() {
  std::string bytes = "tirvo-history 1\n";
  for (int game = 0; game < kGames; ++game) {
    bytes += "game 2026-12-17T10:00:00 level=" + std::to_string(1 + game % 4) +
             " score=" + std::to_string(100 + game % 300) +
             " end=lives words=f1.20.0,f3.12.1,m5.0.2,f2.18.0,u1.25.0,f5.3.1\n";
  }
  return bytes;
}

void BM_ReadHistoryOf10000Games(benchmark::State& state) {
  testing_support::TempHome home;
  home.WriteGameFile("history.txt", LongHistory());
  for (auto _ : state) {
    ReadHistoryStatistics();
    benchmark::DoNotOptimize(Statistics.levels[0].games);
  }
  if (Statistics.levels[0].games != kGames / 4) {
    state.SkipWithError("the history was not read whole");
  }
}
BENCHMARK(BM_ReadHistoryOf10000Games)->Unit(benchmark::kMillisecond);

void BM_OpenStatisticsScreenWith10000Games(benchmark::State& state) {
  testing_support::GameSession game;
  testing_support::WriteWholeFile(game.home().GameFolder() + "/history.txt", LongHistory());
  game.driver().Press(u"No");
  for (auto _ : state) {
    if (!game.driver().ChooseMenuItem(u"Options", u"Statistics...") ||
        !game.driver().Press(u"ok")) {
      state.SkipWithError("the Statistics screen did not open");
      break;
    }
  }
}
BENCHMARK(BM_OpenStatisticsScreenWith10000Games)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
