// What the fuzz targets share: a private player folder on a memory file
// system where there is one (a save syncs, and a sync there costs nothing),
// and writing one input into a file of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

// Makes the folders once, points XDG_DATA_HOME, XDG_CONFIG_HOME,
// XDG_STATE_HOME, HOME and the installed data at them; returns the player's
// game folder.
const std::string& GameFolder();
// The player's folder of options (options.conf), under the same root.
const std::string& ConfigFolder();
// Writes the bytes as the file at path; aborts on failure.
void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size);
// Writes the bytes as the file NAME of the player's folder; aborts on failure.
void WriteGameFile(const std::string& name, const std::uint8_t* data, std::size_t size);

}  // namespace fuzzing
