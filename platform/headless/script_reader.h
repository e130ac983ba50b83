// The lines of a tirvo-script: read into steps without running anything, so
// that a script is checked line by line before and while it runs.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "platform/include/types.h"

namespace headless {

struct ScriptStep {
  enum class Kind { Nothing, Type, Key, Tap, Wait, Menu, Press, Select, Shot, State, Quit };
  Kind kind = Kind::Nothing;
  std::u16string text;  // typed text, button label, popup label
  std::u16string item;  // menu item label
  std::string file;     // screenshot file
  WORD key = 0;
  bool control = false;
  bool alt = false;
  int x = 0;
  int y = 0;
  std::uint64_t ms = 0;
};

// One line of a script (without its line end; a trailing CR is dropped): the
// step, or why the line can't run. Blank lines and # comments are Nothing.
std::variant<ScriptStep, std::string> ReadScriptLine(std::string line);

}  // namespace headless
