// The settings file: what each kind of file loads as, what a save leaves on
// disk, and that a failed save keeps the old file and says so once.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "store/settings.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/named_case.h"

namespace enginetest {
namespace {

// Seven fields in file order, as little-endian bytes.
std::string SettingsBytes(const std::vector<int>& fields) {
  std::string bytes;
  for (int field : fields) {
    const auto bits = static_cast<unsigned>(field);
    for (int i = 0; i < 4; ++i) {
      bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
  }
  return bytes;
}

struct Loaded {
  int highScores[4];
  int level;
  int reservedSetting;
  int soundOn;
  int rowTimeLimit;
};

struct LoadCase : testing_support::NamedCase {
  bool fileExists;
  std::string bytes;
  Loaded expected;
};

class SettingsLoadTest : public EngineTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SettingsLoadTest, LoadsTheFileAsStoredAndFallsBackSilently) {
  const LoadCase& c = GetParam();
  if (c.fileExists) {
    WritePlayerFile("tirvo.ini", c.bytes);
  }
  Run([] { LoadSettings(); });

  EXPECT_EQ(GameState.highScores[0], c.expected.highScores[0]);
  EXPECT_EQ(GameState.highScores[1], c.expected.highScores[1]);
  EXPECT_EQ(GameState.highScores[2], c.expected.highScores[2]);
  EXPECT_EQ(GameState.highScores[3], c.expected.highScores[3]);
  EXPECT_EQ(GameState.level, c.expected.level);
  EXPECT_EQ(GameState.reservedSetting, c.expected.reservedSetting);
  EXPECT_EQ(GameState.soundOn, c.expected.soundOn);
  EXPECT_EQ(GameState.rowTimeLimit, c.expected.rowTimeLimit);

