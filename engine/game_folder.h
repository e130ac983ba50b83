// Where the game's files live: its folder on the device, which the platform
// maps onto the game's data and the player's own folders.
#pragma once

// The folder with its closing backslash: a file's path is this followed by
// the file's name, put together by the compiler.
#define GAME_FOLDER u"\\Program Files\\Tirvo\\"
