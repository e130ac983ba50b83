// Random games, seeded: each step is an input the screen offers at that
// moment (letters, Backspace, Enter, a menu command, a button or check box
// of the open box, a tap anywhere, leaving the window and coming back, or a
// wait), and after every step the game record must hold together, and every
// file the step saved must be whole and say what the game holds.
// SOAK_GAMES sets how many games (a few by default), SOAK_SEED the seed
// (a fresh one by default). The seed is printed; a failure prints a
// tirvo-script that replays the session up to the failing step.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/countdown.h"
#include "engine/game_state.h"
#include "platform/core/system.h"
#include "platform/core/test_backend.h"
#include "platform/core/ui/chrome.h"
#include "platform/core/ui/controls.h"
#include "platform/core/ui/shell_services.h"
#include "platform/headless/driver.h"
#include "platform/include/window.h"
#include "store/options.h"
#include "tests/support/game_session.h"
#include "tests/support/temp_home.h"

namespace {

using testing_support::GameSession;

const std::vector<std::string> kWords = {"CRANE", "APPLE", "LEVEL", "HELLO", "EAGLE",
                                         "PAPER", "LOLLY", "TIRVO", "WORDS", "SPACE"};

struct MenuCommand {
  const char16_t* popup;
  const char16_t* item;
};
const MenuCommand kMenuCommands[] = {
    {u"Game", u"New"},       {u"Game", u"Daily Run"},
    {u"Game", u"Pause"},     {u"Game", u"Abort"},
    {u"Game", u"About"},     {u"Game", u"Exit"},
    {u"Options", u"Scores"}, {u"Options", u"Settings"},
    {u"Options", u"Sound"},  {u"Options", u"More Options..."},
};

std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    out += static_cast<char>(c < 0x80 ? c : '?');
  }
  return out;
}

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? std::strtoull(value, nullptr, 10) : fallback;
}

// The labels of the buttons of the open box or dialog (the topmost window
// that takes input, when it isn't the main window), "ok" for a Done button;
// empty when no box is open.
std::vector<std::u16string> OfferedButtons() {
  const platform::System& sys = platform::Sys();
  std::vector<std::u16string> labels;
  for (auto it = sys.zOrder.rbegin(); it != sys.zOrder.rend(); ++it) {
    WindowObject* top = platform::Live(*it);
    if (top == nullptr || !top->visible || !top->enabled || top->children.empty()) {
      continue;
    }
    if (top == platform::Live(sys.mainWindow)) {
      return labels;
    }
    for (HWND child : top->children) {
      WindowObject* c = platform::Live(child);
      // Easy keys change what Enter and the menu commands do (a question
      // before a game ends, Enter starting one): outside what the soak's
      // model of a game follows, and tested on their own.
      if (c != nullptr && c->visible && c->enabled && c->className == platform::kButtonClass &&
          platform::chrome::WithoutMnemonic(c->title) != u"Easy keys") {
        labels.push_back(platform::chrome::WithoutMnemonic(c->title));
      }
    }
    if (platform::DoneButtonCentre()) {
      labels.push_back(u"ok");
    }
    return labels;
  }
  return labels;
}

bool RowTimerRunning() {
  const platform::System& sys = platform::Sys();
  return std::any_of(sys.timers.begin(), sys.timers.end(), [&](const platform::Timer& t) {
    return t.window == sys.mainWindow && t.id == ROW_TIMER_ID;
  });
}

// What the game record must hold after every step; empty when it does.
// With Easy keys, Enter on the picture starts a game, as Game > New does.
bool EnterMayStartAGame() { return OptionOn(OPTION_EASY_KEYS) && GameState.phase == Idle; }

