// The sound effects of a game: their files, and how the engine starts them.
#pragma once

#include "engine/game_folder.h"
#include "engine/game_state.h"
#include "platform/include/sound.h"
#include "platform/include/types.h"

// A bonus life; also the Sound command's confirmation.
inline constexpr LPCWSTR SOUND_DING = GAME_FOLDER u"ding.wav";
// Five seconds left on the row clock.
inline constexpr LPCWSTR SOUND_AHOOGA = GAME_FOLDER u"ahooga.wav";
// A word solved.
inline constexpr LPCWSTR SOUND_CHIMES = GAME_FOLDER u"chimes.wav";
// A word failed with a life left.
inline constexpr LPCWSTR SOUND_OW = GAME_FOLDER u"ow.wav";
// Game over.
inline constexpr LPCWSTR SOUND_FOGBLAST = GAME_FOLDER u"fogblast.wav";
// A new high score.
inline constexpr LPCWSTR SOUND_CLAP = GAME_FOLDER u"clap.wav";
// A full row refused: not a word, or it leaves out what was found.
inline constexpr LPCWSTR SOUND_NOPE = GAME_FOLDER u"nope.wav";

// Starts a game sound and returns at once; silent unless the sound switch is
// exactly 1. Whether the sound could be played is of no interest to the game.
inline void PlayGameSound(LPCWSTR path) {
  if (GameState.soundOn == 1) {
    PlaySoundW(path, nullptr, SND_ASYNC);
  }
}
