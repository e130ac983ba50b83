// The lines of a tirvo-script: read into steps without running anything, so
// that a script is checked line by line before and while it runs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "platform/core/backend.h"
#include "platform/include/types.h"

namespace headless {

struct ScriptStep {
  enum class Kind {
    Nothing,
    Type,
    Key,
    Tap,
    Wait,
    Menu,
    Press,
    Select,
    Leave,
    Return,
    Shot,
    State,
    Stats,
    Close,
    Clock,
    Quit
  };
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
  // clock: the local date and time, year to second.
  int when[6] = {};
};

// The local date and time a clock step sets.
platform::LocalDateTime ClockTime(const ScriptStep& step);

// A verb of the script language: what a line starting with it looks like, a
// one-line description for the usage text, and how the rest of its line reads
// into a step (nothing, or why the line is refused).
struct ScriptVerb {
  const char* name;
  const char* arguments;
  const char* description;
  std::optional<std::string> (*read)(const std::string& rest, ScriptStep& step);
};

// Every verb, in the order the usage text lists them.
std::span<const ScriptVerb> ScriptVerbs();

// The names the key verb takes, in the order the usage text lists them.
std::string ScriptKeyNames();

// One line of a script (without its line end; a trailing CR is dropped): the
// step, or why the line can't run. Blank lines and # comments are Nothing.
std::variant<ScriptStep, std::string> ReadScriptLine(std::string line);

}  // namespace headless
