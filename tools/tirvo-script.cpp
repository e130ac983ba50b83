// tirvo-script SCRIPT: runs the real game on the headless backend, driven by
// a script of inputs, and prints the trace of its effects. The language is
// described in docs/tirvo-script.md; its verbs are in
// platform/headless/script_reader.cpp. A test tool that links the game: it
// reads the game record for its `state` line, as the tests do.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <istream>
#include <optional>
#include <string>

#include "engine/game_state.h"
#include "platform/headless/driver.h"
#include "platform/headless/script_reader.h"
#include "store/history.h"
#include "tests/support/game_start.h"

namespace {

// Takes a plain int, so a phase outside the listed ones still prints, as "Unknown", and the
// `state` line keeps its field.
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

// Gives exactly one ASCII character for each cell, so words and rows keep their width. A blank
// cell becomes a dot because spaces separate the fields of a trace line.
char Printable(WCHAR c) {
  if (c == u' ') {
    return '.';
  }
  // Within this range the cast to char loses nothing; a control character, a zero or a letter such
  // as É falls through to the question mark.
  if (c > 0x20 && c < 0x7F) {
    return static_cast<char>(c);
  }
  return '?';
}

// One letter for each mark, so a row's marks line up under its letters, for example "EPAUU" for
// five cells.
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

// Reads the global game record directly and changes nothing. It prints one `state` line and then a
// line for each row, used or not, all stamped with the same `now`.
void PrintState(std::uint64_t now) {
  const GameRecord& g = GameState;
  std::string seconds;
  for (int i = 0; i < MAX_ROWS; ++i) {
    seconds += (i ? "," : "") + std::to_string(g.rowSeconds[i]);
  }
  std::string word;
  for (int i = 0; i < 5; ++i) {
    word += Printable(g.secretWord[i]);
  }
  // The cast matches %llu on platforms where a 64-bit integer is a different type from unsigned
  // long long.
  std::printf(
      "%llu state phase=%s game=%d lives=%d score=%d row=%d column=%d level=%d sound=%d "
      "limit=%d seconds=%s word=%s\n",
      static_cast<unsigned long long>(now), PhaseName(g.phase), g.gameNumber, g.lives, g.score,
      g.currentRow, g.cursorColumn, g.level, g.soundOn, g.rowTimeLimit, seconds.c_str(),
      word.c_str());
  for (int row = 0; row < MAX_ROWS; ++row) {
    std::string letters;
    std::string marks;
    for (int column = 0; column < 5; ++column) {
      letters += Printable(g.letters[row][column]);
      marks += MarkLetter(g.marks[row][column]);
    }
    std::printf("%llu row %d %s %s\n", static_cast<unsigned long long>(now), row, letters.c_str(),
                marks.c_str());
  }
}

// One line for the history as read, then one for each level.
void PrintStatistics(headless::Driver& driver) {
  // A script can ask for statistics after the game has ended, so the read then runs directly;
  // while the game is still running it goes through the driver. Either way it fills the global
  // Statistics that the rest of this function prints.
  if (driver.Finished()) {
    ReadHistoryStatistics();
  } else {
    driver.Call([] { ReadHistoryStatistics(); });
  }
  // Taken once, so all the statistics lines of one step carry the same time.
  const unsigned long long now = driver.Elapsed();
  std::printf("%llu stats version=%d damaged=%d unknown=%d%s\n", now, Statistics.fileVersion,
              Statistics.damagedLines, Statistics.unknownLines,
              Statistics.readFailed ? " read-failed" : "");
  // Indexed by the same number as endedBy, so the order matters. A new kind of ending needs its
  // name here at the matching position, as an entry left out would be a null pointer.
  static const char* const END_NAMES[GAME_END_KINDS] = {"lives", "new",   "abort",
                                                        "exit",  "close", "other"};
  for (int level = Novice; level <= Expert; ++level) {
    // Level numbers are one higher than their array index: level 1 is levels[0].
    const LevelStatistics& s = Statistics.levels[level - 1];
    WCHAR name[16];
    LevelName(level, name, 16);
    std::string rows;
    for (int row = 0; row < GUESS_ROWS; ++row) {
      rows += (row ? "," : "") + std::to_string(s.foundOnRow[row]);
    }
    std::string ended;
    for (int end = 0; end < GAME_END_KINDS; ++end) {
      // Only endings that happened are listed, as in "lives:3,abort:1"; when there are none, the
      // line shows "-".
      if (s.endedBy[end] > 0) {
        ended += std::string(ended.empty() ? "" : ",") + END_NAMES[end] + ":" +
                 std::to_string(s.endedBy[end]);
      }
    }
    // Averages in tenths, rounded half up, as the screen shows them.
    auto tenths = [](long long total, int count) {
      // Avoids dividing by zero when no game was played or no word found, and still fills the
      // field.
      if (count == 0) {
        return std::string("-");
      }
      // Adding half the count before the division does the rounding: a total of 1 over 4 gives (10
      // + 2) / 4 = 3, printed as 0.3. The total must not be negative, or the remainder would print
      // with its own minus sign.
      const long long t = (total * 10 + count / 2) / count;
      return std::to_string(t / 10) + "." + std::to_string(t % 10);
    };
    std::printf(
        "%llu stats level=%s games=%d words=%d found=%d missed=%d timeouts=%d best=%d "
        "average=%s streak=%d best-streak=%d seconds=%s rows=%s ended=%s last=%d\n",
        now, platform::ToUtf8(name).c_str(), s.games, s.words, s.found, s.missed, s.timeOuts,
        s.bestScore, tenths(s.scoreTotal, s.games).c_str(), s.currentStreak, s.bestStreak,
        tenths(s.foundSecondsTotal, s.found).c_str(), rows.c_str(),
        ended.empty() ? "-" : ended.c_str(), s.hasLastGame ? s.lastGame.wordCount : 0);
  }
  // The pages of the other modes, once they have games.
  if (Statistics.relaxed.games > 0) {
    const LevelStatistics& s = Statistics.relaxed;
    std::printf("%llu stats relaxed games=%d words=%d found=%d missed=%d best=%d\n", now, s.games,
                s.words, s.found, s.missed, s.bestScore);
  }
  const DailyStatistics& d = Statistics.daily;
  // Either condition is enough: a latest day of 0 or more brings the line out even when no day is
  // counted as played.
  if (d.daysPlayed > 0 || Statistics.latestDailyDay >= 0) {
    // The current streak depends on today's date, which is fetched by the same two routes as the
    // history above.
    SYSTEMTIME today{};
    if (driver.Finished()) {
      GetLocalTime(&today);
    } else {
      driver.Call([&today] { GetLocalTime(&today); });
    }
    const GameDate date{today.wYear, today.wMonth, today.wDay};
    std::printf(
        "%llu stats daily days=%d streak=%d best-streak=%d best=%d last=%04d-%02d-%02d:%d\n", now,
        d.daysPlayed, DailyCurrentStreak(d, date), DailyBestStreak(d), d.bestScore,
        d.lastGame.day.year, d.lastGame.day.month, d.lastGame.day.day, d.lastGame.score);
  }
}

void FlushTrace(headless::Driver& driver) {
  for (const std::string& line : driver.TakeTrace()) {
    std::printf("%s\n", line.c_str());
  }
}

// Flushes the trace first, so that it comes before the message when both streams go to the same
// place. The 2 it returns becomes the exit code of the program.
int Fail(int lineNumber, const std::string& line, const std::string& why) {
  std::fflush(stdout);
  std::fprintf(stderr, "tirvo-script: line %d: %s: %s\n", lineNumber, why.c_str(), line.c_str());
  return 2;
}

void PrintUsage(std::FILE* out) {
  std::fprintf(
      out,
      "usage: tirvo-script [--speech] SCRIPT\n"
      "Runs the game headless, one SCRIPT line at a time, and prints the trace of its effects.\n"
      "--speech: the trace also has what the game says to a player who listens (say lines).\n"
      "Lines (blank lines and lines starting with # do nothing):\n");
  // The verbs come from the script reader's own table, so a verb added there shows up here without
  // a change.
  for (const headless::ScriptVerb& verb : headless::ScriptVerbs()) {
    // A verb without arguments must hold an empty string, not null, since its first character is
    // read to decide on the space.
    const std::string line = std::string(verb.name) + (*verb.arguments ? " " : "") + verb.arguments;
    std::fprintf(out, "  %-18s %s\n", line.c_str(), verb.description);
  }
  std::fprintf(out, "Key names: %s\n", headless::ScriptKeyNames().c_str());
}

// Nothing when a step was carried out, else why not.
std::optional<std::string> Unless(bool done, const char* why) {
  return done ? std::nullopt : std::optional<std::string>(why);
}

// Carries out one step. Returns why it could not be carried out, or nothing.
std::optional<std::string> RunStep(headless::Driver& driver, const headless::ScriptStep& step) {
  using Kind = headless::ScriptStep::Kind;
  switch (step.kind) {
    // RunScript skips Nothing before it gets here, and acts on Quit itself once this function has
    // returned.
    case Kind::Nothing:
    case Kind::Quit:
      break;
    case Kind::Type:
      driver.Type(step.text);
      break;
    case Kind::Key:
      driver.Key(step.key, step.control, step.alt);
      break;
    case Kind::Tap:
      driver.Tap(step.x, step.y);
      break;
    case Kind::Wait:
      // Compares with the time left instead of adding to the time elapsed, so a huge wait cannot
      // overflow a sum. With 1000 ms left, a wait of 1000 is carried out and one of 1001 is
      // refused before the clock moves.
      if (step.ms > headless::kLongestAdvance - driver.Elapsed()) {
        return "wait goes past the end of the clock";
      }
      driver.Advance(step.ms);
      break;
    case Kind::Menu:
      return Unless(driver.ChooseMenuItem(step.text, step.item), "no such menu item");
    case Kind::Press:
      return Unless(driver.Press(step.text), "no such button");
    case Kind::Select:
      return Unless(driver.Select(step.text), "no such radio button");
    case Kind::Leave:
      driver.Leave();
      break;
    case Kind::Return:
      driver.Return();
      break;
    case Kind::Shot:
      return Unless(driver.SaveScreenshot(step.file), "cannot write the screenshot");
    case Kind::State:
      // The state is printed straight to stdout, so the effects gathered before it must go out
      // first to keep the trace in order.
      FlushTrace(driver);
      PrintState(driver.Elapsed());
      break;
    case Kind::Stats:
      FlushTrace(driver);
      PrintStatistics(driver);
      break;
    case Kind::Close:
      driver.RequestClose();
      break;
    case Kind::Clock:
      driver.SetLocalTime(headless::ClockTime(step));
      break;
  }
  return std::nullopt;
}

// Runs the game and the script's lines against it, printing the trace as it
// goes; stops at the first line that is refused or can't be carried out.
int RunScript(std::istream& script, bool traceSpeech) {
  headless::DriverOptions options;
  options.traceSpeech = traceSpeech;
  headless::Driver driver(testing_support::StartGame, options);
  // Prints what starting the game produced before the first script line is read.
  FlushTrace(driver);
  std::string line;
  int lineNumber = 0;
  while (std::getline(script, line)) {
    // Counts blank and comment lines too, so the number in an error matches the line in the
    // script.
    ++lineNumber;
    auto read = headless::ReadScriptLine(line);
    // The reader gives either a reason for refusal or a step; with the reason ruled out here, the
    // std::get below cannot throw.
    if (auto* why = std::get_if<std::string>(&read)) {
      return Fail(lineNumber, line, *why);
    }
    const headless::ScriptStep& step = std::get<headless::ScriptStep>(read);
    if (step.kind == headless::ScriptStep::Kind::Nothing) {
      continue;
    }
    if (std::optional<std::string> why = RunStep(driver, step)) {
      return Fail(lineNumber, line, *why);
    }
    FlushTrace(driver);
    // Checked after the flush, so the trace is complete; the remaining lines of the script are not
    // read.
    if (step.kind == headless::ScriptStep::Kind::Quit) {
      return 0;
    }
  }
  // Running out of lines without a Quit is a success as well.
  FlushTrace(driver);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    PrintUsage(stdout);
    return 0;
  }
  // The option counts only in front of a script; given alone, "--speech" is taken as the script's
  // path.
  const bool traceSpeech = argc == 3 && std::strcmp(argv[1], "--speech") == 0;
  if (argc != 2 && !traceSpeech) {
    PrintUsage(stderr);
    return 2;
  }
  // The script is the last argument in both accepted forms, argv[1] or argv[2].
  const char* path = argv[argc - 1];
  std::ifstream script(path);
  if (!script) {
    std::fprintf(stderr, "tirvo-script: cannot read %s: %s\n", path, std::strerror(errno));
    return 2;
  }
  return RunScript(script, traceSpeech);
}
