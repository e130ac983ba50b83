// The desktop game's command line: --help and --version, everything else
// refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/command_line.h"

namespace {

using sdl::CommandLineAction;

struct Case {
  std::vector<const char*> arguments;  // after the program's name
  CommandLineAction action;
  const char* refused;
};

TEST(CommandLine, ChoosesWhatTheArgumentsAskFor) {
  const Case cases[] = {
      {{}, CommandLineAction::Play, ""},
      {{"--help"}, CommandLineAction::Help, ""},
      {{"-h"}, CommandLineAction::Help, ""},
      {{"--version"}, CommandLineAction::Version, ""},
      {{"--version", "--help"}, CommandLineAction::Help, ""},
      {{"--bogus", "--help"}, CommandLineAction::Help, ""},
      {{"--bogus"}, CommandLineAction::Refuse, "--bogus"},
      {{"-x"}, CommandLineAction::Refuse, "-x"},
      {{"words.txt"}, CommandLineAction::Refuse, "words.txt"},
      {{"--help=1"}, CommandLineAction::Refuse, "--help=1"},
      {{"--version", "--fullscreen"}, CommandLineAction::Refuse, "--fullscreen"},
      {{"--bogus", "--version"}, CommandLineAction::Refuse, "--bogus"},
      {{""}, CommandLineAction::Refuse, ""},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"tirvo"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const auto choice = sdl::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    std::string shown;
    for (const char* a : c.arguments) shown += std::string(" ") + a;
    EXPECT_EQ(choice.action, c.action) << shown;
    EXPECT_EQ(choice.refused, c.refused) << shown;
  }
}

TEST(CommandLine, UsageNamesTheKeysFoldersAndEnvironment) {
  const std::string usage = sdl::UsageText("/opt/x/share/tirvo", "/home/p/.local/share/tirvo",
                                           "/home/p/.local/state/tirvo");
  EXPECT_EQ(usage.rfind("Usage: tirvo", 0), 0u);
  for (const char* part :
       {"/opt/x/share/tirvo/", "/home/p/.local/share/tirvo/", "/home/p/.local/state/tirvo/window",
        "tirvo.ini", "tirvowords.txt", "F1", "F11", "Alt+Enter", "Ctrl+Q", "Alt+G", "Backspace",
        "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER", "--version",
        "right end of the menu bar"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
  // Short: it fits a terminal's screen without scrolling far, 80 columns wide.
  std::size_t lines = 0, at = 0;
  while (at < usage.size()) {
    const std::size_t end = usage.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "the text ends without a line end";
    EXPECT_LE(end - at, 80u) << usage.substr(at, end - at);
    ++lines;
    at = end + 1;
  }
  EXPECT_LE(lines, 45u);
}

}  // namespace
