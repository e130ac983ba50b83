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

struct SizeCase {
  const char* name;
  std::string bytes;
  int wordCount;
  std::size_t widened;  // characters of the file that reach wordText

  friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
};

const std::string kFiveWords = WordListBytes({"APPLE", "HELLO", "CRANE", "LEVEL", "EAGLE"});
// More than the read takes: 4100 records, a letter at every byte.
const std::string kLongList = WordListBytes(DistinctWords(4100));

class WordListSizeTest : public EngineTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(WordListSizeTest, CountsWholeRecordsAndWidensOnlyWhatWasRead) {
  const SizeCase& c = GetParam();
  WritePlayerFile("tirvowords.txt", c.bytes);
  Run([this] { LoadWordList(window_); });

  EXPECT_EQ(GameState.wordCount, c.wordCount);
  EXPECT_EQ(WordTextPrefix(c.widened), Widen(c.bytes.substr(0, c.widened)));
  EXPECT_EQ(NonZeroEntriesFrom(static_cast<int>(c.widened)), 0);
  EXPECT_FALSE(HasEffect(TakeEffects(), "box"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, WordListSizeTest,
    ::testing::Values(
        SizeCase{"Empty", "", 0, 0}, SizeCase{"FiveRecords", kFiveWords, 5, 35},
        // A last record without its line end, or with half of it, is read
        // but not counted.
        SizeCase{"FiveRecordsAndFiveBytes", kFiveWords + "TOAST", 5, 40},
        SizeCase{"FiveRecordsAndSixBytes", kFiveWords + "TOAST\r", 5, 41},
        SizeCase{"MostRecordsThatFit", WordListBytes(DistinctWords(3999)), 3999, 27993},
        SizeCase{"LongerThanTheRead", kLongList, 3999, 27999},
        // A zero byte in the second word ends the widening there, though the
        // word count still counts every record.
        SizeCase{"ZeroByte", kFiveWords.substr(0, 9) + '\0' + kFiveWords.substr(10), 5, 9}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST_F(EngineTest, EveryLengthAroundTheEdgesCountsWholeRecordsOfWhatWasRead) {
  const std::string all = kLongList;
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 15; ++n) lengths.push_back(n);
  for (std::size_t n = 27985; n <= 28010; ++n) lengths.push_back(n);
  for (std::size_t length : lengths) {
    WritePlayerFile("tirvowords.txt", all.substr(0, length));
    Run([this] {
      for (WCHAR& c : GameState.wordText) c = 0;
      LoadWordList(window_);
    });
    const std::size_t read = std::min<std::size_t>(length, 27999);  // the most the game reads
    ASSERT_EQ(GameState.wordCount, static_cast<int>(read / 7)) << "length " << length;
    ASSERT_EQ(WordTextPrefix(read), Widen(all.substr(0, read))) << "length " << length;
    ASSERT_EQ(NonZeroEntriesFrom(static_cast<int>(read)), 0) << "length " << length;
  }
}

TEST_F(EngineTest, ShortListAfterALongOneWidensNothingBeyondItsBytes) {
  // The read buffer is not cleared between reads: what a long file left in it
  // must not leak into a later short one.
  WritePlayerFile("tirvowords.txt", kLongList);
  Run([this] { LoadWordList(window_); });
  WritePlayerFile("tirvowords.txt", "QUI");
  Run([this] {
    for (WCHAR& c : GameState.wordText) c = 0;
    LoadWordList(window_);
  });
  EXPECT_EQ(GameState.wordCount, 0);
  EXPECT_EQ(WordTextPrefix(3), u"QUI");
  EXPECT_EQ(NonZeroEntriesFrom(3), 0);
}

TEST_F(EngineTest, MissingWordListShowsItsBoxAndLeavesNoWords) {
  Run([this] {
    GameState.wordCount = 12;
    GameState.wordText[0] = u'Z';
    LoadWordList(window_);
  });
  std::vector<std::string> effects = TakeEffects();
  EXPECT_TRUE(HasEffect(effects, "box \" File Read Error\" \"Error reading words file\" 0x0"));
  EXPECT_EQ(GameState.wordCount, 0);
  ASSERT_TRUE(Driver().Press(u"OK"));
  EXPECT_EQ(GameState.wordText[0], u'Z') << "a failed read leaves the text alone";
  EXPECT_FALSE(HasEffect(TakeEffects(), "box"));

  // A game can still start: the word is five 0 characters.
  Run([] {
    GameState.wordText[0] = 0;
    ResetBoard();
  });
  EXPECT_EQ(std::u16string(GameState.secretWord, 5), std::u16string(5, u'\0'));
  EXPECT_EQ(GameState.marks[0][0], Exact);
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
  WritePlayerFile("tirvowords.txt", WordListBytes({"hello"}));  // drawn as stored
  Run([this] {
    LoadWordList(window_);
    GameState.rowTimeLimit = 15;
    for (auto& row : GameState.letters)
      for (WCHAR& c : row) c = u'X';
    for (auto& row : GameState.marks)
      for (CellMark& m : row) m = Absent;
    ResetBoard();
  });
  EXPECT_EQ(std::u16string(GameState.secretWord), u"hello");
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
  EXPECT_EQ(GameState.letters[0][0], u'h');
  EXPECT_EQ(GameState.marks[0][0], Exact);
}

}  // namespace
}  // namespace enginetest
