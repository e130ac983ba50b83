// The desktop game's options and usage text.
#include "platform/sdl/command_line.h"

#include <cstring>

namespace sdl {

// Walks the arguments once from left to right, starting past the program's name, with the action
// beginning as Play and changing as arguments are met; with no arguments it stays Play. Options
// match only as whole words, so "--help=x" is refused. Nothing is printed here: the caller gets
// the decision and, for Refuse, the argument to name.
CommandLineChoice ParseCommandLine(int argc, const char* const* argv) {
  CommandLineChoice choice;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
      // A fresh choice drops whatever came before: "x --help" gives Help with refused empty,
      // although "x" had already set Refuse.
      return CommandLineChoice{CommandLineAction::Help, {}};  // help wins over the rest
    }
    // Accepted only while the action is still Play, so it can't undo a refusal: "x --version"
    // stays Refuse. The loop goes on afterwards because a later argument can still change the
    // outcome.
    if (std::strcmp(argument, "--version") == 0 && choice.action == CommandLineAction::Play) {
      choice.action = CommandLineAction::Version;
      continue;
    }
    // Keeps the first argument refused, not the last: "--version a b" ends as Refuse with "a".
    if (choice.action != CommandLineAction::Refuse) {
      choice.action = CommandLineAction::Refuse;
      choice.refused = argument;
    }
  }
  return choice;
}

// The four folders share one type, so swapped arguments would still compile and print the wrong
// paths. The text uses them in another order than the parameters: player, config, state, data.
// Each is expected without a closing slash, as the text adds its own: "/x/tirvo" prints as
// "/x/tirvo/".
std::string UsageText(const std::string& dataFolder, const std::string& playerFolder,
                      const std::string& stateFolder, const std::string& configFolder) {
  // Neighbouring literals are joined at compile time, and each + needs a std::string on one side,
  // which the folder names supply.
  return "Usage: tirvo [--help | --version]\n"
         "\n"
         "Tirvo is a timed word-guessing game. It shows the first letter of a hidden\n"
         "five-letter word; type the whole word in one of five rows, each against its\n"
         "own clock. Green: right place, orange: elsewhere in the word, red: not in it.\n"
         "\n"
         "Keys:\n"
         "  A to Z          type a letter        Backspace   erase a letter\n"
         "  Enter           next word, Yes       Ctrl+Q      quit\n"
         "  Alt+G, Alt+O    Game, Options menus  Ctrl+A      About\n"
         "  F1              help page            F11, Alt+Enter  full screen\n"
         "  1, 2, 3         in play, say again the board, the time left, the score\n"
         "                  and lives; on Statistics, its figures, chart and last game\n"
         "                  (for playing by ear; see Speak the game)\n"
         "  Escape          No or OK in a box, close a menu; nothing in play, on the\n"
         "                  high scores, in About or Settings (unless Easy keys)\n"
         "The keyboard button at the right end of the menu bar types with the mouse.\n"
         "\n"
         "Files:\n"
         "  " +
         playerFolder +
         "/\n"
         "      tirvo.ini: settings and high scores. A tirvowords.txt of your own\n"
         "      here is played instead of the shipped word list.\n"
         "  " +
         configFolder +
         "/options.conf\n"
         "      the choices of Options > More Options, a name = 1 line each.\n"
         "  " +
         stateFolder +
         "/window\n"
         "      the window's scale and full screen, remembered between runs.\n"
         "  " +
         dataFolder +
         "/\n"
         "      the shipped word list, sounds, picture and help page.\n"
         "\n"
         "Environment:\n"
         "  XDG_DATA_HOME     holds tirvo/, the player's folder (default ~/.local/share)\n"
         "  XDG_CONFIG_HOME   holds tirvo/options.conf (default ~/.config)\n"
         "  XDG_STATE_HOME    holds tirvo/window (default ~/.local/state)\n"
         "  HOME              the home folder, for the three defaults above\n"
         "  XDG_RUNTIME_DIR   where a running game listens for a second start (a\n"
         "                    private folder under TMPDIR, or /tmp, when unset)\n"
         "  SDL_VIDEODRIVER   the display driver (x11 or wayland); SDL_AUDIODRIVER the\n"
         "                    sound driver\n"
         "\n"
         "Options:\n"
         "  -h, --help        print this text and exit\n"
         "  --version         print the version and exit\n";
}

}  // namespace sdl
