// The player's options beyond the game's own settings: high-contrast marks,
// a coloured keyboard, a pause when the player leaves the window, easy keys,
// and the ways to play (real words only, use what you found, the relaxed
// clock). Kept in
// a store of their own (the key Software\Tirvo\Options), never in tirvo.ini.
#pragma once

#include "platform/include/types.h"

enum GameOption : int {
  OPTION_HIGH_CONTRAST = 0,
  OPTION_COLOUR_KEYBOARD = 1,
  OPTION_PAUSE_WHEN_AWAY = 2,
  OPTION_EASY_KEYS = 3,
  // The ways to play; each takes effect when the next game starts.
  OPTION_REAL_WORDS = 4,
  OPTION_USE_FOUND = 5,
  OPTION_RELAXED = 6,
};
constexpr int OPTION_COUNT = 7;

inline constexpr LPCWSTR OPTIONS_KEY = u"Software\\Tirvo\\Options";

// 1 for an option that is on, 0 for one that is off.
struct OptionsRecord {
  int on[OPTION_COUNT];
};

// The options in force; all off until LoadOptions reads them.
extern OptionsRecord PlayerOptions;

inline bool OptionOn(GameOption option) { return PlayerOptions.on[option] != 0; }

// Reads the options, silently: a missing store, or one that holds a value
// other than 0 or 1 for any of them, leaves every option off.
void LoadOptions();

// Stores each option that differs from before (every option, when the store
// read at start-up held a value that no option takes). When the store can't be
// written, a box owned by the window says so (once); the options stay in
// force for this run.
void SaveOptions(HWND window, const OptionsRecord& before);