std::string BrokenInvariant(const GameRecord& g, int previousScore, bool mayStartGame) {
  std::ostringstream why;
  const bool knownPhase = g.phase == Boot || g.phase == Idle || g.phase == WordReady ||
                          g.phase == Playing || g.phase == Result || g.phase == HighScores;
  if (!knownPhase) {
    why << "phase " << g.phase << " is no phase";
  } else if (g.currentRow < 0 || g.currentRow > g.rowCount ||
             (g.phase == Playing && g.currentRow < 1)) {
    why << "row " << g.currentRow << " out of range in phase " << g.phase;
  } else if (g.cursorColumn < 0 || g.cursorColumn > g.wordLength) {
    why << "column " << g.cursorColumn << " out of range";
  } else if (g.lives < 0) {
    why << "lives " << g.lives;
  } else if (g.score < previousScore && !(mayStartGame && g.score == 0)) {
    why << "score fell from " << previousScore << " to " << g.score << " within a game";
  } else if (RowTimerRunning() && g.phase != Playing) {
    why << "row timer runs in phase " << g.phase;
  } else if (RowTimerRunning() && g.currentRow >= g.rowCount) {
    why << "row timer runs past the last row";  // a tick would count down no row
  }
  return why.str();
}

// The files the step's saves wrote, checked against the game: tirvo.ini is
// whole (28 bytes) and holds the game's level, sound and high scores;
// options.conf holds each option as the game has it; no temporary file of a
// save is left over. Empty when all hold.
std::string BrokenFile(const testing_support::TempHome& home,
                       const std::vector<std::string>& effects, std::uint64_t* saves) {
  std::ostringstream why;
  bool settingsSaved = false;
  bool optionsSaved = false;
  for (const std::string& line : effects) {
    settingsSaved =
        settingsSaved || (line.find("file write") != std::string::npos &&
                          line.find("tirvo.ini") != std::string::npos && line.size() > 3 &&
                          line.compare(line.size() - 3, 3, " ok") == 0);
    optionsSaved = optionsSaved || (line.find(" option ") != std::string::npos &&
                                    line.find(" fail") == std::string::npos);
  }
  if (settingsSaved) {
    std::string bytes;
    if (!testing_support::ReadWholeFile(home.GameFolder() + "/tirvo.ini", &bytes) ||
        bytes.size() != 28) {
      why << "tirvo.ini is not 28 bytes after a save (" << bytes.size() << ")";
      return why.str();
    }
    const auto field = [&](int i) {
      std::uint32_t value = 0;
      for (int b = 0; b < 4; ++b) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[4 * i + b]))
                 << (8 * b);
      }
      return static_cast<int>(value);
    };
    const GameRecord& g = GameState;
    for (int level = 0; level < LEVEL_COUNT; ++level) {
      if (field(level) != g.highScores[level]) {
        why << "tirvo.ini holds high score " << field(level) << " at level " << level
            << ", the game " << g.highScores[level];
      }
    }
    if (field(4) != g.level || field(6) != g.soundOn) {
      why << "tirvo.ini holds level " << field(4) << " and sound " << field(6) << ", the game "
          << g.level << " and " << g.soundOn;
    }
  }
  if (optionsSaved) {
    std::string text;
    if (!testing_support::ReadWholeFile(home.ConfigFolder() + "/options.conf", &text)) {
      why << "options.conf can't be read after a save";
    }
    // Each option's line, "name = value"; an option never saved has none
    // and is off.
    static const char* const kNames[OPTION_COUNT] = {
        "high-contrast-marks", "colour-keyboard",    "pause-when-away", "easy-keys",
        "real-words-only",     "use-what-you-found", "relaxed-clock",   "speak-the-game"};
    for (int option = 0; option < OPTION_COUNT; ++option) {
      int found = 0;
      std::istringstream lines(text);
      for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name;
        std::string equals;
        int value = -1;
        if (words >> name >> equals >> value && name == kNames[option] && equals == "=") {
          found = value;
        }
      }
      if (found != PlayerOptions.on[option]) {
        why << "options.conf holds " << kNames[option] << " = " << found << ", the game "
            << PlayerOptions.on[option] << "; ";
      }
    }
  }
  if (settingsSaved || optionsSaved) {
    ++*saves;
    for (const std::string& folder : {home.GameFolder(), home.ConfigFolder()}) {
      std::error_code error;
      for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.empty() && name[0] == '.') {
          why << "a save left " << name << " in " << folder << "; ";
        }
      }
    }
  }
  return why.str();
}

