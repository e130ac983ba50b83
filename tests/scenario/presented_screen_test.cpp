// What the display is given: only the box of the screen that changed, and
// the picture it draws from those boxes alone is the game's screen at every
// step of a game, through boxes, menus, dialogs and the running clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/include/window.h"
#include "tests/support/game_session.h"

namespace {

using testing_support::GameSession;

// Runs games through the headless driver and compares two pictures pixel by pixel: the screen as
// the game has it, and the one put together from the boxes handed to the display. The first test
// plays a list of inputs on one session and compares after each, so a step starts from whatever
// the earlier ones left open. The second test measures how many pixels a single clock tick hands
// over. FirstDifference serves both and names the first pixel that differs.
constexpr std::uint64_t kWholeScreen =
    std::uint64_t{platform::kDeviceWidth} * platform::kDeviceHeight;

// Where the picture shown differs from the screen, if anywhere.
std::string FirstDifference(headless::Driver& driver) {
  const platform::Surface screen = driver.Screen();
  const platform::Surface shown = driver.Presented();
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      if (screen.Pixel(x, y) != shown.Pixel(x, y)) {
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    }
  }
  // An empty string means the pictures agree, so the callers compare with "" and a failure prints
  // the place found.
  return "";
}

TEST(PresentedScreen, ShowsTheScreenAtEveryStepOfAGame) {
  GameSession game({"CRANE", "APPLE"});
  headless::Driver& driver = game.driver();
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"the welcome prompt", [] {}},
      {"Yes", [&] { driver.Press(u"Yes"); }},
      {"letters typed", [&] { driver.Type(u"cra"); }},
      {"a letter taken back", [&] { driver.Key(VK_BACK); }},
      {"a second of the clock", [&] { driver.Advance(1000); }},
      {"a guess", [&] { driver.Type(u"rane\r"); }},
      {"the Game menu", [&] { driver.ChooseMenuItem(u"Game", u"Pause"); }},
      {"the pause box closed", [&] { driver.Press(u"OK"); }},
      {"the About dialog", [&] { driver.ChooseMenuItem(u"Game", u"About"); }},
      {"the About dialog closed", [&] { driver.Press(u"Alrighty Then!"); }},
      {"the Settings dialog", [&] { driver.ChooseMenuItem(u"Options", u"Settings"); }},
      {"Tab among its controls", [&] { driver.Key(VK_TAB, false, false, true); }},
      {"the Settings dialog cancelled", [&] { driver.Press(u"Cancel"); }},
      {"a tap on the work area", [&] { driver.Tap(120, 150); }},
      {"the row runs out", [&] { driver.Advance(60000); }},
      {"the focus lost and back",
       [&] {
         driver.Leave();
         driver.Return();
       }},
  };
  // EXPECT lets the later steps run after a mismatch, and the step's name in the message tells
  // which input brought it.
  for (const auto& [name, step] : steps) {
    step();
    EXPECT_EQ(FirstDifference(driver), "") << "after " << name;
  }
}

TEST(PresentedScreen, ATickOfTheRowClockPresentsOnlyWhatItChanged) {
  GameSession game;
  game.StartFromWelcome();
  headless::Driver& driver = game.driver();
  driver.Advance(1000);
  // The driver's count keeps growing from the start of the session, so one tick's share is the
  // difference of two readings.
  const std::uint64_t before = driver.PixelsPresented();
  driver.Advance(1000);
  const std::uint64_t tick = driver.PixelsPresented() - before;
  EXPECT_GT(tick, 0u) << "the clock shows the second gone";
  EXPECT_LT(tick, kWholeScreen / 10) << "a tick draws a small box, not the screen";
  EXPECT_EQ(FirstDifference(driver), "");
}

}  // namespace
