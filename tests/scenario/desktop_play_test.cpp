// What a player meets on the desktop beyond the rules of play: the picture
// down to the menu bar, help from under any box, a fresh first word at every
// launch, and word lists of the player's own saved the usual Linux way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_state.h"
#include "platform/core/drawing/gdi.h"
#include "platform/core/system.h"
#include "platform/core/ui/shell_services.h"
#include "platform/include/text.h"
#include "platform/include/window.h"
#include "shell/shell_fields.h"
#include "tests/support/game_session.h"

namespace {

using testing_support::GameSession;
using testing_support::kWordListErrorBox;

const std::string kHelpViewer = "process \"peghelp.exe\" \"file:Tirvo.htm#Playing_Tirvo\"";

TEST(WindowPlace, ThePictureReachesTheMenuBarWithThePanelDown) {
  GameSession game;
  game.driver().Press(u"No");
  RECT place{};
  int width = 0;
  int height = 0;
  platform::Surface picture;
  game.driver().Call([&] {
    GetWindowRect(game.MainWindow(), &place);
    width = clientWidth;
    height = clientHeight;
    if (const platform::BitmapObject* bitmap = platform::AsBitmap(backgroundBitmap)) {
      picture = bitmap->surface;
    }
  });
  EXPECT_EQ(place.left, 0);
  EXPECT_EQ(place.top, 26);
  EXPECT_EQ(place.right, 240);
  EXPECT_EQ(place.bottom, 294) << "shortened by the menu bar's height";
  EXPECT_EQ(width, 240);
  EXPECT_EQ(height, 294) << "the size before the shortening: everything below the bar";
  ASSERT_EQ(picture.width, 240);
  ASSERT_EQ(picture.height, 294);

  // Lower the input panel with the keyboard button at the menu bar's right end.
  ASSERT_TRUE(platform::InputPanelShown());
  game.driver().Tap(230, 307);
  ASSERT_FALSE(platform::InputPanelShown());
  const platform::Surface screen = game.driver().Screen();
  int wrong = 0;
  for (int y = 26; y < 294; ++y) {
    for (int x = 0; x < 240; ++x) {
      wrong += screen.Pixel(x, y) != picture.Pixel(x, y - 26) ? 1 : 0;
    }
  }
  EXPECT_EQ(wrong, 0) << "the picture, unstretched, fills the window down to the menu bar";
  EXPECT_NE(screen.Pixel(120, 290), 0x000000u) << "no black band above the menu bar";
}

// F1 opens the help page from under whatever box or dialog is open, and the
// box stays open for an answer.
struct HelpCase {
  const char* name;
  bool startGame;         // Yes to the welcome prompt before the menu, else No
  const char16_t* popup;  // the menu that opens the box or dialog, or null: the welcome prompt
  const char16_t* item;
  const char16_t* dismiss;  // the button that closes it afterwards
};

// Its name in the test list and in failures, not the row's bytes.
void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }

class HelpUnderABox : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpUnderABox, F1StartsTheHelpViewer) {
  const HelpCase& c = GetParam();
  GameSession game;
  if (c.popup != nullptr) {
    game.driver().Press(c.startGame ? u"Yes" : u"No");
    ASSERT_TRUE(game.driver().ChooseMenuItem(c.popup, c.item));
  }
  HWND box = nullptr;
  game.driver().Call([&] { box = GetActiveWindow(); });
  ASSERT_NE(box, game.MainWindow()) << "a box or dialog is open";
  game.NewEffects();
  game.driver().Key(VK_F1);
  EXPECT_EQ(game.NewEffects(), std::vector<std::string>{kHelpViewer});
  HWND still = nullptr;
  game.driver().Call([&] { still = GetActiveWindow(); });
  EXPECT_EQ(still, box) << "the box stays open";
  EXPECT_TRUE(game.driver().Press(c.dismiss));
}

INSTANTIATE_TEST_SUITE_P(
    OpenBoxes, HelpUnderABox,
    ::testing::Values(HelpCase{"WelcomePrompt", false, nullptr, nullptr, u"No"},
                      HelpCase{"PauseBox", true, u"Game", u"Pause", u"OK"},
                      HelpCase{"AboutDialog", false, u"Game", u"About", u"Alrighty Then!"},
                      HelpCase{"SettingsDialog", false, u"Options", u"Settings", u"Cancel"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first random numbers a game launched at a tick count draws from.
std::vector<int> FirstNumbersOfALaunchAt(DWORD tickCount) {
  GameSession::Launch launch;
  launch.tickCount = tickCount;
  GameSession game{launch};
  std::vector<int> numbers;
  game.driver().Call([&] {
    for (int i = 0; i < 4; ++i) numbers.push_back(RandomNumber());
  });
  return numbers;
}

TEST(Launch, TwoLaunchesAtDifferentTimesGetDifferentSeeds) {
  // An hour after the machine started, and a second and a half later.
  const std::vector<int> first = FirstNumbersOfALaunchAt(3600000);
  EXPECT_NE(first, FirstNumbersOfALaunchAt(3601500));
  EXPECT_NE(first, FirstNumbersOfALaunchAt(3600001)) << "a millisecond apart";
  EXPECT_EQ(first, FirstNumbersOfALaunchAt(3600000)) << "the same time, the same seed";
}

// A launch with a word list of the player's own, which must outlive it.
GameSession::Launch WithOwnWords(const std::string& list) {
  GameSession::Launch launch;
  launch.playerWordFile = &list;
  return launch;
}

// A list saved by an ordinary Linux editor: lower case, LF line ends, no line
// end after the last word. Its word can be typed and solved.
TEST(OwnWords, AListSavedTheLinuxWayPlaysLikeAnyOther) {
  const std::string list = "crane\nplant";
  GameSession game{WithOwnWords(list)};
  EXPECT_FALSE(game.Saw(kWordListErrorBox));
  game.StartFromWelcome();
  ASSERT_EQ(GameState.phase, Playing);
  const std::u16string word(GameState.secretWord);
  ASSERT_TRUE(word == u"CRANE" || word == u"PLANT") << "drawn as capitals";
  game.driver().Type(word == u"CRANE" ? u"crane" : u"plant");
  EXPECT_EQ(GameState.phase, Result);
  EXPECT_GT(GameState.score, 0) << "solved";
}

// A list with a bad line: the box once, then the box with its file and line,
// then the shipped list is played.
TEST(OwnWords, ABadListGivesOneBoxAndTheShippedWords) {
  const std::string list = "CRANE\nPLANTS\n";
  GameSession game{WithOwnWords(list)};
  EXPECT_TRUE(game.Saw(kWordListErrorBox));
  game.driver().Press(u"OK");
  game.driver().Press(u"OK");  // line 2: "PLANTS" is not a word of five letters
  EXPECT_GT(GameState.wordCount, 1000) << "the shipped list";
  game.StartFromWelcome();
  EXPECT_EQ(GameState.phase, Playing);
  int boxes = 0;
  int details = 0;
  for (const std::string& line : game.driver().Trace()) {
    boxes += line.find("Error reading words file") != std::string::npos ? 1 : 0;
    details += line.find("line 2: \\\"PLANTS\\\" is not a word") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(details, 1);
}

}  // namespace
