// Reading tirvo-script lines into steps.
#include "platform/headless/script_reader.h"

#include <cstdio>

#include <map>
#include <optional>
#include <sstream>

#include "platform/core/backend.h"
#include "platform/headless/driver.h"
#include "platform/include/window.h"

namespace headless {

namespace {

// Turns one line of script text into a step record, or into the reason it is refused.
// ReadScriptLine splits the line into a verb and its remaining text, finds the verb in kVerbs and
// calls that entry's read function, which checks the text and fills the step. A reader returns an
// empty optional on success and a message on refusal, and a half-filled step is then dropped. The
// same verb and key tables also supply the usage text, so parsing and help stay in step.
struct KeyName {
  WORD key;
  bool control;
  bool alt;
};

// The map is built on the first call and lives until the program ends, so repeated calls return
// the same object. ReadKey relies on this when it compares an iterator from one call with end()
// from another.
const std::map<std::string, KeyName>& KeyNames() {
  static const std::map<std::string, KeyName> names = {
      {"Enter", {VK_RETURN, false, false}},  {"Backspace", {VK_BACK, false, false}},
      {"Escape", {VK_ESCAPE, false, false}}, {"Tab", {VK_TAB, false, false}},
      {"Space", {VK_SPACE, false, false}},   {"Up", {VK_UP, false, false}},
      {"Down", {VK_DOWN, false, false}},     {"Left", {VK_LEFT, false, false}},
      {"Right", {VK_RIGHT, false, false}},   {"F1", {VK_F1, false, false}},
      {"Ctrl+A", {'A', true, false}},        {"Ctrl+Q", {'Q', true, false}},
      {"Ctrl+C", {'C', true, false}},        {"Alt+G", {'G', false, true}},
      {"Alt+O", {'O', false, true}},
  };
  return names;
}

// A wait's length: decimal digits only, at most kLongestAdvance.
std::optional<std::uint64_t> Milliseconds(std::string digits) {
  // Only trailing blanks are trimmed: "250 " reads as 250, while a blank before the digits is
  // refused below.
  while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) {
    digits.pop_back();
  }
  // The length is checked before any arithmetic, since 20 digits could wrap past 64 bits and slip
  // under the limit. Leading zeros count towards the 19.
  if (digits.empty() || digits.size() > 19) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + static_cast<std::uint64_t>(c - '0');  // 19 digits fit in 64 bits
  }
  if (value > kLongestAdvance) {
    return std::nullopt;
  }
  return value;
}

std::u16string Wide(const std::string& text) { return platform::FromUtf8(text); }

using Refusal = std::optional<std::string>;

// Takes the text as it stands, trailing spaces included; empty text still gives a Type step.
Refusal ReadType(const std::string& rest, ScriptStep& step) {
  step.kind = ScriptStep::Kind::Type;
  step.text = Wide(rest);
  return std::nullopt;
}

Refusal ReadKey(const std::string& rest, ScriptStep& step) {
  // The match is exact, so letter case and stray spaces matter: "enter" or "Enter " is an unknown
  // key.
  const auto found = KeyNames().find(rest);
  if (found == KeyNames().end()) {
    return "unknown key";
  }
  step.kind = ScriptStep::Kind::Key;
  step.key = found->second.key;
  step.control = found->second.control;
  step.alt = found->second.alt;
  return std::nullopt;
}

Refusal ReadTap(const std::string& rest, ScriptStep& step) {
  std::istringstream numbers(rest);
  // The stream skips blanks between the numbers. "tap 120" fails because no Y follows.
  if (!(numbers >> step.x >> step.y)) {
    return "tap takes X Y";
  }
  step.kind = ScriptStep::Kind::Tap;
  return std::nullopt;
}

Refusal ReadWait(const std::string& rest, ScriptStep& step) {
  const std::optional<std::uint64_t> ms = Milliseconds(rest);
  if (!ms) {
    return "wait takes milliseconds, 0 to " + std::to_string(kLongestAdvance);
  }
  step.kind = ScriptStep::Kind::Wait;
  step.ms = *ms;
  return std::nullopt;
}

Refusal ReadMenu(const std::string& rest, ScriptStep& step) {
  std::istringstream names(rest);
  std::string popup;
  std::string item;
  // The popup name ends at the first blank and the item is all that follows: "File Save as" gives
  // popup "File" and item "Save as".
  names >> popup;
  std::getline(names, item);
  if (!item.empty() && item[0] == ' ') {
    item.erase(0, 1);
  }
  // Only the presence of both names is tested here; no menu is consulted.
  if (popup.empty() || item.empty()) {
    return "no such menu item";
  }
  step.kind = ScriptStep::Kind::Menu;
  step.text = Wide(popup);
  step.item = Wide(item);
  return std::nullopt;
}

Refusal ReadPress(const std::string& rest, ScriptStep& step) {
  step.kind = ScriptStep::Kind::Press;
  step.text = Wide(rest);
  return std::nullopt;
}

Refusal ReadSelect(const std::string& rest, ScriptStep& step) {
  step.kind = ScriptStep::Kind::Select;
  step.text = Wide(rest);
  return std::nullopt;
}

