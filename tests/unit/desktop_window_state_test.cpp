// What the desktop window keeps between runs (its scale and full screen),
// and the window icon at every size it carries.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/backend.h"
#include "platform/sdl/icon_images.h"
#include "platform/sdl/window_state.h"
#include "resources/icon.h"
#include "tests/support/temp_home.h"

namespace {

using sdl::WindowState;
using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

struct ParseCase {
  const char* text;
  int scale;
  bool fullScreen;
};

TEST(WindowStateText, ParsesWhatItWritesAndRefusesDamage) {
  const ParseCase accepted[] = {
      {"scale=3\nfullscreen=1\n", 3, true},
      {"fullscreen=0\nscale=1\n", 1, false},
      {"scale=16\nfullscreen=0", 16, false},          // no final line end
      {"scale=2\n\nfullscreen=1\n\n", 2, true},       // blank lines
      {"scale=2\nzoom=7\nfullscreen=0\n", 2, false},  // a key of a later version
      {"", 0, false},                                 // empty: nothing remembered
  };
  for (const ParseCase& c : accepted) {
    const auto state = sdl::ParseWindowState(c.text);
    ASSERT_TRUE(state.has_value()) << c.text;
    EXPECT_EQ(state->scale, c.scale) << c.text;
    EXPECT_EQ(state->fullScreen, c.fullScreen) << c.text;
  }
  const char* const refused[] = {
      "scale=0\nfullscreen=0\n",
      "scale=17\nfullscreen=0\n",
      "scale=-2\n",
      "scale=2x\n",
      "scale=\n",
      "scale=99999999999999999999\n",
      "fullscreen=2\n",
      "fullscreen=yes\n",
      "scale=2\nscale=3\n",
      "scale 2\n",
      "=2\n",
      "scale=2\r\nfullscreen=1\r\n",
      "\x89PNG\r\n\x1a\n",
  };
  for (const char* text : refused) {
    EXPECT_FALSE(sdl::ParseWindowState(text).has_value()) << text;
  }
  EXPECT_FALSE(sdl::ParseWindowState(std::string(5000, '\n')));
  // Every state comes back, also the one with no scale remembered yet.
  for (int scale = 0; scale <= sdl::kLargestRememberedScale; ++scale) {
    for (bool full : {false, true}) {
      const auto back = sdl::ParseWindowState(sdl::FormatWindowState(WindowState{scale, full}));
      ASSERT_TRUE(back);
      EXPECT_EQ(back->scale, scale);
      EXPECT_EQ(back->fullScreen, full);
    }
  }
}

// The state folder points into a fresh temporary home for each test.
class WindowStateFile : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* previous = std::getenv("XDG_STATE_HOME")) {
      previous_ = previous;
      hadPrevious_ = true;
    }
    stateHome_ = home_.DataHome() + "/../state";
    setenv("XDG_STATE_HOME", stateHome_.c_str(), 1);
  }
  void TearDown() override {
    if (hadPrevious_) {
      setenv("XDG_STATE_HOME", previous_.c_str(), 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
  }
  std::string Folder() const { return stateHome_ + "/tirvo"; }

  testing_support::TempHome home_;
  std::string stateHome_;
  std::string previous_;
  bool hadPrevious_ = false;
};

TEST_F(WindowStateFile, LivesInTheStateFolderAndComesBackAsSaved) {
  const std::string path = sdl::WindowStatePath();
  EXPECT_EQ(path, Folder() + "/window");

  const WindowState fresh = sdl::LoadWindowState(path);  // no file yet
  EXPECT_EQ(fresh.scale, 0);
  EXPECT_FALSE(fresh.fullScreen);

  std::string error;
  ASSERT_TRUE(sdl::SaveWindowState(path, WindowState{3, true}, &error)) << error;
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, &bytes));
  EXPECT_EQ(bytes, "scale=3\nfullscreen=1\n");
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const WindowState back = sdl::LoadWindowState(path);
  EXPECT_EQ(back.scale, 3);
  EXPECT_TRUE(back.fullScreen);

  // Saved again, it is replaced whole, and no temporary file stays beside it.
  ASSERT_TRUE(sdl::SaveWindowState(path, WindowState{1, false}, &error)) << error;
  ASSERT_TRUE(ReadWholeFile(path, &bytes));
  EXPECT_EQ(bytes, "scale=1\nfullscreen=0\n");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Folder())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1);

  // The game's own folder is never written.
  EXPECT_FALSE(std::filesystem::exists(home_.GameFolder()));
}

