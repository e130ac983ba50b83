// The word list: how files of every size load, and the word draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "engine/word_list.h"
#include "platform/include/text.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/named_case.h"

namespace enginetest {
namespace {

std::u16string Widen(const std::string& bytes) {
  return std::u16string(bytes.begin(), bytes.end());
}

std::u16string WordTextPrefix(std::size_t length) {
  return std::u16string(GameState.wordText, GameState.wordText + length);
}

// Entries of wordText from `from` on that are not 0.
int NonZeroEntriesFrom(int from) {
  int count = 0;
  for (int i = from; i < WORD_TEXT_SIZE; ++i) {
    count += GameState.wordText[i] != 0;
  }
  return count;
}

// The shipped list, as the tests install it.
const std::vector<std::string> kShipped = {"SHIPS", "BOATS"};

// A word list fixture file of tests/fixtures/words.
std::string Fixture(const std::string& name) {
  return ReadBytes(std::string(TIRVO_SOURCE_DIR) + "/tests/fixtures/words/" + name);
}

struct ListCase : testing_support::NamedCase {
  std::string fixture;              // the player's list: a fixture file, or "" for none
  std::vector<std::string> played;  // the words that reach the game
  int boxes;                        // word-list boxes shown
  const char* message;              // on standard error after the player's file name, or null
  const char* detail = nullptr;     // the box that follows, after the file's path, or null
};

// The text of the one box in the effects that has the caption, with the
// line breaks of the box taken out; "" when there is none.
std::string BoxTextWithoutBreaks(const std::vector<std::string>& effects,
                                 const std::string& caption) {
  const std::string start = "box \"" + caption + "\" \"";
  for (const std::string& effect : effects) {
    if (effect.rfind(start, 0) != 0) continue;
    std::string text = effect.substr(start.size());
    text = text.substr(0, text.rfind("\" "));
    std::string joined;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text.compare(i, 2, "\\n") == 0) {
        joined += '|';
        ++i;
      } else {
        joined += text[i];
      }
    }
    return joined;
  }
  return "";
}

// With a shipped list of two words installed.
class ShippedListTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    WriteInstalledFile("tirvowords.txt", WordListBytes(kShipped));
  }
};

class WordListFileTest : public ShippedListTest, public ::testing::WithParamInterface<ListCase> {};

