// The game history file as the game reads it (a damaged line, lines of a
// later version, an empty file) and as it adds a game to it (every byte of
// what was there kept), and a kill at every step of that addition.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "engine/game_state.h"
#include "platform/core/backend.h"
#include "platform/core/os/folders.h"
#include "platform/headless/driver.h"
#include "platform/headless/fault_storage.h"
#include "store/history.h"
#include "tests/support/named_case.h"
#include "tests/support/temp_home.h"

namespace {

using testing_support::ReadWholeFile;
using testing_support::TempHome;

constexpr char kGoodGame[] =
    "game 2026-12-01T09:30:00 level=2 score=140 end=lives words=f1.20.0,f3.15.1,m5.2.0\n";

struct ReadCase : testing_support::NamedCase {
  const char* bytes;  // null: no file
  int games;          // at Player
  int found;
  int damaged;
  int unknown;
  int version;
  const char* stderrHas;  // a part of what the reading writes to stderr
};

const ReadCase kReadCases[] = {
    {"NoFile", nullptr, 0, 0, 0, 0, 0, ""},
    {"EmptyFile", "", 0, 0, 0, 0, 0, ""},
    {"OneGameWithoutItsLastLineEnd",
     "tirvo-history 1\n"
     "game 2026-12-01T09:30:00 level=2 score=140 end=lives words=f1.20.0,f3.15.1,m5.2.0",
     1, 2, 0, 0, 1, ""},
    {"DamagedLinesAreSkippedAndNamed",
     "tirvo-history 1\r\n"
     "game 2026-12-01T09:30:00 level=2 score=140 end=lives words=f1.20.0,f3.15.1,m5.2.0\r\n"
     "game 2026-13-01T09:30:00 level=2 score=1 end=new words=f1.20.0\n"  // month 13
     "game 2026-12-01T09:30:00 level=2 score=1 end=new words=f9.20.0\n"  // row 9
     "game 2026-12-01T09:30:00 level=2 score=1 end=new\n"                // no words
     "game 2026-12-01T09:30:00 level=2 score=x1 end=new words=f1.1.0\n"
     "gam\xff\x01 garbage\n"
     "game 2026-12-01T09:3",  // cut short
     1, 2, 6, 0, 1, "line 3 of the game history is damaged"},
    {"ALaterVersionIsReadAsFarAsItIsUnderstood",
     "tirvo-history 3\n"
     "game 2026-12-01T09:30:00 level=2 score=140 end=lives words=f1.20.0 mode=blitz "
     "day=2026-12-01\n"
     "daily 2026-12-01 streak=4\n"
     "game 2026-12-02T09:30:00 level=2 score=90 end=timeout words=f2.5.0\n",
     2, 2, 0, 1, 3, ""},
    {"AResetStartsTheLevelAfresh",
     "tirvo-history 1\n"
     "game 2026-12-01T09:30:00 level=2 score=140 end=lives words=f1.20.0,f3.15.1,m5.2.0\n"
     "reset 2026-12-01T10:00:00 level=2\n"
     "game 2026-12-01T11:00:00 level=2 score=20 end=new words=f1.20.0\n"
     "game 2026-12-01T11:00:00 level=3 score=20 end=new words=f1.20.0\n",
     1, 1, 0, 0, 1, ""},
};

class ReadingTheHistory : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadingTheHistory, CountsWhatItUnderstandsAndSkipsTheRest) {
  const ReadCase& c = GetParam();
  TempHome home;
  if (c.bytes != nullptr) {
    home.WriteGameFile("history.txt", c.bytes);
  }
  testing::internal::CaptureStderr();
  ReadHistoryStatistics();
  const std::string errors = testing::internal::GetCapturedStderr();
  const LevelStatistics& s = Statistics.levels[Player - 1];
  EXPECT_EQ(s.games, c.games);
  EXPECT_EQ(s.found, c.found);
  EXPECT_EQ(Statistics.damagedLines, c.damaged);
  EXPECT_EQ(Statistics.unknownLines, c.unknown);
  EXPECT_EQ(Statistics.fileVersion, c.version);
  EXPECT_FALSE(Statistics.readFailed);
  // One line on stderr for each damaged line, and none otherwise.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), c.damaged) << errors;
  EXPECT_NE(errors.find(c.stderrHas), std::string::npos) << errors;
  std::string after;
  if (c.bytes != nullptr) {
    ASSERT_TRUE(ReadWholeFile(home.GameFolder() + "/history.txt", &after));
    EXPECT_EQ(after, c.bytes) << "reading never changes the file";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadingTheHistory, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A game of two words, the second one open when the game is ended by New.
void PlayAndEndAGame(int score) {
  GameState = GameRecord{};
  GameState.level = Pro;
  GameState.rowSeconds[2] = 7;
  BeginGameHistory();
  GameState.gameNumber = 1;
  NoteRowTimedOut();
  NoteWordEnded(WORD_FOUND, 2, 11);
  GameState.gameNumber = 2;
  GameState.currentRow = 2;
  GameState.score = score;
  FinishGameHistory(nullptr, END_NEW);
}

TEST(AddingToTheHistory, KeepsEveryByteThatWasThereAndAddsOneLine) {
  TempHome home;
  // A damaged line, lines of a later version, and no line end at the end.
  const std::string before =
      "tirvo-history 3\n"
      "daily 2026-12-01 streak=4\n"
      "game 2026-13-01T09:30:00 level=2 score=1 end=new words=f1.20.0\n" +
      std::string(kGoodGame) + "future line without its end";
  home.WriteGameFile("history.txt", before);
  PlayAndEndAGame(77);
  std::string after;
  ASSERT_TRUE(ReadWholeFile(home.GameFolder() + "/history.txt", &after));
  ASSERT_EQ(after.substr(0, before.size() + 1), before + "\n");
  const std::string added = after.substr(before.size() + 1);
  EXPECT_EQ(added.substr(0, 5), "game ");
  EXPECT_NE(added.find(" level=3 score=77 end=new words=f2.11.1,u2.7.0\n"), std::string::npos)
      << added;
  EXPECT_EQ(LastFinishedGame.score, 77);
}

TEST(AddingToTheHistory, AFirstGameStartsTheFileWithItsVersionLine) {
  TempHome home;
  std::filesystem::create_directories(home.GameFolder());
  PlayAndEndAGame(5);
  std::string after;
  ASSERT_TRUE(ReadWholeFile(home.GameFolder() + "/history.txt", &after));
  EXPECT_EQ(after.substr(0, 16), "tirvo-history 1\n");
  ReadHistoryStatistics();
  EXPECT_EQ(Statistics.levels[Pro - 1].games, 1);
  EXPECT_EQ(Statistics.levels[Pro - 1].found, 1);
  EXPECT_EQ(Statistics.levels[Pro - 1].missed, 1);
  EXPECT_EQ(Statistics.levels[Pro - 1].timeOuts, 1);
  EXPECT_EQ(Statistics.damagedLines, 0);
}

int EntriesIn(const std::string& folder) {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder),
                                        std::filesystem::directory_iterator()));
}

