// tirvo-script SCRIPT: runs the real game on the headless backend, driven by
// a script of inputs, and prints the trace of its effects.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "engine/game_state.h"
#include "platform/core/system.h"
#include "platform/headless/driver.h"
#include "platform/include/window.h"

namespace {

const char* PhaseName(int phase) {
  switch (phase) {
    case Boot:
      return "Boot";
    case Idle:
      return "Idle";
    case WordReady:
      return "WordReady";
    case Playing:
      return "Playing";
    case Result:
      return "Result";
    case HighScores:
      return "HighScores";
    default:
      return "Unknown";
  }
}

char Printable(WCHAR c) {
  if (c == u' ') {
    return '.';
  }
  if (c > 0x20 && c < 0x7F) {
    return static_cast<char>(c);
  }
  return '?';
}

char MarkLetter(int mark) {
  switch (mark) {
    case Unjudged:
      return 'U';
    case Exact:
      return 'E';
    case Present:
      return 'P';
    case Absent:
      return 'A';
    default:
      return '?';
  }
}

void PrintState(DWORD now) {
  const GameRecord& g = GameState;
  std::string seconds;
  for (int i = 0; i < MAX_ROWS; ++i) {
    seconds += (i ? "," : "") + std::to_string(g.rowSeconds[i]);
  }
  std::string word;
  for (int i = 0; i < 5; ++i) {
    word += Printable(g.secretWord[i]);
  }
  std::printf("%u state phase=%s game=%d lives=%d score=%d row=%d column=%d level=%d sound=%d "
              "limit=%d seconds=%s word=%s\n",
              now, PhaseName(g.phase), g.gameNumber, g.lives, g.score, g.currentRow,
              g.cursorColumn, g.level, g.soundOn, g.rowTimeLimit, seconds.c_str(), word.c_str());
  for (int row = 0; row < MAX_ROWS; ++row) {
    std::string letters;
    std::string marks;
    for (int column = 0; column < 5; ++column) {
      letters += Printable(g.letters[row][column]);
      marks += MarkLetter(g.marks[row][column]);
    }
    std::printf("%u row %d %s %s\n", now, row, letters.c_str(), marks.c_str());
  }
}

struct KeyName {
  WORD key;
  bool control;
  bool alt;
};

const std::map<std::string, KeyName>& KeyNames() {
  static const std::map<std::string, KeyName> names = {
      {"Enter", {VK_RETURN, false, false}},  {"Backspace", {VK_BACK, false, false}},
      {"Escape", {VK_ESCAPE, false, false}}, {"Tab", {VK_TAB, false, false}},
      {"Space", {VK_SPACE, false, false}},   {"Up", {VK_UP, false, false}},
      {"Down", {VK_DOWN, false, false}},     {"Left", {VK_LEFT, false, false}},
      {"Right", {VK_RIGHT, false, false}},   {"F1", {VK_F1, false, false}},
      {"Ctrl+A", {'A', true, false}},        {"Ctrl+Q", {'Q', true, false}},
      {"Alt+G", {'G', false, true}},         {"Alt+O", {'O', false, true}},
  };
  return names;
}

std::u16string Wide(const std::string& text) { return platform::FromUtf8(text); }

int RunTirvo() {
  GameState = GameRecord{};
  return WinMain(platform::ProgramInstance(), nullptr, nullptr, SW_SHOW);
}

void FlushTrace(headless::Driver& driver) {
  for (const std::string& line : driver.TakeTrace()) {
    std::printf("%s\n", line.c_str());
  }
}

int Fail(int lineNumber, const std::string& line, const std::string& why) {
  std::fflush(stdout);
  std::fprintf(stderr, "tirvo-script: line %d: %s: %s\n", lineNumber, why.c_str(), line.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tirvo-script SCRIPT\n");
    return 2;
  }
  std::ifstream script(argv[1]);
  if (!script) {
    std::fprintf(stderr, "tirvo-script: cannot read %s: %s\n", argv[1], std::strerror(errno));
    return 2;
  }
  headless::Driver driver(RunTirvo);
  FlushTrace(driver);
  std::string line;
  int lineNumber = 0;
  while (std::getline(script, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') {
      continue;
    }
    std::istringstream words(line.substr(first));
    std::string verb;
    words >> verb;
    std::string rest;
    std::getline(words, rest);
    if (!rest.empty() && rest[0] == ' ') {
      rest.erase(0, 1);
    }
    if (verb == "type") {
      driver.Type(Wide(rest));
    } else if (verb == "key") {
      const auto found = KeyNames().find(rest);
      if (found == KeyNames().end()) {
        return Fail(lineNumber, line, "unknown key");
      }
      driver.Key(found->second.key, found->second.control, found->second.alt);
    } else if (verb == "tap") {
      int x = 0;
      int y = 0;
      std::istringstream numbers(rest);
      if (!(numbers >> x >> y)) {
        return Fail(lineNumber, line, "tap takes X Y");
      }
      driver.Tap(x, y);
    } else if (verb == "wait") {
      std::istringstream numbers(rest);
      long long ms = -1;
      if (!(numbers >> ms) || ms < 0) {
        return Fail(lineNumber, line, "wait takes milliseconds");
      }
      driver.Advance(static_cast<DWORD>(ms));
    } else if (verb == "menu") {
      std::istringstream names(rest);
      std::string popup;
      std::string item;
      names >> popup;
      std::getline(names, item);
      if (!item.empty() && item[0] == ' ') {
        item.erase(0, 1);
      }
      if (popup.empty() || item.empty() || !driver.ChooseMenuItem(Wide(popup), Wide(item))) {
        return Fail(lineNumber, line, "no such menu item");
      }
    } else if (verb == "press") {
      if (!driver.Press(Wide(rest))) {
        return Fail(lineNumber, line, "no such button");
      }
    } else if (verb == "select") {
      if (!driver.Select(Wide(rest))) {
        return Fail(lineNumber, line, "no such radio button");
      }
    } else if (verb == "shot") {
      if (rest.empty() || !driver.SaveScreenshot(rest)) {
        return Fail(lineNumber, line, "cannot write the screenshot");
      }
    } else if (verb == "state") {
      FlushTrace(driver);
      PrintState(driver.Now());
    } else if (verb == "quit") {
      break;
    } else {
      return Fail(lineNumber, line, "unknown line");
    }
    FlushTrace(driver);
  }
  FlushTrace(driver);
  return 0;
}
