// tirvo-script SCRIPT: runs the real game on the headless backend, driven by
// a script of inputs, and prints the trace of its effects.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "engine/game_state.h"
#include "platform/core/system.h"
#include "platform/headless/driver.h"
#include "platform/headless/script_reader.h"
#include "platform/include/window.h"

namespace {

// Reads a script line by line, turns each line into one call on the driver, and prints what the
// game recorded during that step before it reads the next. Driver calls return only when the game
// waits for input or has ended, so the output keeps the script's order. A line that can't be read
// or carried out stops the run with exit code 2; otherwise the code is 0, whatever the game itself
// returned.
const char* PhaseName(int phase) {
  switch (phase) {
    case Boot:
      return "Boot";
    case Idle:
      return "Idle";
    case WordReady:
      return "WordReady";
    case Playing:
      return "Playing";
    case Result:
      return "Result";
    case HighScores:
      return "HighScores";
    default:
      return "Unknown";
  }
}

// Gives exactly one ASCII character for any input, so a word keeps its length and a letter stays
// in line with its mark. A space becomes a dot because spaces separate the fields of the output.
char Printable(WCHAR c) {
  if (c == u' ') {
    return '.';
  }
  if (c > 0x20 && c < 0x7F) {
    return static_cast<char>(c);
  }
  return '?';
}

char MarkLetter(int mark) {
  switch (mark) {
    case Unjudged:
      return 'U';
    case Exact:
      return 'E';
    case Present:
      return 'P';
    case Absent:
      return 'A';
    default:
      return '?';
  }
}

// Reads the game's global record from the main thread without a lock. That holds only between
// driver calls, while the program thread is blocked or finished.
void PrintState(std::uint64_t now) {
  const GameRecord& g = GameState;
  std::string seconds;
  for (int i = 0; i < MAX_ROWS; ++i) {
    seconds += (i ? "," : "") + std::to_string(g.rowSeconds[i]);
  }
  std::string word;
  for (int i = 0; i < 5; ++i) {
    word += Printable(g.secretWord[i]);
  }
  std::printf("%llu state phase=%s game=%d lives=%d score=%d row=%d column=%d level=%d sound=%d "
              "limit=%d seconds=%s word=%s\n",
              static_cast<unsigned long long>(now), PhaseName(g.phase), g.gameNumber, g.lives, g.score, g.currentRow,
              g.cursorColumn, g.level, g.soundOn, g.rowTimeLimit, seconds.c_str(), word.c_str());
  for (int row = 0; row < MAX_ROWS; ++row) {
    std::string letters;
    std::string marks;
    for (int column = 0; column < 5; ++column) {
      letters += Printable(g.letters[row][column]);
      marks += MarkLetter(g.marks[row][column]);
    }
    std::printf("%llu row %d %s %s\n", static_cast<unsigned long long>(now), row, letters.c_str(), marks.c_str());
  }
}

// Runs on the driver's program thread. The global record is cleared first, so the game starts from
// default values.
int RunTirvo() {
  GameState = GameRecord{};
  return WinMain(platform::ProgramInstance(), nullptr, nullptr, SW_SHOW);
}

void FlushTrace(headless::Driver& driver) {
  for (const std::string& line : driver.TakeTrace()) {
    std::printf("%s\n", line.c_str());
  }
}

// Standard output is flushed first so that the trace printed so far comes ahead of the error when
// both go to the same place.
int Fail(int lineNumber, const std::string& line, const std::string& why) {
  std::fflush(stdout);
  std::fprintf(stderr, "tirvo-script: line %d: %s: %s\n", lineNumber, why.c_str(), line.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tirvo-script SCRIPT\n");
    return 2;
  }
  std::ifstream script(argv[1]);
  if (!script) {
    std::fprintf(stderr, "tirvo-script: cannot read %s: %s\n", argv[1], std::strerror(errno));
    return 2;
  }
  // The constructor returns once the game first waits for input or ends, so the start-up trace is
  // complete before the first script line.
  headless::Driver driver(RunTirvo);
  FlushTrace(driver);
  std::string line;
  int lineNumber = 0;
  while (std::getline(script, line)) {
    ++lineNumber;
    auto read = headless::ReadScriptLine(line);
    // The reader gives either a step or the reason it refused the line.
    if (auto* why = std::get_if<std::string>(&read)) {
      return Fail(lineNumber, line, *why);
    }
    const headless::ScriptStep& step = std::get<headless::ScriptStep>(read);
    using Kind = headless::ScriptStep::Kind;
    // After the game has ended, keys and taps are dropped silently, while menu, press and select
    // steps fail.
    switch (step.kind) {
      case Kind::Nothing:
        continue;
      case Kind::Type:
        driver.Type(step.text);
        break;
      case Kind::Key:
        driver.Key(step.key, step.control, step.alt);
        break;
      case Kind::Tap:
        driver.Tap(step.x, step.y);
        break;
      case Kind::Wait:
        // Advance would quietly shorten such a wait, so it is refused here. Subtracting from the
        // limit avoids the overflow that adding could cause: at 1000 ms, the longest wait allowed
        // is kLongestAdvance - 1000.
        if (step.ms > headless::kLongestAdvance - driver.Elapsed()) {
          return Fail(lineNumber, line, "wait goes past the end of the clock");
        }
        driver.Advance(step.ms);
        break;
      case Kind::Menu:
        if (!driver.ChooseMenuItem(step.text, step.item)) {
          return Fail(lineNumber, line, "no such menu item");
        }
        break;
      case Kind::Press:
        if (!driver.Press(step.text)) {
          return Fail(lineNumber, line, "no such button");
        }
        break;
      case Kind::Select:
        if (!driver.Select(step.text)) {
          return Fail(lineNumber, line, "no such radio button");
        }
        break;
      case Kind::Shot:
        if (!driver.SaveScreenshot(step.file)) {
          return Fail(lineNumber, line, "cannot write the screenshot");
        }
        break;
      case Kind::State:
        FlushTrace(driver);
        PrintState(driver.Elapsed());
        break;
      case Kind::Quit:
        FlushTrace(driver);
        // The rest of the script is not read. Leaving main destroys the driver, which abandons a
        // game still running and joins its thread.
        return 0;
    }
    FlushTrace(driver);
  }
  FlushTrace(driver);
  return 0;
}
