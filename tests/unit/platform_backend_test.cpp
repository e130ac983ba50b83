// What the core asks of its backend beyond input and output: other starts of
// the game, and the program's icon for the desktop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/headless/driver.h"
#include "platform/include/window.h"
#include "resources/icon.h"

namespace {

// A game that runs already, as the backend knows it.
class OtherGame : public platform::Instances {
 public:
  // Gives the same window whatever is asked, so a test learns from `asked` whether the question
  // came here at all.
  HWND FindOther(const std::u16string& className, const std::u16string& title) override {
    asked.push_back(className + u"|" + title);
    return window;
  }
  // Notes each request before judging it, so `raiseAsked` also holds the refused ones, while
  // `raised` counts only those for `window`.
  bool RaiseOther(HWND target) override {
    raiseAsked.push_back(target);
    if (target != window) {
      return false;
    }
    ++raised;
    return true;
  }

  // Its address serves as a handle that can't equal that of a window the tests create.
  alignas(16) char marker = 0;
  HWND window = reinterpret_cast<HWND>(&marker);
  std::vector<std::u16string> asked;
  std::vector<HWND> raiseAsked;
  int raised = 0;
};

// The result of registering is not checked: a test that makes two windows registers the same class
// name twice.
HWND MakeWindow(LPCWSTR title) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.lpszClassName = u"OwnWindow";
  RegisterClassW(&windowClass);
  return CreateWindowExW(0, u"OwnWindow", title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
}

class BackendInstancesTest : public ::testing::Test {
 protected:
  headless::Driver driver{headless::IdleProgram};
  OtherGame other;
};

TEST_F(BackendInstancesTest, FindWindowLooksAtItsOwnWindowsBeforeAskingTheBackend) {
  HWND own = nullptr;
  HWND found = nullptr;
  driver.Call([&] { own = MakeWindow(u"Mine"); });
  // Without the service, only the game's own windows are found.
  driver.Call([&] { found = FindWindowW(u"OwnWindow", u"Theirs"); });
  EXPECT_EQ(found, nullptr);

  driver.Call([&] {
    // Set only now, so the search above ran without the service.
    platform::CurrentBackend().instances = &other;
    found = FindWindowW(u"OwnWindow", u"Mine");
  });
  EXPECT_EQ(found, own);
  EXPECT_TRUE(other.asked.empty()) << "a window of our own needs no other game";

  // No window here has this class, so the search goes on to the backend. The single entry in
  // `asked` also shows that the search for Mine never got there.
  driver.Call([&] { found = FindWindowW(u"OTA_TEST", u"Tirvo"); });
  EXPECT_EQ(found, other.window);
  EXPECT_EQ(other.asked, std::vector<std::u16string>{u"OTA_TEST|Tirvo"});
}

TEST_F(BackendInstancesTest, SetForegroundWindowRaisesTheOtherGameOrOneOfOurOwn) {
  HWND own = nullptr;
  BOOL result = FALSE;
  driver.Call([&] {
    own = MakeWindow(u"Mine");
    MakeWindow(u"Later");  // now in front of `own`
    platform::CurrentBackend().instances = &other;
    result = SetForegroundWindow(other.window);
  });
  EXPECT_EQ(result, TRUE);
  EXPECT_EQ(other.raised, 1);

  // The backend is asked first even for our own window. It refuses, since `own` is not its
  // `window`, so `raised` stays 1 and `own` is activated here, in front of Later.
  driver.Call([&] { result = SetForegroundWindow(own); });
  EXPECT_EQ(result, TRUE);
  EXPECT_EQ(other.raised, 1);
  EXPECT_EQ(other.raiseAsked, (std::vector<HWND>{other.window, own}));
  HWND active = nullptr;
  driver.Call([&] { active = GetActiveWindow(); });
  EXPECT_EQ(active, own);
}

// Compares addresses: an equal copy of the icon group would not pass.
TEST(ProgramIconTest, IsTheGamesIconGroup) { EXPECT_EQ(platform::ProgramIcon(), &TirvoIconGroup); }

}  // namespace
