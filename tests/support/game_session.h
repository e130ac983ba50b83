// A whole game on the headless backend: the real program from WinMain on,
// with a player folder of its own and a word list the test chooses.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/driver.h"
#include "tests/support/temp_home.h"

namespace testing_support {

// The bytes of a word list holding these words, each as a 7-byte record.
std::string WordListOf(const std::vector<std::string>& words);

// The bytes of a settings file of seven little-endian integers.
std::string SettingsOf(int novice, int player, int pro, int expert, int level, int reserved,
                       int sound);

// The trace line of the box that tells the player the word list can't be used.
inline constexpr char kWordListErrorBox[] =
    "box \" File Read Error\" \"Error reading words file\" 0x0";

class GameSession {
 public:
  // Writes the files (when given) into a fresh player folder and starts the
  // game; returns with the welcome prompt open.
  explicit GameSession(const std::vector<std::string>& words = {"APPLE"},
                       const std::string* settings = nullptr);
  // With no word list anywhere: neither in the player's folder nor installed.
  struct WithoutWordList {};
  explicit GameSession(WithoutWordList);
  // A launch with a word file of the player's own (bytes as they are, or
  // none), the shipped list installed or missing, at a tick count.
  struct Launch {
    const std::string* playerWordFile = nullptr;
    bool shippedListInstalled = true;
    DWORD tickCount = 0;
    bool helpOpenerStarts = true;
    // What the game says goes into the trace too (`say` lines).
    bool traceSpeech = false;
  };
  explicit GameSession(const Launch& launch);

  headless::Driver& driver() { return *driver_; }
  const TempHome& home() const { return home_; }

  // Ends the program and starts it again with the same player folders;
  // returns with the welcome prompt open.
  void Restart();
  // Answers the welcome prompt with Yes, which starts a game.
  void StartFromWelcome();
  // The trace lines from the last call of this function on, without times.
  std::vector<std::string> NewEffects();
  // Whether a trace line (without its time) was recorded since NewEffects.
  bool Saw(const std::string& effect) const;
  // The main window of the game.
  HWND MainWindow() const;

 private:
  TempHome home_;
  std::unique_ptr<headless::Driver> driver_;
  std::size_t seen_ = 0;
};

}  // namespace testing_support
