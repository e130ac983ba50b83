// The desktop game's command line: --help, --version, and nothing else.
#pragma once

#include <string>

namespace sdl {

enum class CommandLineAction { Play, Help, Version, Refuse };

struct CommandLineChoice {
  CommandLineAction action = CommandLineAction::Play;
  std::string refused;  // the argument that was not understood
};

CommandLineChoice ParseCommandLine(int argc, const char* const* argv);

// What --help prints: what the game is, its keys, where its files live, and
// the environment it honours. The folders are given as found on this machine.
std::string UsageText(const std::string& dataFolder, const std::string& playerFolder,
                      const std::string& stateFolder, const std::string& configFolder);

}  // namespace sdl