// A verb that takes nothing after it.
template <ScriptStep::Kind kind>
Refusal ReadBare(const std::string&, ScriptStep& step) {
  // The kind is a template argument because read is a plain function pointer with no room for
  // extra data; each bare verb in the table gets its own instance.
  step.kind = kind;
  return std::nullopt;
}

Refusal ReadShot(const std::string& rest, ScriptStep& step) {
  if (rest.empty()) {
    return "cannot write the screenshot";
  }
  step.kind = ScriptStep::Kind::Shot;
  step.file = rest;
  return std::nullopt;
}

// YYYY-MM-DD HH:MM:SS, a date of years 1970 to 9999 and a time of day.
Refusal ReadClock(const std::string& rest, ScriptStep& step) {
  int v[6] = {};
  char tail = 0;
  // The final %c catches leftover text: a full match followed by anything more converts 7 fields
  // instead of 6 and is refused. %2d also accepts a sign, so "-1" can arrive as an hour, hence the
  // tests below zero.
  const int read = std::sscanf(rest.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &v[0], &v[1], &v[2],
                               &v[3], &v[4], &v[5], &tail);
  if (read != 6 || v[0] < 1970 || v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31 || v[3] > 23 ||
      v[4] > 59 || v[5] > 59 || v[3] < 0 || v[4] < 0 || v[5] < 0) {
    return "clock takes YYYY-MM-DD HH:MM:SS";
  }
  step.kind = ScriptStep::Kind::Clock;
  for (int i = 0; i < 6; ++i) {
    step.when[i] = v[i];
  }
  return std::nullopt;
}

// A new verb needs an entry here to be both recognised and listed.
constexpr ScriptVerb kVerbs[] = {
    {"type", "TEXT", "type TEXT, each character as a key press", ReadType},
    {"key", "NAME", "press and release one named key (see the key names below)", ReadKey},
    {"tap", "X Y", "tap the stylus (down and up) at device-screen pixel X Y", ReadTap},
    {"wait", "MS", "run the virtual clock MS milliseconds on, firing every timer that falls due",
     ReadWait},
    {"menu", "POPUP ITEM", "choose ITEM (may hold spaces) of the menu bar popup POPUP", ReadMenu},
    {"press", "LABEL",
     "press the button or check box LABEL of the open box or dialog (ok: the Done button)",
     ReadPress},
    {"select", "LABEL", "click the radio button LABEL of the open dialog", ReadSelect},
    {"leave", "", "the desktop window loses the keyboard focus (the player goes away)",
     ReadBare<ScriptStep::Kind::Leave>},
    {"return", "", "the desktop window has the keyboard focus again",
     ReadBare<ScriptStep::Kind::Return>},
    {"shot", "FILE", "write the 240 x 320 device screen to FILE as a PNG", ReadShot},
    {"state", "", "print the game record: phase, score, lives, timings and every row",
     ReadBare<ScriptStep::Kind::State>},
    {"stats", "", "print the statistics of every level, as the game reads its history",
     ReadBare<ScriptStep::Kind::Stats>},
    {"clock", "YYYY-MM-DD HH:MM:SS",
     "set the player's local date and time; it moves on with the virtual clock", ReadClock},
    {"close", "", "close the desktop window (the game ends as the player closed it)",
     ReadBare<ScriptStep::Kind::Close>},
    {"quit", "", "stop the script here; the lines after it are not read",
     ReadBare<ScriptStep::Kind::Quit>},
};

}  // namespace

std::span<const ScriptVerb> ScriptVerbs() { return kVerbs; }

std::string ScriptKeyNames() {
  std::string names;
  // The map iterates in sorted order, so the list starts with Alt+G, not with Enter.
  for (const auto& [name, key] : KeyNames()) {
    names += (names.empty() ? "" : " ") + name;
  }
  return names;
}

std::variant<ScriptStep, std::string> ReadScriptLine(std::string line) {
  // Without this, "key Enter" from a file with CR LF line ends would look up "Enter\r" and be
  // refused.
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  ScriptStep step;
  const auto first = line.find_first_not_of(" \t");
  // A # starts a comment only as the first non-blank character; "type #1" still types "#1".
  if (first == std::string::npos || line[first] == '#') {
    return step;
  }
  std::istringstream words(line.substr(first));
  std::string verb;
  words >> verb;
  std::string rest;
  std::getline(words, rest);
  // Just one separating space is dropped, so further spaces belong to the text: "type" followed by
  // two spaces and "a" types " a".
  if (!rest.empty() && rest[0] == ' ') {
    rest.erase(0, 1);
  }
  for (const ScriptVerb& known : kVerbs) {
    if (verb == known.name) {
      // A filled optional means refusal, so the true branch is the failure path.
      if (Refusal why = known.read(rest, step)) {
        return *why;
      }
      return step;
    }
  }
  return std::string("unknown line");
}

// Expects a step filled by ReadClock. The fourth field is passed as 0 because a clock line carries
// no value for it, so the time parts start at when[3].
platform::LocalDateTime ClockTime(const ScriptStep& step) {
  return platform::LocalDateTime{step.when[0], step.when[1], step.when[2], 0,
                                 step.when[3], step.when[4], step.when[5]};
}

}  // namespace headless