struct Soak {
  std::mt19937_64 random;
  std::uint64_t games = 0;
  std::uint64_t steps = 0;
  std::uint64_t sessions = 0;
  std::uint64_t solved = 0;
  std::uint64_t highScores = 0;
  std::uint64_t saves = 0;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

  explicit Soak(std::uint64_t seed) : random(seed) {}

  std::string Figures() const {
    std::ostringstream out;
    out << games << " games, " << steps << " steps, " << sessions << " starts, " << solved
        << " words solved, " << highScores << " new high scores, " << saves << " saves checked, "
        << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
        << " s";
    return out.str();
  }

  std::uint64_t Pick(std::uint64_t below) { return random() % below; }

  // Plays sessions (a fresh start each) until `target` games have begun.
  // Returns the failure, with its replay script; empty when all held.
  std::string Run(std::uint64_t target) {
    while (games < target) {
      std::string failure = Session(target);
      if (!failure.empty()) {
        return failure;
      }
    }
    return {};
  }

  std::string Session(std::uint64_t target) {
    ++sessions;
    GameSession session(kWords);
    headless::Driver& driver = session.driver();
    std::vector<std::string> script;
    int lastScore = GameState.score;
    bool away = false;  // the player has left the window
    // A session ends when the game exits, or after a while so that replay
    // scripts stay short.
    for (int step = 0; step < 400 && !driver.Finished(); ++step) {
      bool mayStartGame = false;
      const std::vector<std::u16string> buttons = OfferedButtons();
      const std::uint64_t roll = Pick(100);
      if (away && roll < 30) {
        script.push_back("return");
        driver.Return();
        away = false;
      } else if (!away && roll >= 97) {
        script.push_back("leave");
        driver.Leave();
        away = true;
      } else if (roll >= 94) {
        // A tap anywhere on the screen: a cell, a key, a button, the bar.
        const int x = static_cast<int>(Pick(platform::kScreenWidth));
        const int y = static_cast<int>(Pick(platform::kScreenHeight));
        script.push_back("tap " + std::to_string(x) + " " + std::to_string(y));
        driver.Tap(x, y);
        if (platform::Sys().openPopup != nullptr) {
          // A tap on a menu bar button opened its popup: closed again, as
          // the menu commands are chosen through the menu bar from closed.
          script.push_back("key Escape");
          driver.Key(VK_ESCAPE);
        }
      } else if (roll < 20) {
        // A wait: a tick or a few, up to several rows' time.
        static const std::uint64_t kWaits[] = {1,    250,  999,   1000,  1001,
                                               4000, 5000, 15000, 25000, 60000};
        const std::uint64_t ms = kWaits[Pick(std::size(kWaits))];
        script.push_back("wait " + std::to_string(ms));
        driver.Advance(ms);
      } else if (!buttons.empty()) {
        if (roll < 80) {
          const std::u16string& label = buttons[Pick(buttons.size())];
          mayStartGame = label == u"Yes";
          script.push_back("press " + Narrow(label));
          if (!driver.Press(label)) {
            return Report(script, "the offered button " + Narrow(label) + " could not be pressed");
          }
        } else {
          const bool enter = roll < 90;
          mayStartGame = enter && EnterMayStartAGame();
          script.push_back(enter ? "key Enter" : "key Escape");
          driver.Key(enter ? VK_RETURN : VK_ESCAPE);
        }
      } else if (roll < 27 || (GameState.phase == Idle && roll < 50)) {
        // The menu; in Idle the only way on.
        const MenuCommand& command = kMenuCommands[Pick(std::size(kMenuCommands))];
        if (std::u16string(command.item) == u"Exit" && Pick(4) != 0) {
          continue;  // leave sessions long enough to play
        }
        mayStartGame =
            std::u16string(command.item) == u"New" || std::u16string(command.item) == u"Daily Run";
        script.push_back("menu " + Narrow(command.popup) + " " + Narrow(command.item));
        if (!driver.ChooseMenuItem(command.popup, command.item)) {
          return Report(script, "the menu command could not be chosen");
        }
      } else if (roll < 32) {
        script.push_back("key Backspace");
        driver.Key(VK_BACK);
      } else if (roll < 38 || (GameState.phase == Result && roll < 70)) {
        // Enter; after a word the banner asks for it.
        mayStartGame = EnterMayStartAGame();
        script.push_back("key Enter");
        driver.Key(VK_RETURN);
      } else {
        // A letter: often the next one of the hidden word, so that words
        // get solved and high scores made, else any letter.
        char letter = static_cast<char>('a' + Pick(26));
        const int column = GameState.cursorColumn;
        if (roll < 85 && column >= 0 && column < 5 && GameState.secretWord[column] >= u'A' &&
            GameState.secretWord[column] <= u'Z') {
          letter = static_cast<char>(GameState.secretWord[column] - u'A' + 'a');
        }
        script.push_back(std::string("type ") + letter);
        driver.Type(std::u16string(1, static_cast<char16_t>(letter)));
      }
      ++steps;
      if (driver.Finished()) {
        break;
      }
      const GameRecord& g = GameState;
      const std::string broken = BrokenInvariant(g, lastScore, mayStartGame);
      if (!broken.empty()) {
        return Report(script, broken);
      }
      const bool started = mayStartGame && g.gameNumber == 1 && g.score == 0 && g.lives == 3 &&
                           (g.phase == WordReady || g.phase == Playing) && g.currentRow == 1 &&
                           g.cursorColumn == 0;
      if (started) {
        ++games;
        if (games >= target) {
          return {};
        }
        if (games % 1000 == 0) {
          std::cout << "soak: " << Figures() << std::endl;  // a long run's progress
        }
      }
      const std::vector<std::string> effects = driver.TakeTrace();
      for (const std::string& line : effects) {
        solved += line.find("chimes.wav") != std::string::npos ? 1 : 0;
        highScores += line.find("Congrats - new High Score!") != std::string::npos ? 1 : 0;
      }
      if (const std::string broken = BrokenFile(session.home(), effects, &saves); !broken.empty()) {
        return Report(script, broken);
      }
      lastScore = g.score;
    }
    return {};
  }

  std::string Report(const std::vector<std::string>& script, const std::string& why) {
    std::ostringstream out;
    out << "broken after step " << script.size() << " of session " << sessions << ": " << why
        << "\nThis tirvo-script replays it, with a player folder whose tirvowords.txt holds";
    for (const std::string& word : kWords) {
      out << " " << word;
    }
    out << " (CR LF after each):\n";
    for (const std::string& line : script) {
      out << line << "\n";
    }
    out << "state\n";
    return out.str();
  }
};

TEST(Soak, RandomGamesHoldTheGameRecordTogether) {
  const std::uint64_t seed = EnvNumber("SOAK_SEED", std::random_device{}());
  const std::uint64_t target = EnvNumber("SOAK_GAMES", 12);
  std::cout << "soak: seed " << seed << " (SOAK_SEED=" << seed << " replays it), " << target
            << " games" << std::endl;
  Soak soak(seed);
  const std::string failure = soak.Run(target);
  std::cout << "soak: " << soak.Figures() << std::endl;
  EXPECT_TRUE(failure.empty()) << "seed " << seed << ": " << failure;
}

}  // namespace
