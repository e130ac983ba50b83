// The row countdown: one count a second, the warning at five, white digits
// for the last seconds, and the time-out that costs a life.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/countdown.h"
#include "engine/game_state.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/named_case.h"

namespace enginetest {
namespace {

struct LevelCase : testing_support::NamedCase {
  int limit;
  int soundOn;
};

class CountdownTest : public EngineTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(CountdownTest, EachTickCountsDownAndTheLastOneJudges) {
  const LevelCase& c = GetParam();
  Run([&] {
    GameState.rowTimeLimit = c.limit;
    GameState.soundOn = c.soundOn;
  });
  StartGameWithWord(u"CRANE");
  TypeKeys(u"CR");
  TakeEffects();

  for (int tick = 1; tick < c.limit; ++tick) {
    ClearPaints();
    Driver().Advance(1000);
    const int count = c.limit - tick;
    ASSERT_EQ(GameState.rowSeconds[1], count) << "tick " << tick;
    // The tick's repaint ran at once, white below six, and lowTime is gone.
    ASSERT_EQ(Paints().size(), 1u) << "tick " << tick;
    EXPECT_EQ(Paints()[0].rowSeconds, count);
    EXPECT_EQ(Paints()[0].lowTime, count < 6 ? 1 : 0) << "count " << count;
    EXPECT_EQ(GameState.lowTime, 0);
    const std::vector<std::string> effects = TakeEffects();
    EXPECT_EQ(HasEffect(effects, SoundEffect("ahooga.wav")), count == 5 && c.soundOn == 1)
        << "count " << count;
    EXPECT_FALSE(HasEffect(effects, "timer")) << "count " << count;
  }
  EXPECT_EQ(GameState.lives, 3);

  // The last tick shows 0 in white, then the row is judged at a life's cost.
  ClearPaints();
  Driver().Advance(1000);
  ASSERT_GE(Paints().size(), 2u);
  EXPECT_EQ(Paints()[0].rowSeconds, 0);
  EXPECT_EQ(Paints()[0].lowTime, 1);
  EXPECT_EQ(Paints()[0].quickRepaint, 0) << "the digits' paint comes before the time-out sign";
  EXPECT_EQ(Paints()[1].quickRepaint, 1) << "the judged board is drawn without background";
  EXPECT_EQ(GameState.lives, 2);
  EXPECT_EQ(GameState.rowSeconds[1], 0);
  EXPECT_EQ(GameState.currentRow, 2);
  EXPECT_EQ(GameState.rowSeconds[2], c.limit);
  EXPECT_EQ(GameState.marks[1][0], Exact);
  EXPECT_EQ(GameState.marks[1][2], Absent);
  const std::vector<std::string> effects = TakeEffects();
  EXPECT_TRUE(HasEffect(effects, "timer kill 100"));
  EXPECT_TRUE(HasEffect(effects, "timer set 100 1000"));
  EXPECT_FALSE(HasEffect(effects, "sound"));

  // The next row counts from the full limit, a second after it began.
  Driver().Advance(1000);
  EXPECT_EQ(GameState.rowSeconds[2], c.limit - 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, CountdownTest,
                         ::testing::Values(LevelCase{"Novice", 25, 1}, LevelCase{"Player", 20, 1},
                                           LevelCase{"Pro", 15, 1}, LevelCase{"Expert", 10, 1},
                                           LevelCase{"PlayerSilent", 20, 0},
                                           LevelCase{"ExpertSoundTwo", 10, 2}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(EngineTest, RowJudgedByItsFifthLetterKeepsItsSeconds) {
  StartGameWithWord(u"CRANE");
  Driver().Advance(4000);
  TypeKeys(u"SLOTH");
  EXPECT_EQ(GameState.rowSeconds[1], 16);
  Driver().Advance(1000);
  EXPECT_EQ(GameState.rowSeconds[1], 16);
  EXPECT_EQ(GameState.rowSeconds[2], 19);
}

TEST_F(EngineTest, TickInIdleStopsTheTimerAndChangesNothingElse) {
  StartGameWithWord(u"CRANE");
  Run([] { GameState.phase = Idle; });
  TakeEffects();
  const int seconds = GameState.rowSeconds[1];
  Driver().Advance(1000);
  EXPECT_EQ(TakeEffects(), std::vector<std::string>{"timer kill 100"});
  EXPECT_EQ(GameState.rowSeconds[1], seconds);
  EXPECT_EQ(GameState.phase, Idle);
  Driver().Advance(5000);
  EXPECT_TRUE(TakeEffects().empty()) << "no more ticks";
}

TEST_F(EngineTest, TickAfterAWordEndedIsDropped) {
  // A word that ended leaves currentRow at 6, which has no clock: a tick then
  // must not count anything.
  StartGameWithWord(u"CRANE");
  TypeKeys(u"CRANE");
  ASSERT_EQ(GameState.currentRow, 6);
  const GameRecord before = GameState;
  Run([this] { OnRowTimer(window_); });
  EXPECT_EQ(GameState.phase, Result);
  EXPECT_EQ(GameState.lives, before.lives);
  for (int row = 0; row < 6; ++row) EXPECT_EQ(GameState.rowSeconds[row], before.rowSeconds[row]);
  EXPECT_EQ(GameState.quickRepaint, before.quickRepaint);
}

}  // namespace
}  // namespace enginetest
