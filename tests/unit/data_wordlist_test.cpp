// The shipped word list: records of exactly five capitals and CR LF, a count
// the game can hold, no word twice, and the copy in the build's data folder
// the same bytes as the committed file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kRecord = 7;  // five letters, CR, LF
constexpr std::size_t kMaxWords = 3999;

std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Shipped() { return ReadBytes(std::string(TIRVO_SOURCE_DIR) + "/data/tirvowords.txt"); }

std::vector<std::string> Words(const std::string& bytes) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at + kRecord <= bytes.size(); at += kRecord)
    words.push_back(bytes.substr(at, 5));
  return words;
}

TEST(ShippedWordList, IsWholeRecordsOfFiveCapitalsEndingInCrLf) {
  const std::string bytes = Shipped();
  ASSERT_FALSE(bytes.empty());
  ASSERT_EQ(bytes.size() % kRecord, 0u) << "a record is not 7 bytes long";
  const std::size_t count = bytes.size() / kRecord;
  EXPECT_GE(count, 1u);
  EXPECT_LE(count, kMaxWords) << "the game reads at most 3999 words";
  for (std::size_t n = 0; n < count; ++n) {
    const std::string record = bytes.substr(n * kRecord, kRecord);
    for (std::size_t i = 0; i < 5; ++i)
      ASSERT_TRUE(record[i] >= 'A' && record[i] <= 'Z')
          << "record " << n + 1 << ": " << record.substr(0, 5);
    ASSERT_EQ(record[5], '\r') << "record " << n + 1 << " lacks its carriage return";
    ASSERT_EQ(record[6], '\n') << "record " << n + 1 << " lacks its line feed";
  }
}

TEST(ShippedWordList, HasNoWordTwiceAndIsSorted) {
  const std::vector<std::string> words = Words(Shipped());
  std::set<std::string> seen;
  for (std::size_t n = 0; n < words.size(); ++n) {
    EXPECT_TRUE(seen.insert(words[n]).second) << words[n] << " appears twice";
    if (n > 0) {
      EXPECT_LT(words[n - 1], words[n]) << "not sorted at record " << n + 1;
    }
  }
}

TEST(ShippedWordList, BuildCopiesItUnchangedIntoTheDataFolder) {
  EXPECT_EQ(ReadBytes(std::string(TIRVO_DATA_OUTPUT_DIR) + "/tirvowords.txt"), Shipped());
}

}  // namespace
