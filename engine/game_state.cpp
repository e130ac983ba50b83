// The one game record.
#include "engine/game_state.h"

GameRecord GameState;