// A game added to the history, killed at every step of its way: the file
// always holds every earlier game whole, and no temporary file outlives the
// next start.
TEST(AddingToTheHistory, AKillAtAnyStepLosesAtMostTheGameInProgress) {
  TempHome home;
  const std::string before = std::string("tirvo-history 1\n") + kGoodGame + kGoodGame;
  const std::string path = home.GameFolder() + "/history.txt";
  int kills = 0;
  bool completed = false;
  for (int step = 1; step < 200 && !completed; ++step) {
    SCOPED_TRACE("killed at step " + std::to_string(step));
    home.WriteGameFile("history.txt", before);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      headless::FaultStorage storage;
      if (step % 2 == 0) {
        storage.SetFault(headless::FaultStorage::Fault::NoUnnamedFiles);
      }
      platform::Backend backend;
      backend.storage = &storage;
      platform::InstallBackend(backend);
      platform::CurrentStorage();  // the start's clearing, before the steps are counted
      storage.KillAfterSteps(step);
      PlayAndEndAGame(99);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
    kills += killed ? 1 : 0;
    completed = !killed;
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, &bytes));
    ASSERT_EQ(bytes.substr(0, before.size()), before) << "an earlier game was lost";
    if (bytes.size() > before.size()) {
      EXPECT_NE(bytes.find(" score=99 end=new words=f2.11.1,u2.7.0\n", before.size()),
                std::string::npos)
          << "the new game is whole or not there";
    }
    EXPECT_TRUE(!completed || bytes.size() > before.size());

    // The next start clears what the kill left, then reads the history.
    headless::Driver restarted{headless::IdleProgram, {home.InstalledData()}};
    ReadHistoryStatistics();
    EXPECT_EQ(Statistics.damagedLines, 0);
    EXPECT_EQ(EntriesIn(home.GameFolder()), 1) << "a temporary file outlived the start";
  }
  EXPECT_TRUE(completed) << "the addition never finished";
  EXPECT_GE(kills, 8);
}

}  // namespace
