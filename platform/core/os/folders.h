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

// The player's folders and the installed data folder are in backend.h,
// since the backends ask for them too.

// Faults a test can ask the file service to pretend, since tests run as root
// and permissions don't stop root.
// NoUnnamedFiles: the file system can't make unnamed files (O_TMPFILE).
enum class FileFault { None, Write, Commit, NoUnnamedFiles };
void SetFileFaultForTests(FileFault fault);
// Kills the process (SIGKILL) at the end of the given step of a save, each
// step one system call; 0: never. For a child process of a test.
void KillAfterFileStepsForTests(int steps);
// Closes every open file handle (between tests); the next use of the files
// counts as a new start, which clears left-overs of interrupted saves.
void CloseAllFiles();

// Opens a file for reading without ever blocking on the open; -1 for
// anything that isn't a regular file.
int OpenRegularFile(const std::string& path);

// Puts the bytes in place of the file at path (a folder that exists) the way
// the game's files are saved: written beside it, synced, then renamed over
// it, so the old file stays whole unless every step succeeded. Not traced.
bool ReplaceWholeFile(const std::string& path, const std::string& bytes);

}  // namespace platform