// Whatever the line ends, case and last line of a list, the game gets records
// of five capitals, CR and LF; a list that is no list of words is not used,
// and the shipped one is played instead.
TEST_P(WordListFileTest, ReachesTheGameAsRecordsOfCapitals) {
  const ListCase& c = GetParam();
  if (!c.fixture.empty()) {
    WritePlayerFile("tirvowords.txt", Fixture(c.fixture));
  }
  testing::internal::CaptureStderr();
  Run([this] { LoadWordList(window_); });
  const std::string errors = testing::internal::GetCapturedStderr();
  const std::vector<std::string> effects = TakeEffects();

  EXPECT_EQ(CountEffects(effects, "box \" File Read Error\" \"Error reading words file\" 0x0"),
            c.boxes);
  if (c.message == nullptr) {
    EXPECT_EQ(errors, "");
  } else {
    EXPECT_EQ(errors, "tirvo: " + PlayerFile("tirvowords.txt").string() + c.message + "\n");
  }
  if (c.boxes > 0) {
    ASSERT_TRUE(Driver().Press(u"OK"));
    if (c.detail != nullptr) {
      // The file and its line, for a player who never sees standard error:
      // the path broken after a "/" where a line of the box would be too long.
      std::string text = BoxTextWithoutBreaks(TakeEffects(), " File Read Error");
      const std::string path = PlayerFile("tirvowords.txt").string();
      std::string unbroken;
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '|' && i > 0 && text[i - 1] == '/' && unbroken.size() < path.size())
          continue;
        unbroken += text[i];
      }
      EXPECT_EQ(unbroken, path + c.detail);
      ASSERT_TRUE(Driver().Press(u"OK"));
    }
    EXPECT_FALSE(HasEffect(TakeEffects(), "box")) << "no further box";
  }
  EXPECT_EQ(GameState.wordCount, static_cast<int>(c.played.size()));
  const std::string records = WordListBytes(c.played);
  EXPECT_EQ(WordTextPrefix(records.size()), Widen(records));
  EXPECT_EQ(NonZeroEntriesFrom(static_cast<int>(records.size())), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, WordListFileTest,
    ::testing::Values(
        ListCase{"CrLfCapitals", "crlf-capitals.txt", {"CRANE", "PLANT", "SLATE"}, 0, nullptr},
        ListCase{"LineFeeds", "lf.txt", {"CRANE", "PLANT", "SLATE"}, 0, nullptr},
        ListCase{"LowerCase", "lower-case.txt", {"CRANE", "PLANT", "SLATE"}, 0, nullptr},
        ListCase{
            "NoFinalLineEnd", "no-final-line-end.txt", {"CRANE", "PLANT", "SLATE"}, 0, nullptr},
        ListCase{"BlankLines", "blank-lines.txt", {"CRANE", "PLANT", "SLATE"}, 0, nullptr},
        ListCase{"ByteOrderMark", "byte-order-mark.txt", {"CRANE", "PLANT", "SLATE"}, 0, nullptr},
        ListCase{"SpacesAndTabs", "spaces-and-tabs.txt", {"CRANE", "PLANT", "SLATE"}, 0, nullptr},
        ListCase{"BadLine", "bad-line.txt", kShipped, 1,
                 ":3: \"SLATES\" is not a word of five letters A to Z, so this word list is not "
                 "used",
                 "|line 3: \\\"SLATES\\\" is not a word of five letters A to Z.|"
                 "The shipped words are played."},
        ListCase{"CrLfBadLineAfterABlankOne", "crlf-bad-line.txt", kShipped, 1,
                 ":4: \"SLATES\" is not a word of five letters A to Z, so this word list is not "
                 "used",
                 "|line 4: \\\"SLATES\\\" is not a word of five letters A to Z.|"
                 "The shipped words are played."},
        ListCase{"Empty", "empty.txt", kShipped, 1,
                 ": no words in it, so this word list is not used",
                 "|holds no words.|The shipped words are played."},
        ListCase{"NoListOfTheirOwn", "", kShipped, 0, nullptr}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// Lines that are not words of five letters A to Z, wherever they stand.
struct BadLineCase : testing_support::NamedCase {
  std::string bytes;
  int line;
  const char* shown;  // the line as the message shows it
};

class BadLineTest : public ShippedListTest, public ::testing::WithParamInterface<BadLineCase> {};

TEST_P(BadLineTest, MakesTheListUnusable) {
  const BadLineCase& c = GetParam();
  WritePlayerFile("tirvowords.txt", c.bytes);
  testing::internal::CaptureStderr();
  Run([this] { LoadWordList(window_); });
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors, "tirvo: " + PlayerFile("tirvowords.txt").string() + ":" +
                        std::to_string(c.line) + ": \"" + c.shown +
                        "\" is not a word of five letters A to Z, so this word list is not used\n");
  EXPECT_EQ(CountEffects(TakeEffects(), "Error reading words file"), 1);
  ASSERT_TRUE(Driver().Press(u"OK"));
  EXPECT_EQ(CountEffects(TakeEffects(), "line " + std::to_string(c.line) + ": "), 1);
  ASSERT_TRUE(Driver().Press(u"OK"));
  EXPECT_EQ(GameState.wordCount, 2) << "the shipped list";
  EXPECT_EQ(WordTextPrefix(14), Widen(WordListBytes(kShipped)));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadLineTest,
    ::testing::Values(
        BadLineCase{"FourLetters", "CRANE\r\nTOAD\r\n", 2, "TOAD"},
        BadLineCase{"AfterABlankLine", "CRANE\n\n TOAD \n", 3, "TOAD"},
        BadLineCase{"TwoWordsOnALine", "CRANE PLANT\n", 1, "CRANE PLANT"},
        BadLineCase{"OnlyAByteOrderMarkLater", "CRANE\n\xEF\xBB\xBFPLANT\n", 2, "???PLANT"},
        BadLineCase{"Digit", "CRANE\nPL4NT\n", 2, "PL4NT"},
        BadLineCase{"Accent", "CRANE\nCAF\xC3\x89S\n", 2, "CAF??S"},
        BadLineCase{"ZeroByte", std::string("CRANE\nPL\0NT\n", 12), 2, "PL?NT"},
        BadLineCase{"OldMacLineEnds", "CRANE\rPLANT\r", 1, "CRANE?PLANT"},
        BadLineCase{"CutShort", "CRANE\nPLANT\nTOA", 3, "TOA"},
        BadLineCase{"NoLineEndsAtAll", std::string(40, 'A'), 1, "AAAAAAAAAAAAAAAAAAAAAAAA..."},
        BadLineCase{"LongAfterBlanks", std::string(30, ' ') + std::string(30, 'B'), 1,
                    "BBBBBBBBBBBBBBBBBBBBBBBB..."}),
    [](const ::testing::TestParamInfo<BadLineCase>& info) { return std::string(info.param.name); });

TEST_F(ShippedListTest, AListOfTheShippedKindGivesItsOwnBytes) {
  // The shipped list itself, in the player's folder: every byte reaches the
  // game as it is in the file, and nothing beyond it.
  const std::string shipped = ReadBytes(std::string(TIRVO_SOURCE_DIR) + "/data/tirvowords.txt");
  WritePlayerFile("tirvowords.txt", shipped);
  Run([this] { LoadWordList(window_); });
  EXPECT_FALSE(HasEffect(TakeEffects(), "box"));
  EXPECT_EQ(GameState.wordCount, static_cast<int>(shipped.size() / 7));
  EXPECT_EQ(WordTextPrefix(shipped.size()), Widen(shipped));
  EXPECT_EQ(NonZeroEntriesFrom(static_cast<int>(shipped.size())), 0);
}

TEST_F(ShippedListTest, ALongerListIsPlayedUpToItsWord3999WithoutABox) {
  for (const char* lineEnd : {"\r\n", "\n"}) {
    SCOPED_TRACE(lineEnd[0] == '\r' ? "CR LF" : "LF");
    std::string bytes;
    for (const std::string& word : DistinctWords(4100)) bytes += word + lineEnd;
    bytes += "not a word at all\n";  // past word 3999: never looked at
    WritePlayerFile("tirvowords.txt", bytes);
    Run([this] { LoadWordList(window_); });
    EXPECT_FALSE(HasEffect(TakeEffects(), "box"));
    EXPECT_EQ(GameState.wordCount, 3999);
    const std::string records = WordListBytes(DistinctWords(3999));
    EXPECT_EQ(WordTextPrefix(records.size()), Widen(records));
    EXPECT_EQ(NonZeroEntriesFrom(static_cast<int>(records.size())), 0);
  }
}

TEST_F(EngineTest, WithNoUsableListAtAllNoGameStarts) {
  // Neither the player nor the installation has a list (the test's installed
  // folder is empty).
  Run([this] {
    GameState.wordCount = 12;
    LoadWordList(window_);
  });
  EXPECT_EQ(CountEffects(TakeEffects(), "Error reading words file"), 1);
  ASSERT_TRUE(Driver().Press(u"OK"));
  EXPECT_FALSE(HasEffect(TakeEffects(), "box")) << "one box at start-up";
  EXPECT_EQ(GameState.wordCount, 0);
  EXPECT_EQ(NonZeroEntriesFrom(0), 0);

  // Each try to start a game shows the box again and leaves the game as it was.
  Run([this] {
    GameState.phase = Idle;
    StartNewGame(window_);
  });
  EXPECT_EQ(CountEffects(TakeEffects(), "Error reading words file"), 1);
  ASSERT_TRUE(Driver().Press(u"OK"));
  EXPECT_EQ(GameState.phase, Idle);
  EXPECT_EQ(GameState.secretWord[0], 0) << "no word was drawn";
}

// Every r of 0..32767 maps to a word of the list, and every word gets the
// same share of them within one.
class WordNumberTest : public ::testing::TestWithParam<int> {};

TEST_P(WordNumberTest, EveryWordOwnsAnEqualShareOfTheRandomRange) {
  const int wordCount = GetParam();
  std::vector<int> hits(static_cast<std::size_t>(wordCount) + 1, 0);
  for (int r = 0; r <= RANDOM_MAX; ++r) {
    const int n = WordNumberFromRandom(r, wordCount);
    ASSERT_GE(n, 1) << "r " << r;
    ASSERT_LE(n, wordCount) << "r " << r;
    ++hits[static_cast<std::size_t>(n)];
  }
  const int fewest = (RANDOM_MAX + 1) / wordCount;
  const int most = fewest + ((RANDOM_MAX + 1) % wordCount != 0 ? 1 : 0);
  for (int n = 1; n <= wordCount; ++n) {
    EXPECT_GE(hits[static_cast<std::size_t>(n)], fewest) << "word " << n;
    EXPECT_LE(hits[static_cast<std::size_t>(n)], most) << "word " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(ListLengths, WordNumberTest, ::testing::Values(1, 2, 7, 515, 1000, 3999));

TEST(WordNumber, EmptyListGivesWordOne) {
  for (int r : {0, 1, 16384, RANDOM_MAX}) {
    EXPECT_EQ(WordNumberFromRandom(r, 0), 1);
  }
}

// The real draw, fed by the game's random source, reaches every word.
class WordDrawReachTest : public EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(WordDrawReachTest, DrawsReachEveryWordOfTheList) {
  const int wordCount = GetParam();
  const std::vector<std::string> words = DistinctWords(wordCount);
  WritePlayerFile("tirvowords.txt", WordListBytes(words));
  std::set<std::u16string> drawn;
  int draws = 0;
  Run([&] {
    LoadWordList(window_);
    SeedRandom(12345);
    // The used-word flags keep the first draws apart; clearing them now and
    // then lets the draws go on until every word has turned up.
    while (static_cast<int>(drawn.size()) < wordCount && draws < 50 * wordCount) {
      ResetBoard();
      drawn.insert(std::u16string(GameState.secretWord, 5));
      if (++draws % wordCount == 0) {
        for (int& used : GameState.usedWords) used = 0;
      }
    }
  });
  ASSERT_EQ(GameState.wordCount, wordCount);
  EXPECT_EQ(static_cast<int>(drawn.size()), wordCount) << "after " << draws << " draws";
  EXPECT_TRUE(drawn.count(Widen(words.back())) == 1) << "the last word too";
}

INSTANTIATE_TEST_SUITE_P(ListLengths, WordDrawReachTest, ::testing::Values(515, 1000));

TEST_F(EngineTest, DrawAvoidsUsedWordsForOneHundredAndOneNumbers) {
  WritePlayerFile("tirvowords.txt", WordListBytes({"SOLOS"}));
  int nextAfterDraws = 0;
  int expected = 0;
  Run([&] {
    LoadWordList(window_);
    SeedRandom(777);
    ResetBoard();  // word 1 is free: one number
    ResetBoard();  // word 1 is used: 101 numbers, then taken anyway
    nextAfterDraws = RandomNumber();
    SeedRandom(777);
    for (int i = 0; i < 1 + WORD_DRAW_ATTEMPTS; ++i) RandomNumber();
    expected = RandomNumber();
  });
  EXPECT_EQ(nextAfterDraws, expected);
  EXPECT_EQ(std::u16string(GameState.secretWord), u"SOLOS");
  EXPECT_EQ(GameState.usedWords[1], 1);
}

TEST_F(EngineTest, SecondDrawOfTwoWordsTakesTheOtherWord) {
  WritePlayerFile("tirvowords.txt", WordListBytes({"FIRST", "OTHER"}));
  std::u16string first;
  std::u16string second;
  Run([&] {
    LoadWordList(window_);
    SeedRandom(4242);
    ResetBoard();
    first = GameState.secretWord;
    ResetBoard();
    second = GameState.secretWord;
  });
  EXPECT_NE(first, second);
  EXPECT_EQ(GameState.usedWords[1], 1);
  EXPECT_EQ(GameState.usedWords[2], 1);
}

TEST_F(EngineTest, ResetBoardLeavesEmptyRowsFullClocksAndTheClueLetter) {
  WritePlayerFile("tirvowords.txt", WordListBytes({"HELLO"}));
  Run([this] {
    LoadWordList(window_);
    GameState.rowTimeLimit = 15;
    for (auto& row : GameState.letters)
      for (WCHAR& c : row) c = u'X';
    for (auto& row : GameState.marks)
      for (CellMark& m : row) m = Absent;
    ResetBoard();
  });
  EXPECT_EQ(std::u16string(GameState.secretWord), u"HELLO");
  EXPECT_EQ(GameState.secretWord[5], 0);
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(GameState.rowSeconds[row], 15);
    EXPECT_EQ(GameState.letters[row][5], 0);
    for (int column = 0; column < 5; ++column) {
      if (row == 0 && column == 0) continue;
      EXPECT_EQ(GameState.letters[row][column], u' ') << row << "," << column;
      EXPECT_EQ(GameState.marks[row][column], Unjudged) << row << "," << column;
    }
  }
  EXPECT_EQ(GameState.letters[0][0], u'H');
  EXPECT_EQ(GameState.marks[0][0], Exact);
}

}  // namespace
}  // namespace enginetest
