// The desktop game's command line: the input's NUL-separated pieces are the
// arguments. The choice is read as the game reads it, and the line is
// carried to the game as the start carries it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/sdl/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments{"tirvo"};
  std::string piece;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.push_back(piece);
      piece.clear();
    } else {
      piece += static_cast<char>(data[i]);
    }
  }
  arguments.push_back(piece);
  std::vector<const char*> argv;
  std::string line;
  bool help = false;
  for (const std::string& argument : arguments) {
    argv.push_back(argument.c_str());
    if (argv.size() > 1) {
      help = help || argument == "--help" || argument == "-h";
      line += (argv.size() > 2 ? " " : "") + argument;
    }
  }
  argv.push_back(nullptr);
  const sdl::CommandLineChoice choice =
      sdl::ParseCommandLine(static_cast<int>(arguments.size()), argv.data());
  if ((choice.action == sdl::CommandLineAction::Help) != help) {
    std::abort();  // help wins over everything else, and comes only when asked
  }
  if (choice.action == sdl::CommandLineAction::Refuse) {
    bool given = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
      given = given || arguments[i] == choice.refused;
    }
    if (!given) {
      std::abort();  // the refused argument is one the player gave
    }
  }
  // The start hands the game its command line as text of its own.
  const std::u16string text = platform::FromUtf8(line);
  if (text.size() > line.size()) {
    std::abort();
  }
  (void)platform::ToUtf8(text);
  return 0;
}
