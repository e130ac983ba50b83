// A whole game on the headless backend.
#include "tests/support/game_session.h"

#include <algorithm>

#include "platform/core/system.h"
#include "platform/include/window.h"
#include "tests/support/game_start.h"

namespace testing_support {

// A record is five letters, CR and LF, 7 bytes in all. The length isn't checked, so a word of
// another length shifts every record after it.
std::string WordListOf(const std::vector<std::string>& words) {
  std::string bytes;
  for (const std::string& word : words) {
    bytes += word + "\r\n";
  }
  return bytes;
}

std::string SettingsOf(int novice, int player, int pro, int expert, int level, int reserved,
                       int sound) {
  std::string bytes;
  for (int value : {novice, player, pro, expert, level, reserved, sound}) {
    // Shifting an unsigned value is well defined for negatives too. The low byte goes first: 300
    // is 0x12C and is written as 2C 01 00 00.
    const auto v = static_cast<unsigned>(value);
    for (int i = 0; i < 4; ++i) {
      bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
  }
  return bytes;
}

GameSession::GameSession(const std::vector<std::string>& words, const std::string* settings) {
  // An empty list writes no file at all, which isn't the same as writing a file of no bytes.
  if (!words.empty()) {
    home_.WriteGameFile("tirvowords.txt", WordListOf(words));
  }
  if (settings != nullptr) {
    home_.WriteGameFile("tirvo.ini", *settings);
  }
  // The driver starts the program, so the files must be in the player's folder before this line.
  driver_ = std::make_unique<headless::Driver>(StartGame);
}

GameSession::GameSession(WithoutWordList) {
  headless::DriverOptions options;
  options.dataFolder = home_.InstalledData();  // an empty folder
  driver_ = std::make_unique<headless::Driver>(StartGame, options);
}

GameSession::GameSession(const Launch& launch) {
  if (launch.playerWordFile != nullptr) {
    home_.WriteGameFile("tirvowords.txt", *launch.playerWordFile);
  }
  headless::DriverOptions options;
  if (!launch.shippedListInstalled) {
    options.dataFolder = home_.InstalledData();  // an empty folder
  }
  options.clockStart = launch.tickCount;
  options.openerStarts = launch.helpOpenerStarts;
  options.traceSpeech = launch.traceSpeech;
  driver_ = std::make_unique<headless::Driver>(StartGame, options);
}

void GameSession::Restart() {
  // The old driver is destroyed first; a plain assignment would build the new one while the old
  // still ran. The new driver gets default options, so those of a Launch or WithoutWordList
  // session aren't carried over.
  driver_.reset();
  seen_ = 0;
  driver_ = std::make_unique<headless::Driver>(StartGame);
}

void GameSession::StartFromWelcome() { driver_->Press(u"Yes"); }

std::vector<std::string> GameSession::NewEffects() {
  const auto trace = driver_->Trace();
  std::vector<std::string> effects;
  // The trace is read, not taken, and seen_ marks where the next call goes on. In a line without a
  // space, npos + 1 wraps to 0 and the whole line is kept.
  for (std::size_t i = seen_; i < trace.size(); ++i) {
    const auto space = trace[i].find(' ');
    effects.push_back(trace[i].substr(space + 1));
  }
  seen_ = trace.size();
  return effects;
}

bool GameSession::Saw(const std::string& effect) const {
  // Starts at seen_ but leaves it alone, so several effects can be asked about before NewEffects
  // moves on. The whole line must match, not a part of it.
  const auto trace = driver_->Trace();
  return std::any_of(
      trace.begin() + static_cast<std::ptrdiff_t>(seen_), trace.end(),
      [&](const std::string& line) { return line.substr(line.find(' ') + 1) == effect; });
}

HWND GameSession::MainWindow() const { return platform::Live(platform::Sys().mainWindow); }

}  // namespace testing_support
