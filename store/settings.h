// The settings and high-score file: seven little-endian 32-bit integers.
#pragma once

#include "engine/game_folder.h"
#include "platform/include/types.h"

inline constexpr LPCWSTR SETTINGS_PATH = GAME_FOLDER u"tirvo.ini";
// Four high scores, the level, the reserved value and the sound switch.
constexpr int SETTINGS_FIELD_COUNT = 7;
constexpr int SETTINGS_FILE_SIZE = 4 * SETTINGS_FIELD_COUNT;

// Seconds allowed for one row at a level: Novice 25, Player 20, Pro 15,
// Expert 10, and 20 for any value that is no level.
int RowTimeLimitOfLevel(int level);

// Reads the settings file once at start-up, silently: a file that can't be
// read gives the defaults, a short one leaves the fields past its end as they
// were. Then sets the row time limit from the level.
void LoadSettings();

// Writes all seven values. Another game may share the folder: while the
// file is open for writing (which holds the folder against other games'
// saves) it is read again, and each high score written is the best of this
// game's and the file's, and the level, reserved value and sound switch are
// this game's only where it changed them since it last read or wrote the
// file. The old file is replaced only when every byte has been written and
// committed; otherwise it stays as it was and a box owned by the window says
// "Error writing .ini file".
void SaveSettings(HWND window);