TEST_F(WindowStateFile, ADamagedFileIsPassedOverAndReplaced) {
  const std::string path = sdl::WindowStatePath();
  std::filesystem::create_directories(Folder());
  WriteWholeFile(path, "scale=9000\nfullscreen=maybe\n");
  const WindowState state = sdl::LoadWindowState(path);
  EXPECT_EQ(state.scale, 0);
  EXPECT_FALSE(state.fullScreen);

  std::string error;
  ASSERT_TRUE(sdl::SaveWindowState(path, WindowState{2, false}, &error)) << error;
  EXPECT_EQ(sdl::LoadWindowState(path).scale, 2);

  // A pipe in the file's place gives the defaults at once, without waiting
  // for a writer.
  std::filesystem::remove(path);
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(sdl::LoadWindowState(path).scale, 0);

  // A folder where the file should be can't be read: defaults again.
  std::filesystem::remove(path);
  std::filesystem::create_directories(path);
  EXPECT_EQ(sdl::LoadWindowState(path).scale, 0);
}

TEST_F(WindowStateFile, AFailedSaveSaysWhyAndLeavesTheOldFile) {
  // The state folder can't be made: a plain file stands in its place.
  std::filesystem::create_directories(stateHome_);
  WriteWholeFile(Folder(), "not a folder");
  std::string error;
  EXPECT_FALSE(sdl::SaveWindowState(sdl::WindowStatePath(), WindowState{2, true}, &error));
  EXPECT_NE(error.find(Folder()), std::string::npos) << error;

  // The rename fails (a folder holds the name): the old content stays.
  std::filesystem::remove(Folder());
  const std::string path = sdl::WindowStatePath();
  std::filesystem::create_directories(path + "/kept");
  error.clear();
  EXPECT_FALSE(sdl::SaveWindowState(path, WindowState{2, true}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(std::filesystem::is_directory(path + "/kept"));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Folder())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1) << "a temporary file was left behind";
}

// The icon at each size: its own image for 16 and 32, the 32 x 32 image
// blown up pixel for pixel for the larger sizes.
TEST(WindowIcon, CarriesEverySizeDrawnFromThePixelArt) {
  const auto small = sdl::IconPixels(TirvoIconGroup, 16);
  const auto large = sdl::IconPixels(TirvoIconGroup, 32);
  ASSERT_EQ(small.size(), 16u * 16u);
  ASSERT_EQ(large.size(), 32u * 32u);
  // Corners transparent, the tile's green opaque.
  EXPECT_EQ(large[0], 0u);
  EXPECT_EQ(large[5 * 32 + 5], 0xFF00CE00u);
  EXPECT_EQ(small[0], 0u);
  EXPECT_EQ(small[3 * 16 + 2], 0xFF00CE00u);
  // The small image's own outline, where the large one shrunk would be empty.
  EXPECT_EQ(small[2], 0xFF005A00u);

  for (int size : sdl::kIconSizes) {
    const auto pixels = sdl::IconPixels(TirvoIconGroup, size);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size * size)) << size;
    if (size <= 32) {
      continue;
    }
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        ASSERT_EQ(pixels[static_cast<std::size_t>(y * size + x)],
                  large[static_cast<std::size_t>((y * 32 / size) * 32 + x * 32 / size)])
            << size << " at " << x << "," << y;
      }
    }
  }
}

// Every reader of the pixel art (the static icon control, the window icon)
// goes through one decoder: whatever is not a hex digit inside the image is
// transparent, and a short row is never read past its end.
TEST(WindowIcon, PixelArtThatIsNotHexOrRunsShortIsTransparent) {
  const COLORREF palette[16] = {};
  const char* const rows[] = {"0aF9", "g-", nullptr, "1111"};
  const ICONIMAGE image{4, 4, palette, rows};
  const struct {
    int x;
    int y;
    int index;
  } cases[] = {
      {0, 0, 0},  {1, 0, 10}, {2, 0, 15}, {3, 0, 9},  // hex digits, either case
      {0, 1, 0},  {1, 1, 0},                          // not hex
      {2, 1, 0},  {3, 1, 0},                          // past the end of a short row
      {0, 2, 0},                                      // no row at all
      {-1, 0, 0}, {4, 0, 0},  {0, 4, 0},              // outside the image
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::IconPaletteIndex(image, c.x, c.y), c.index) << c.x << "," << c.y;
  }
  const ICONGROUP group{&image, 1};
  const auto pixels = sdl::IconPixels(group, 4);
  EXPECT_EQ(pixels[1], 0xFF000000u) << "index 10 is opaque";
  EXPECT_EQ(pixels[4 + 2], 0u) << "the short row's missing pixels are transparent";
}

}  // namespace
