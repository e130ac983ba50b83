// Reading tirvo-script lines: every line either reads into a step or is
// refused with a reason; waits are whole milliseconds in 64 bits.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <variant>

#include "platform/headless/driver.h"
#include "platform/headless/script_reader.h"

namespace {

using headless::ReadScriptLine;
using headless::ScriptStep;

TEST(ScriptReader, WaitsAreSixtyFourBitOrRefused) {
  struct Case {
    const char* line;
    bool runs;
    // Compared only for lines that run; the refused rows hold a 0 that is not looked at.
    std::uint64_t ms;
  };
  // The longest wait is 4611686018427387904, or 2^62, and one more is refused.
  // 18446744073709551616 is 2^64, the first number 64 bits cannot hold. Spaces around the line and
  // a carriage return at its end are dropped, but a sign, a unit or an exponent makes the line
  // fail.
  const Case cases[] = {
      {"wait 0", true, 0},
      {"wait 1000", true, 1000},
      {"wait 4294967296", true, 4294967296ull},  // one whole turn of a 32-bit clock
      {"wait 2147483648", true, 2147483648ull},
      {"wait 4611686018427387904", true, headless::kLongestAdvance},
      {"  wait 7  \r", true, 7},
      {"wait 4611686018427387905", false, 0},
      {"wait 18446744073709551616", false, 0},  // past 64 bits
      {"wait 99999999999999999999", false, 0},
      {"wait -1", false, 0},
      {"wait +5", false, 0},
      {"wait 5ms", false, 0},
      {"wait 1e3", false, 0},
      {"wait", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto read = ReadScriptLine(c.line);
    if (c.runs) {
      // The reader returns either a step or the reason for refusal as a string. This check must
      // come first, as std::get throws when the other one is held.
      ASSERT_TRUE(std::holds_alternative<ScriptStep>(read));
      EXPECT_EQ(std::get<ScriptStep>(read).kind, ScriptStep::Kind::Wait);
      EXPECT_EQ(std::get<ScriptStep>(read).ms, c.ms);
    } else {
      ASSERT_TRUE(std::holds_alternative<std::string>(read));
      // The wording of the reason is left free, but it has to mention the verb.
      EXPECT_NE(std::get<std::string>(read).find("wait"), std::string::npos);
    }
  }
}

TEST(ScriptReader, OtherLines) {
  EXPECT_EQ(std::get<ScriptStep>(ReadScriptLine("")).kind, ScriptStep::Kind::Nothing);
  EXPECT_EQ(std::get<ScriptStep>(ReadScriptLine("  # a note")).kind, ScriptStep::Kind::Nothing);
  // The first word after the verb is the menu; all that follows is the item, so an item may
  // contain spaces.
  const auto menu = std::get<ScriptStep>(ReadScriptLine("menu Game New game"));
  EXPECT_EQ(menu.kind, ScriptStep::Kind::Menu);
  EXPECT_EQ(menu.text, u"Game");
  EXPECT_EQ(menu.item, u"New game");
  // Coordinates may be negative, so a tap can be aimed outside the origin's side of the screen.
  const auto tap = std::get<ScriptStep>(ReadScriptLine("tap 12 -3"));
  EXPECT_EQ(tap.x, 12);
  EXPECT_EQ(tap.y, -3);
  // These fail for a number too large for a coordinate, a missing operand, an unknown key or verb,
  // a month 13, a missing time and a stray character after the time.
  for (const char* refused :
       {"tap 99999999999 1", "tap 1", "key Hyper", "menu Game", "shot", "jump around",
        "clock 2027-13-01 10:00:00", "clock 2027-01-01", "clock 2027-01-01 10:00:00x"}) {
    SCOPED_TRACE(refused);
    EXPECT_TRUE(std::holds_alternative<std::string>(ReadScriptLine(refused)));
  }
}

// Every verb of the table reads a line of its own into its own kind of step.
TEST(ScriptReader, EveryVerbReadsItsLine) {
  struct Case {
    const char* line;
    ScriptStep::Kind kind;
  };
  const Case cases[] = {
      {"type crane", ScriptStep::Kind::Type},
      {"key Enter", ScriptStep::Kind::Key},
      {"tap 1 2", ScriptStep::Kind::Tap},
      {"wait 5", ScriptStep::Kind::Wait},
      {"menu Game New game", ScriptStep::Kind::Menu},
      {"press Yes", ScriptStep::Kind::Press},
      {"select Level 2", ScriptStep::Kind::Select},
      {"leave", ScriptStep::Kind::Leave},
      {"return", ScriptStep::Kind::Return},
      {"shot out.png", ScriptStep::Kind::Shot},
      {"state", ScriptStep::Kind::State},
      {"stats", ScriptStep::Kind::Stats},
      {"close", ScriptStep::Kind::Close},
      {"clock 2027-01-01 23:59:50", ScriptStep::Kind::Clock},
      {"quit", ScriptStep::Kind::Quit},
  };
  // The table and the rows must have the same length, so a verb added to the table fails here
  // until it gets a row.
  ASSERT_EQ(std::size(cases), headless::ScriptVerbs().size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto read = ReadScriptLine(c.line);
    ASSERT_TRUE(std::holds_alternative<ScriptStep>(read));
    EXPECT_EQ(std::get<ScriptStep>(read).kind, c.kind);
  }
  // The modifier goes into its own flag and key holds the bare letter.
  const auto key = std::get<ScriptStep>(ReadScriptLine("key Ctrl+Q"));
  EXPECT_EQ(key.key, 'Q');
  EXPECT_TRUE(key.control);
  EXPECT_FALSE(key.alt);
  // Free text runs to the end of the line with its inner spaces kept, so no quoting is needed.
  EXPECT_EQ(std::get<ScriptStep>(ReadScriptLine("type cr ane")).text, u"cr ane");
  EXPECT_EQ(std::get<ScriptStep>(ReadScriptLine("press Not now")).text, u"Not now");
  EXPECT_EQ(std::get<ScriptStep>(ReadScriptLine("shot a b.png")).file, "a b.png");
}

}  // namespace
