// A save of the settings killed at every step of its way: the file always
// holds the old or the new 28 bytes, whole, and no temporary file outlives
// the next start.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/game_state.h"
#include "platform/core/os/folders.h"
#include "store/settings.h"
#include "tests/support/temp_home.h"

namespace {

using testing_support::ReadWholeFile;
using testing_support::TempHome;

std::string Bytes(std::initializer_list<int> fields) {
  std::string bytes;
  for (int field : fields) {
    for (int i = 0; i < 4; ++i) {
      bytes += static_cast<char>((static_cast<unsigned>(field) >> (8 * i)) & 0xFF);
    }
  }
  return bytes;
}

void SetFields(int firstScore) {
  GameState.highScores[0] = firstScore;
  GameState.highScores[1] = 2;
  GameState.highScores[2] = 3;
  GameState.highScores[3] = 4;
  GameState.level = 2;
  GameState.reservedSetting = 20;
  GameState.soundOn = 1;
}

int EntriesIn(const std::string& folder) {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder),
                                        std::filesystem::directory_iterator()));
}

// true: the file system can't make unnamed files, the save names its file.
class SaveKillTest : public ::testing::TestWithParam<bool> {};

TEST_P(SaveKillTest, TheOldOrTheNewFileIsAlwaysThereAndLeftOversGoAtTheNextStart) {
  TempHome home;
  const std::string oldBytes = Bytes({111, 2, 3, 4, 2, 20, 1});
  const std::string newBytes = Bytes({999, 2, 3, 4, 2, 20, 1});
  const std::string path = home.GameFolder() + "/tirvo.ini";
  int kills = 0;
  int leftOvers = 0;
  bool completed = false;
  for (int step = 1; step < 100 && !completed; ++step) {
    SCOPED_TRACE("killed at step " + std::to_string(step));
    home.WriteGameFile("tirvo.ini", oldBytes);
    chmod(path.c_str(), 0600);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      platform::CloseAllFiles();
      if (GetParam()) {
        platform::SetFileFaultForTests(platform::FileFault::NoUnnamedFiles);
      }
      platform::KillAfterFileStepsForTests(step);
      SetFields(999);
      SaveSettings(nullptr);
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
    EXPECT_TRUE(bytes == oldBytes || bytes == newBytes) << bytes.size() << " bytes";
    if (completed) {
      EXPECT_EQ(bytes, newBytes);
    }
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    leftOvers += EntriesIn(home.GameFolder()) > 1 ? 1 : 0;

    // The next start reads the settings, and clears what the kill left.
    platform::CloseAllFiles();
    SetFields(0);
    LoadSettings();
    EXPECT_TRUE(GameState.highScores[0] == 111 || GameState.highScores[0] == 999);
    EXPECT_EQ(EntriesIn(home.GameFolder()), 1) << "a temporary file outlived the start";
  }
  EXPECT_TRUE(completed) << "the save never finished";
  // Every system call of the save is a step: make the file, keep the mode,
  // seven writes, sync, (link,) close, rename, and the folder's sync.
  EXPECT_GE(kills, GetParam() ? 12 : 13);
  if (GetParam()) {
    EXPECT_GT(leftOvers, 0) << "a named save killed before its rename leaves its file";
  }
  std::printf("%d kills, %d left temporary files that the next start cleared\n", kills, leftOvers);
}

INSTANTIATE_TEST_SUITE_P(Ways, SaveKillTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Named" : "Unnamed"; });

}  // namespace
