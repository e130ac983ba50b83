// Two games on one player's folder, each a process of its own, saving in
// turn: every high score either game set is kept, and the level and the
// sound switch are as the game that last changed them set them (a game
// changes a value when it stores one other than it last read or wrote).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/game_state.h"
#include "store/settings.h"
#include "tests/support/temp_home.h"

namespace {

using testing_support::ReadWholeFile;
using testing_support::TempHome;

// What the test asks a game to do: a command of three numbers. Kind 0 sets
// the high score of a level, 1 the level, 2 the sound switch; each is saved.
struct Command {
  int kind;
  int index;
  int value;
};

// A game in a child process: it reads the settings at its start, then
// changes and saves what each command says, answering each one.
class Game {
 public:
  Game() {
    int toGame[2];
    int fromGame[2];
    if (pipe(toGame) != 0 || pipe(fromGame) != 0) {
      ADD_FAILURE() << "no pipe";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(toGame[1]);
      close(fromGame[0]);
      LoadSettings();
      Command command{};
      while (read(toGame[0], &command, sizeof command) == sizeof command) {
        if (command.kind == 0) {
          GameState.highScores[command.index] = command.value;
        } else if (command.kind == 1) {
          GameState.level = command.value;
        } else {
          GameState.soundOn = command.value;
        }
        SaveSettings(nullptr);
        const char done = 1;
        if (write(fromGame[1], &done, 1) != 1) {
          break;
        }
      }
      _exit(0);
    }
    close(toGame[0]);
    close(fromGame[1]);
    commands_ = toGame[1];
    answers_ = fromGame[0];
  }
  ~Game() {
    close(commands_);
    close(answers_);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  void Do(Command command) {
    ASSERT_EQ(write(commands_, &command, sizeof command), static_cast<ssize_t>(sizeof command));
    char done = 0;
    ASSERT_EQ(read(answers_, &done, 1), 1) << "the game did not answer";
  }

 private:
  pid_t pid_ = -1;
  int commands_ = -1;
  int answers_ = -1;
};

std::vector<int> StoredValues(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(path, &bytes));
  EXPECT_EQ(bytes.size(), static_cast<std::size_t>(SETTINGS_FILE_SIZE));
  std::vector<int> values;
  for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      value |= static_cast<unsigned>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    values.push_back(static_cast<int>(value));
  }
  return values;
}

TEST(SharedFolder, TwoGamesSavingInTurnKeepEveryHighScore) {
  TempHome home;
  // Both start from the same file: high scores 5, 6, 7, 8, Novice, sound on.
  home.WriteGameFile("tirvo.ini", std::string("\x05\0\0\0\x06\0\0\0\x07\0\0\0\x08\0\0\0"
                                              "\x01\0\0\0\x14\0\0\0\x01\0\0\0",
                                              28));
  const std::string path = home.GameFolder() + "/tirvo.ini";
  {
    Game a;
    Game b;
    a.Do({0, 0, 124});  // A: a Novice score of 124
    b.Do({1, 0, 3});    // B: the level goes to Pro
    a.Do({2, 0, 0});    // A: sound off
    b.Do({0, 2, 80});   // B: a Pro score of 80
    a.Do({0, 3, 30});   // A: an Expert score of 30
    b.Do({0, 0, 50});   // B: a Novice score of 50, below A's
    a.Do({1, 0, 2});    // A: the level goes to Player
    EXPECT_EQ(StoredValues(path), (std::vector<int>{124, 6, 80, 30, 2, 20, 0}));
    a.Do({2, 0, 1});  // A: sound on again
    b.Do({2, 0, 0});  // B, which never switched it, switches it off
  }
  EXPECT_EQ(StoredValues(path), (std::vector<int>{124, 6, 80, 30, 2, 20, 0}));
}

}  // namespace
