// The one start of the game on the headless backend.
#include "tests/support/game_start.h"

#include "engine/game_state.h"
#include "platform/core/backend.h"

namespace testing_support {

int StartGame() {
  GameState = GameRecord{};
  return platform::RunGame(nullptr);
}

}  // namespace testing_support
