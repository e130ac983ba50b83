// Every file the game writes, its save killed at every step of its way: the
// file always holds the old or the new content, whole, and no temporary file
// outlives the next start in any folder the game writes. A new file the game
// writes is one more row of kSavedFiles.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "platform/core/backend.h"
#include "platform/headless/driver.h"
#include "platform/headless/fault_storage.h"
#include "platform/sdl/window_state.h"
#include "store/options.h"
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

// A file the game writes: where it lives, what it holds before and after
// the save, the save (run in a process that is killed), and what the next
// start does with it (which must read the old or the new content).
struct SavedFile {
  const char* name;
  std::string (TempHome::*folder)() const;
  std::string oldBytes;
  std::string newBytes;
  void (*save)();
  void (*load)();
  int fewestSteps;  // the steps of a save that writes an unnamed file
};

const SavedFile kSavedFiles[] = {
    {"tirvo.ini", &TempHome::GameFolder, Bytes({111, 2, 3, 4, 2, 20, 1}),
     Bytes({999, 2, 3, 4, 2, 20, 1}),
     [] {
       SetFields(999);
       SaveSettings(nullptr);
     },
     [] {
       SetFields(0);
       LoadSettings();
       EXPECT_TRUE(GameState.highScores[0] == 111 || GameState.highScores[0] == 999);
     },
     // make the file, keep the mode, seven writes, sync, link, close,
     // rename, and the folder's open, sync and close.
     16},
    {"options.conf", &TempHome::ConfigFolder,
     "# kept as written\nhigh-contrast-marks = 0\ncolour-keyboard = 1\n",
     "# kept as written\nhigh-contrast-marks = 1\ncolour-keyboard = 1\n",
     [] {
       LoadOptions();
       const OptionsRecord before = PlayerOptions;
       PlayerOptions.on[OPTION_HIGH_CONTRAST] = 1;
       SaveOptions(nullptr, before);
     },
     [] {
       LoadOptions();
       EXPECT_TRUE(OptionOn(OPTION_COLOUR_KEYBOARD));
     },
     // the read of the old file (open, read, read, close), then a save of one write.
     14},
    {"window", &TempHome::StateFolder, "scale=2\nfullscreen=0\n", "scale=3\nfullscreen=1\n",
     [] {
       std::string error;
       sdl::SaveWindowState(sdl::WindowStatePath(), sdl::WindowState{3, true}, &error);
     },
     [] {
       const sdl::WindowState state = sdl::LoadWindowState(sdl::WindowStatePath());
       EXPECT_TRUE(state.scale == 2 || state.scale == 3);
     },
     10},
};

// The names in a folder that are not the file itself.
std::vector<std::string> OthersIn(const std::string& folder, const std::string& name) {
  std::vector<std::string> others;
  std::error_code missing;
  for (const auto& entry : std::filesystem::directory_iterator(folder, missing)) {
    if (entry.path().filename() != name) {
      others.push_back(entry.path().filename().string());
    }
  }
  return others;
}

struct KillCase {
  const SavedFile* file;
  bool named;  // the file system can't make unnamed files: the save names its file
};
void PrintTo(const KillCase& c, std::ostream* os) {
  *os << c.file->name << (c.named ? " named" : " unnamed");
}

class SaveKillTest : public ::testing::TestWithParam<KillCase> {};

TEST_P(SaveKillTest, TheOldOrTheNewFileIsAlwaysThereAndLeftOversGoAtTheNextStart) {
  const SavedFile& file = *GetParam().file;
  const bool named = GetParam().named;
  TempHome home;
  const std::string folder = (home.*file.folder)();
  const std::string path = folder + "/" + file.name;
  const std::vector<std::string> everyFolder = {home.GameFolder(), home.ConfigFolder(),
                                                home.StateFolder()};
  int kills = 0;
  int leftOvers = 0;
  bool completed = false;
  for (int step = 1; step < 100 && !completed; ++step) {
    SCOPED_TRACE("killed at step " + std::to_string(step));
    std::filesystem::create_directories(folder);
    testing_support::WriteWholeFile(path, file.oldBytes);
    chmod(path.c_str(), 0600);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      headless::FaultStorage storage;
      if (named) {
        storage.SetFault(headless::FaultStorage::Fault::NoUnnamedFiles);
      }
      platform::Backend backend;
      backend.storage = &storage;
      platform::InstallBackend(backend);
      platform::CurrentStorage();  // the start's clearing, before the steps are counted
      storage.KillAfterSteps(step);
      file.save();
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
    EXPECT_TRUE(bytes == file.oldBytes || bytes == file.newBytes) << bytes;
    if (completed) {
      EXPECT_EQ(bytes, file.newBytes);
    }
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    leftOvers += OthersIn(folder, file.name).empty() ? 0 : 1;

    // The next start reads the file, and clears what the kill left in every folder.
    headless::Driver restarted{headless::IdleProgram, {home.InstalledData()}};
    file.load();
    for (const std::string& each : everyFolder) {
      EXPECT_EQ(OthersIn(each, file.name), std::vector<std::string>{})
          << "a temporary file in " << each << " outlived the start";
    }
  }
  EXPECT_TRUE(completed) << "the save never finished";
  EXPECT_GE(kills, file.fewestSteps);
  if (named) {
    EXPECT_GT(leftOvers, 0) << "a named save killed before its rename leaves its file";
  }
  std::printf("%s: %d kills, %d left temporary files that the next start cleared\n", file.name,
              kills, leftOvers);
}

std::vector<KillCase> KillCases() {
  std::vector<KillCase> cases;
  for (const SavedFile& file : kSavedFiles) {
    cases.push_back(KillCase{&file, false});
    cases.push_back(KillCase{&file, true});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryFile, SaveKillTest, ::testing::ValuesIn(KillCases()),
                         [](const auto& info) {
                           std::string name = info.param.file->name;
                           for (char& c : name) {
                             c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name + (info.param.named ? "_Named" : "_Unnamed");
                         });

}  // namespace
