// Where the game's files live: "\Program Files\Tirvo\NAME" is read from the
// player's folder ($XDG_DATA_HOME/tirvo) when the file is there, else from
// the installed data folder, and is always written to the player's folder.
#pragma once

#include <optional>
#include <string>

#include "platform/core/backend.h"

namespace platform {

// NAME of a game path "\Program Files\Tirvo\NAME", or nothing when the path
// names anything else (another folder, a sub-folder, "..").
std::optional<std::string> GameFileName(const std::u16string& gamePath);
// The file to read for a game path, or nothing for a refused path.
// "\Program Files\Tirvo\Installed\NAME" reads only the copy installed with
// the game, even when the player has a file of that name.
std::optional<std::string> ResolveReadPath(const std::u16string& gamePath);
// The file to write for a game path (its folder is created when missing), or
// nothing for a refused path or a folder that can't be made.
std::optional<std::string> ResolveWritePath(const std::u16string& gamePath);

// The player's folders, the installed data folder and the storage that
// reaches them are in backend.h, since the backends use them too.

}  // namespace platform
