// tirvo-script lines: each line reads into a step or is refused with a
// reason, never anything else; then the steps that read are run against a
// fresh game on the headless backend, as tirvo-script runs them (no
// screenshots, and waits cut to a few minutes of the game's clock, so that
// a run stays short).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "engine/game_state.h"
#include "platform/core/backend.h"
#include "platform/headless/driver.h"
#include "platform/headless/script_reader.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The most steps run from one input, and the longest wait of one step.
constexpr std::size_t kMostSteps = 64;
constexpr std::uint64_t kLongestWait = 5 * 60 * 1000;

int RunTirvo() {
  GameState = GameRecord{};
  return platform::RunGame(nullptr);
}

void Run(headless::Driver& driver, const headless::ScriptStep& step) {
  using Kind = headless::ScriptStep::Kind;
  switch (step.kind) {
    case Kind::Nothing:
    case Kind::Quit:
    case Kind::Shot:
    case Kind::State:
    case Kind::Stats:
      break;
    case Kind::Close:
      driver.RequestClose();
      break;
    case Kind::Clock:
      driver.SetLocalTime(headless::ClockTime(step));
      break;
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
      driver.Advance(std::min(step.ms, kLongestWait));
      break;
    case Kind::Menu:
      driver.ChooseMenuItem(step.text, step.item);
      break;
    case Kind::Press:
      driver.Press(step.text);
      break;
    case Kind::Select:
      driver.Select(step.text);
      break;
    case Kind::Leave:
      driver.Leave();
      break;
    case Kind::Return:
      driver.Return();
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::GameFolder();  // the game's files go to the private folders
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<headless::ScriptStep> steps;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    const auto read = headless::ReadScriptLine(text.substr(start, end - start));
    if (const auto* step = std::get_if<headless::ScriptStep>(&read)) {
      if (step->kind == headless::ScriptStep::Kind::Wait && step->ms > headless::kLongestAdvance) {
        std::abort();
      }
      if (step->kind != headless::ScriptStep::Kind::Nothing && steps.size() < kMostSteps) {
        steps.push_back(*step);
      }
    } else if (std::get<std::string>(read).empty()) {
      std::abort();  // a refusal always says why
    }
    start = end + 1;
  }
  if (steps.empty()) {
    return 0;
  }
  headless::Driver driver(RunTirvo);
  for (const headless::ScriptStep& step : steps) {
    if (driver.Finished() || step.kind == headless::ScriptStep::Kind::Quit) {
      break;
    }
    Run(driver, step);
    driver.TakeTrace();
  }
  const GameRecord& game = GameState;
  if (game.currentRow < 0 || game.currentRow > MAX_ROWS || game.cursorColumn < 0 ||
      game.cursorColumn > 5) {
    std::abort();
  }
  return 0;
}