  const std::vector<std::string> effects = TakeEffects();
  EXPECT_FALSE(HasEffect(effects, "box")) << "settings are read silently";
  EXPECT_FALSE(HasEffect(effects, "write")) << "defaults are not written back";
  EXPECT_EQ(std::filesystem::exists(PlayerFile("tirvo.ini")), c.fileExists);
}

const std::string kLevel3 = SettingsBytes({100, 200, 300, 400, 3, 20, 1});

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsLoadTest,
    ::testing::Values(
        // No file: every default, and level 1 plays at 25 seconds a row.
        LoadCase{"NoFile", false, "", {{0, 0, 0, 0}, 1, 20, 1, 25}},
        // Reads at the end of a file succeed with nothing: the program-start
        // values stay (level 0, so 20 seconds).
        LoadCase{"Empty", true, "", {{0, 0, 0, 0}, 0, 0, 1, 20}},
        LoadCase{
            "SixteenBytes", true, SettingsBytes({11, 22, 33, 44}), {{11, 22, 33, 44}, 0, 0, 1, 20}},
        // The end of the file cuts the level field: its two bytes are its
        // low-order bytes.
        LoadCase{"EighteenBytes",
                 true,
                 SettingsBytes({1, 2, 3, 4, 0x00040003}).substr(0, 18),
                 {{1, 2, 3, 4}, 3, 0, 1, 15}},
        LoadCase{"Level3", true, kLevel3, {{100, 200, 300, 400}, 3, 20, 1, 15}},
        LoadCase{
            "Level7", true, SettingsBytes({5, 6, 7, 8, 7, 20, 1}), {{5, 6, 7, 8}, 7, 20, 1, 20}},
        LoadCase{
            "Sound2", true, SettingsBytes({0, 0, 0, 0, 4, 20, 2}), {{0, 0, 0, 0}, 4, 20, 2, 10}},
        LoadCase{"NegativeAndUnusual",
                 true,
                 SettingsBytes({-1, 0x7FFFFFFF, 0, 9, 2, -20, 0}),
                 {{-1, 0x7FFFFFFF, 0, 9}, 2, -20, 0, 20}},
        // Only the first 28 bytes are fields.
        LoadCase{"LongerFile",
                 true,
                 kLevel3 + std::string(50, '\x7F'),
                 {{100, 200, 300, 400}, 3, 20, 1, 15}}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(EngineTest, EveryFileLengthFillsExactlyTheBytesItHolds) {
  // Bytes 1, 2, 3, ... : each field that the file reaches takes its bytes as
  // its low-order bytes; the rest of it keeps its program-start value.
  std::string full;
  for (int i = 0; i < 32; ++i) full += static_cast<char>(i + 1);
  const int startValues[7] = {0, 0, 0, 0, 0, 0, 1};
  for (std::size_t length = 0; length <= full.size(); ++length) {
    WritePlayerFile("tirvo.ini", full.substr(0, length));
    Run([] {
      ResetGameRecord();
      LoadSettings();
    });
    const int loaded[7] = {GameState.highScores[0], GameState.highScores[1],
                           GameState.highScores[2], GameState.highScores[3],
                           GameState.level,         GameState.reservedSetting,
                           GameState.soundOn};
    for (std::size_t field = 0; field < 7; ++field) {
      auto bits = static_cast<unsigned>(startValues[field]);
      for (std::size_t byte = 0; byte < 4; ++byte) {
        const std::size_t at = 4 * field + byte;
        if (at < length) {
          bits = (bits & ~(0xFFu << (8 * byte))) | (static_cast<unsigned>(full[at]) << (8 * byte));
        }
      }
      EXPECT_EQ(loaded[field], static_cast<int>(bits))
          << "length " << length << ", field " << field;
    }
  }
  EXPECT_FALSE(HasEffect(TakeEffects(), "box"));
}

TEST_F(EngineTest, RowTimeLimitFollowsEveryLevel) {
  const std::vector<std::pair<int, int>> limits = {{1, 25}, {2, 20}, {3, 15}, {4, 10},
                                                   {0, 20}, {5, 20}, {-1, 20}};
  for (const auto& [level, limit] : limits) {
    EXPECT_EQ(RowTimeLimitOfLevel(level), limit) << "level " << level;
  }
}

TEST_F(EngineTest, SaveWritesExactlyTheSevenFieldsOverALongerFile) {
  WritePlayerFile("tirvo.ini", std::string(100, 'x'));
  Run([this] {
    GameState.highScores[0] = 1;
    GameState.highScores[1] = 258;
    GameState.highScores[2] = 70000;
    GameState.highScores[3] = -2;
    GameState.level = 3;
    GameState.reservedSetting = 20;
    GameState.soundOn = 0;
    SaveSettings(window_);
  });

  EXPECT_EQ(ReadBytes(PlayerFile("tirvo.ini")), SettingsBytes({1, 258, 70000, -2, 3, 20, 0}));
  const std::vector<std::string> effects = TakeEffects();
  EXPECT_FALSE(HasEffect(effects, "box"));
  EXPECT_TRUE(HasEffect(effects, FileEffect("write", "tirvo.ini", true)));
}

TEST_F(EngineTest, SavedSettingsComeBackUnchangedAtTheNextStart) {
  Run([this] {
    GameState.highScores[0] = 92;
    GameState.highScores[1] = 46;
    GameState.highScores[2] = 0;
    GameState.highScores[3] = 123456;
    GameState.level = 4;
    GameState.reservedSetting = -7;
    GameState.soundOn = 2;
    SaveSettings(window_);
  });
  StartDriver();  // a fresh record, as at the next start
  Run([] { LoadSettings(); });

  EXPECT_EQ(GameState.highScores[0], 92);
  EXPECT_EQ(GameState.highScores[1], 46);
  EXPECT_EQ(GameState.highScores[2], 0);
  EXPECT_EQ(GameState.highScores[3], 123456);
  EXPECT_EQ(GameState.level, 4);
  EXPECT_EQ(GameState.reservedSetting, -7);
  EXPECT_EQ(GameState.soundOn, 2);
  EXPECT_EQ(GameState.rowTimeLimit, 10);
}

// A save that can't be completed says so once, keeps what was on disk
// untouched and keeps the values in memory.
struct FailedSaveCase : testing_support::NamedCase {
  // Puts something in the way of the save and returns the paths whose bytes
  // must not change.
  std::vector<std::filesystem::path> (*arrange)(const std::filesystem::path& playerFolder);
};

class SettingsFailedSaveTest : public EngineTest,
                               public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(SettingsFailedSaveTest, ShowsOneBoxAndLeavesTheOldFileAlone) {
  const std::vector<std::filesystem::path> kept = GetParam().arrange(PlayerFolder());
  std::vector<std::string> before;
  for (const auto& path : kept) {
    before.push_back(ReadBytes(path));
  }

  Run([this] {
    GameState.highScores[2] = 77;
    GameState.level = 3;
    SaveSettings(window_);
  });
  std::vector<std::string> effects = TakeEffects();
  ASSERT_EQ(CountEffects(effects, "box"), 1);
  EXPECT_TRUE(HasEffect(effects, FileEffect("write", "tirvo.ini", false)));
  EXPECT_TRUE(HasEffect(effects, "box \" File Write Error\" \"Error writing .ini file\" 0x0"));
  ASSERT_TRUE(Driver().Press(u"OK"));
  effects = TakeEffects();
  EXPECT_FALSE(HasEffect(effects, "box")) << "one box per save";

  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(ReadBytes(kept[i]), before[i]) << kept[i];
  }
  EXPECT_EQ(GameState.highScores[2], 77);
  EXPECT_EQ(GameState.level, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, SettingsFailedSaveTest,
    ::testing::Values(
        // Every write succeeds, but the new file can't take the place of a
        // folder with something in it: only the commit fails.
        FailedSaveCase{"TargetIsAFolder",
                       [](const std::filesystem::path& folder) {
                         const auto keep = folder / "tirvo.ini" / "keep";
                         WriteBytes(keep, "the player's things");
                         return std::vector<std::filesystem::path>{keep};
                       }},
        // The game's folder is a file: the open fails, so the first write does.
        FailedSaveCase{"FolderIsAFile",
                       [](const std::filesystem::path& folder) {
                         std::filesystem::remove_all(folder);
                         WriteBytes(folder, "not a folder");
                         return std::vector<std::filesystem::path>{folder};
                       }}),
    [](const ::testing::TestParamInfo<FailedSaveCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace enginetest
