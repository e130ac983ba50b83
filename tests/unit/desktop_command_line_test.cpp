// The desktop game's command line: --help and --version, everything else
// refused.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/command_line.h"

namespace {

using sdl::CommandLineAction;

using Arguments = std::vector<const char*>;  // after the program's name

// Checks which action a command line leads to, and that the usage text is complete and fits a
// terminal. Parse puts a program name before each row's arguments, as main would receive them, but
// adds no closing null pointer, so the parser has to go by argc: one argument gives argc 2.
sdl::CommandLineChoice Parse(const Arguments& arguments) {
  std::vector<const char*> argv{"tirvo"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return sdl::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Joins the arguments for failure messages, so a failing table row can be told from the others.
std::string Shown(const Arguments& arguments) {
  std::string shown;
  for (const char* a : arguments) shown += std::string(" ") + a;
  return shown;
}

TEST(CommandLine, ChoosesWhatTheArgumentsAskFor) {
  // The last two rows fix the precedence: help wins over version and even over an earlier unknown
  // argument, so parsing can't stop at the first one it would refuse.
  const std::pair<Arguments, CommandLineAction> understood[] = {
      {{}, CommandLineAction::Play},
      {{"--help"}, CommandLineAction::Help},
      {{"-h"}, CommandLineAction::Help},
      {{"--version"}, CommandLineAction::Version},
      {{"--version", "--help"}, CommandLineAction::Help},
      {{"--bogus", "--help"}, CommandLineAction::Help},
  };
  for (const auto& [arguments, action] : understood) {
    const auto choice = Parse(arguments);
    EXPECT_EQ(choice.action, action) << Shown(arguments);
    EXPECT_EQ(choice.refused, "") << Shown(arguments);
  }
  // Refused, with the argument that is named to the player.
  const std::pair<Arguments, const char*> refused[] = {
      {{"--bogus"}, "--bogus"},
      {{"-x"}, "-x"},
      {{"words.txt"}, "words.txt"},
      {{"--help=1"}, "--help=1"},
      {{"--version", "--fullscreen"}, "--fullscreen"},
      {{"--bogus", "--version"}, "--bogus"},
      {{""}, ""},
  };
  // Version has no such power: an unknown argument before or after it still refuses the whole
  // line.
  for (const auto& [arguments, argument] : refused) {
    const auto choice = Parse(arguments);
    EXPECT_EQ(choice.action, CommandLineAction::Refuse) << Shown(arguments);
    EXPECT_EQ(choice.refused, argument) << Shown(arguments);
  }
}

TEST(CommandLine, UsageNamesTheKeysFoldersAndEnvironment) {
  // The four folders differ, so mixing up two of them in the text makes a search below fail.
  const std::string usage = sdl::UsageText("/opt/x/share/tirvo", "/home/p/.local/share/tirvo",
                                           "/home/p/.local/state/tirvo", "/home/p/.config/tirvo");
  // Searching backwards from position 0 can match only at the very start.
  EXPECT_EQ(usage.rfind("Usage: tirvo", 0), 0u);
  for (const char* part : {"/opt/x/share/tirvo/",
                           "/home/p/.local/share/tirvo/",
                           "/home/p/.local/state/tirvo/window",
                           "tirvo.ini",
                           "tirvowords.txt",
                           "F1",
                           "F11",
                           "Alt+Enter",
                           "Ctrl+Q",
                           "Alt+G",
                           "Backspace",
                           "XDG_DATA_HOME",
                           "XDG_STATE_HOME",
                           "XDG_RUNTIME_DIR",
                           "SDL_VIDEODRIVER",
                           "--version",
                           "/home/p/.config/tirvo/options.conf",
                           "XDG_CONFIG_HOME",
                           "nothing in play",
                           "right end of the menu bar"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
  // Short: it fits a terminal's screen without scrolling far, 80 columns wide.
  std::size_t lines = 0, at = 0;
  // Walks the text line by line: "ab\ncd\n" moves at through 0, 3 and 6 and counts 2 lines.
  while (at < usage.size()) {
    const std::size_t end = usage.find('\n', at);
    // This must stop the test: npos + 1 wraps to 0, and the loop would start over without end.
    ASSERT_NE(end, std::string::npos) << "the text ends without a line end";
    // The length leaves out the line end and counts bytes, so exactly 80 still passes.
    EXPECT_LE(end - at, 80u) << usage.substr(at, end - at);
    ++lines;
    at = end + 1;
  }
  EXPECT_LE(lines, 45u);
}

}  // namespace
